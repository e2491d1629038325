#pragma once
#include <optional>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

// Declares a plain record's fields for JsonUtility, next to the record:
//   struct Rank { std::string name; int score = 0; };
//   JSON_RECORD(Rank, name, score)
// Text is written with the fields in this order; fields absent from a text read
// as the record's defaults. (Records declared with nlohmann's own macros work
// too, but their text comes out with the fields sorted by name.)
#define JSON_RECORD(Type, ...)                                                                                        \
  template <typename BasicJsonType, std::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0> \
  inline void to_json(BasicJsonType& nlohmann_json_j, const Type& nlohmann_json_t) {                                  \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_TO, __VA_ARGS__))                                          \
  }                                                                                                                   \
  template <typename BasicJsonType, std::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0> \
  inline void from_json(const BasicJsonType& nlohmann_json_j, Type& nlohmann_json_t) {                                \
    Type nlohmann_json_default_obj;                                                                                   \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_FROM_WITH_DEFAULT, __VA_ARGS__))                           \
  }

// JSON text for plain records (and vectors of them). Nothing here throws: bad
// text is logged and reported as nullopt / false.
class JsonUtility {
 public:
  // Compact text, or indented with `pretty`.
  template <typename T>
  static std::string ToJson(const T& record, bool pretty = false) {
    try {
      nlohmann::ordered_json j;
      if constexpr (std::is_constructible_v<nlohmann::ordered_json, const T&>)
        j = nlohmann::ordered_json(record);
      else
        j = nlohmann::ordered_json::parse(nlohmann::json(record).dump());
      return j.dump(pretty ? 2 : -1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    } catch (const std::exception& e) {
      Log::Error(std::string("JsonUtility: cannot write a record: ") + e.what());
      return "{}";
    }
  }

  // A new record from `text`.
  template <typename T>
  static std::optional<T> FromJson(const std::string& text) {
    auto j = Parse(text);
    if (!j) return std::nullopt;
    try {
      return j->template get<T>();
    } catch (const std::exception& e) {
      Log::Error(std::string("JsonUtility: JSON does not fit the record: ") + e.what());
      return std::nullopt;
    }
  }

  // Overwrites only the fields present in `text`; `record` is untouched on failure.
  template <typename T>
  static bool FromJsonOverwrite(const std::string& text, T& record) {
    auto j = Parse(text);
    if (!j) return false;
    if (!j->is_object()) {
      Log::Error("JsonUtility: JSON text is not an object");
      return false;
    }
    try {
      nlohmann::json merged = record;
      merged.update(*j);
      record = merged.template get<T>();
      return true;
    } catch (const std::exception& e) {
      Log::Error(std::string("JsonUtility: JSON does not fit the record: ") + e.what());
      return false;
    }
  }

 private:
  static std::optional<nlohmann::json> Parse(const std::string& text) {
    auto j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) {
      Log::Error("JsonUtility: cannot parse JSON text: \"" + (text.size() <= 80 ? text : text.substr(0, 80) + "...") +
                 "\"");
      return std::nullopt;
    }
    return j;
  }
};
