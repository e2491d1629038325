#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/math/Math.h"

// Reading the designers' definition assets: a field that is present but of
// the wrong kind is logged and keeps its default; an absent field keeps its
// default silently.
namespace DefinitionJson {

template <typename T>
bool Read(const nlohmann::json& object, const char* field, T& out, const std::string& what) {
  auto it = object.find(field);
  if (it == object.end()) return false;
  bool fits = false;
  if constexpr (std::is_same_v<T, bool>)
    fits = it->is_boolean();
  else if constexpr (std::is_integral_v<T>)
    fits = it->is_number_integer();
  else if constexpr (std::is_floating_point_v<T>)
    fits = it->is_number();
  else if constexpr (std::is_same_v<T, std::string>)
    fits = it->is_string();
  if (!fits) {
    Log::Error(what + ": field \"" + field + "\" has the wrong type (" + it->dump() + "); keeping " +
               nlohmann::json(out).dump());
    return false;
  }
  out = it->get<T>();
  return true;
}

// Read() for a number that sizes loops, meshes or lists: a value outside
// [lo, hi] is logged with the field and the limit, and `out` keeps its default.
template <typename T>
bool ReadInRange(const nlohmann::json& object, const char* field, T& out, T lo, T hi, const std::string& what) {
  T v = out;
  if (!Read(object, field, v, what)) return false;
  if (!(v >= lo && v <= hi)) {
    Log::Error(what + ": field \"" + field + "\" is " + object.find(field)->dump() + ", outside the limit " +
               nlohmann::json(lo).dump() + " to " + nlohmann::json(hi).dump() + "; keeping " +
               nlohmann::json(out).dump());
    return false;
  }
  out = v;
  return true;
}

// "#RRGGBB" or "#RRGGBBAA".
bool ReadColor(const nlohmann::json& object, const char* field, Color& out, const std::string& what);
// [x, y, z]
bool ReadVector3(const nlohmann::json& object, const char* field, Vector3& out, const std::string& what);

}  // namespace DefinitionJson
