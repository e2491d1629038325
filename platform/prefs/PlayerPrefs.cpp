/*
 * Keeps typed preferences in a map in memory and mirrors them to one JSON file. Access to the
 * values goes through Loaded(), which on first use reads the file and subscribes Save() to the
 * quit event. Setters end in Put(), which marks the store dirty only on a real change, and getters
 * end in Read(), which never converts between types. Save() writes the whole map at once. The
 * state lives in a Store obtained from EngineState, and nothing here takes a lock.
 */
#include "platform/prefs/PlayerPrefs.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <map>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/core/Application.h"
#include "platform/core/EngineState.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"

using nlohmann::json;

namespace {
using Value = std::variant<int, float, std::string>;

struct Store {
  bool loaded = false;
  // Set when the values differ from what was last read or written.
  bool dirty = false;
  // The file exists but could not be read: it is kept as it is, never saved over.
  bool blocked = false;
  // Fixed at load time, so a save goes to the same path the values were read from.
  std::string path;
  std::map<std::string, Value> values;
  // Kept apart from loaded so that the quit handler is added once and removed only if it was
  // added.
  bool subscribed = false;
  Event<>::Token quitToken = 0;

  Store() = default;
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;
  ~Store() {
    if (subscribed) Application::quitting.Unsubscribe(quitToken);
  }
};
Store& S() { return EngineState::Get<Store>(); }

bool FitsInt(const json& v) {
  // Unsigned is tested first because is_number_integer() is true for unsigned values too, and a
  // huge one would turn negative as int64. 3000000000 is refused as above INT32_MAX, and 1.0 is
  // refused because it is a floating-point number.
  if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT32_MAX);
  if (v.is_number_integer()) return v.get<std::int64_t>() >= INT32_MIN && v.get<std::int64_t>() <= INT32_MAX;
  return false;
}

// File layout: {"int": {...}, "float": {...}, "string": {...}} so that a value's
// type survives the round trip (1.0f is not confused with 1).
void Parse(const std::string& text, std::map<std::string, Value>& out, const std::string& path) {
  json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
  // Damage to the document or to a section throws and rejects the whole text, while a single bad
  // entry is only skipped with a warning.
  if (doc.is_discarded() || !doc.is_object()) throw std::runtime_error("not a JSON object");
  auto section = [&](const char* name) -> const json* {
    auto it = doc.find(name);
    // A missing section is allowed and simply adds nothing.
    if (it == doc.end()) return nullptr;
    if (!it->is_object()) throw std::runtime_error(std::string("section \"") + name + "\" is not an object");
    return &*it;
  };
  auto skip = [&](const std::string& key, const char* what) {
    Log::Warning("PlayerPrefs: skipping key \"" + key + "\" in " + path + ": not " + what);
  };
  // The sections fill one map in turn, so a key valid in several of them keeps the last: text over
  // float, float over int.
  if (const json* ints = section("int"))
    for (auto& [k, v] : ints->items()) {
      if (FitsInt(v))
        out[k] = v.get<int>();
      else
        skip(k, "an integer");
    }
  if (const json* floats = section("float"))
    for (auto& [k, v] : floats->items()) {
      // A float holds what SetFloat would take: finite, within a float's range.
      if (v.is_number() && std::isfinite(v.get<double>()) && std::fabs(v.get<double>()) <= FLT_MAX)
        out[k] = static_cast<float>(v.get<double>());
      else
        skip(k, "a float");
    }
  if (const json* strings = section("string"))
    for (auto& [k, v] : strings->items()) {
      if (v.is_string())
        out[k] = v.get<std::string>();
      else
        skip(k, "a text");
    }
}

std::string Serialise(const std::map<std::string, Value>& values) {
  json doc = {{"int", json::object()}, {"float", json::object()}, {"string", json::object()}};
  for (auto& [k, v] : values) {
    // The variant's type picks the section. A float is widened to double, which is exact, so the
    // cast on loading gives the same float back.
    if (auto* i = std::get_if<int>(&v))
      doc["int"][k] = *i;
    else if (auto* f = std::get_if<float>(&v))
      doc["float"][k] = static_cast<double>(*f);
    else
      doc["string"][k] = std::get<std::string>(v);
  }
  // Invalid UTF-8 in a key or text is replaced rather than failing the whole save.
  return doc.dump(1, '\t', false, json::error_handler_t::replace);
}

Store& Loaded() {
  Store& s = S();
  if (s.loaded) return s;
  // Set before the read, so a missing or bad file is not tried again on every access.
  s.loaded = true;
  s.dirty = false;
  s.values.clear();
  s.path = PlayerPrefs::filePath();
  if (!s.subscribed) {
    s.subscribed = true;
    s.quitToken = Application::quitting.Subscribe([] { PlayerPrefs::Save(); });
  }
  Files::RemoveStaleTemporaries(s.path);
  Files::ReadResult read = Files::Read(s.path);
  // The store stays usable in memory, but blocked makes Save() refuse, so the unreadable file is
  // never replaced by defaults.
  if (read.blocked()) {
    s.blocked = true;
    Log::Error("PlayerPrefs: cannot read " + s.path + " (" + read.why +
               "); the file is left as it is, the preferences start from their defaults and are not saved this run");
    return s;
  }
  // With no file the store starts empty and clean; Save() still creates the file because it also
  // checks that it exists.
  if (!read.ok()) return s;
  const std::string* text = &read.contents;
  try {
    // Parsed into a local map first, so an exception halfway leaves the store empty rather than
    // partly filled.
    std::map<std::string, Value> values;
    Parse(*text, values, s.path);
    s.values = std::move(values);
  } catch (const std::exception& e) {
    // Done before anything can be saved, so that the corrupt text need not be lost to the next
    // write.
    std::string aside = Files::SetAside(s.path);
    Log::Error("PlayerPrefs: corrupt file " + s.path + " (" + e.what() + ")" +
               (aside.empty() ? "" : ", set aside as " + aside) + "; starting empty");
  }
  return s;
}

void Put(const std::string& key, Value v) {
  Store& s = Loaded();
  auto it = s.values.find(key);
  // Variants are equal only if their types match too, so storing 1.0f over the int 1 counts as a
  // change and replaces the type.
  if (it != s.values.end() && it->second == v) return;
  s.values[key] = std::move(v);
  s.dirty = true;
}

template <typename T>
T Read(const std::string& key, const T& defaultValue) {
  Store& s = Loaded();
  auto it = s.values.find(key);
  if (it == s.values.end()) return defaultValue;
  // A key holding the int 5 gives the caller's default when asked for as a float.
  if (const T* v = std::get_if<T>(&it->second)) return *v;
  return defaultValue;
}
}  // namespace

void PlayerPrefs::SetInt(const std::string& key, int value) { Put(key, value); }
int PlayerPrefs::GetInt(const std::string& key, int defaultValue) { return Read<int>(key, defaultValue); }

void PlayerPrefs::SetFloat(const std::string& key, float value) {
  // JSON has no form for NaN or infinity. The key keeps the value it had before.
  if (!std::isfinite(value)) {
    Log::Warning("PlayerPrefs: SetFloat(\"" + key + "\") ignored a value that is not finite");
    return;
  }
  Put(key, value);
}
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) { return Read<float>(key, defaultValue); }

void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Put(key, value); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  return Read<std::string>(key, defaultValue);
}

bool PlayerPrefs::HasKey(const std::string& key) { return Loaded().values.count(key) > 0; }

void PlayerPrefs::DeleteKey(const std::string& key) {
  Store& s = Loaded();
  // Deleting an absent key leaves the store clean and so causes no write.
  if (s.values.erase(key) > 0) s.dirty = true;
}

void PlayerPrefs::DeleteAll() {
  Store& s = Loaded();
  // Must be checked before the clear, which would hide that there was something to delete.
  if (!s.values.empty()) s.dirty = true;
  s.values.clear();
}

bool PlayerPrefs::Save() {
  Store& s = Loaded();
  if (s.blocked) return false;  // logged once, when the file was found unreadable
  // A clean store is still written when its file is absent.
  if (!s.dirty && Files::Exists(s.path)) return true;
  // On failure dirty stays as it was, so a later Save() tries again.
  if (!Files::WriteAtomic(s.path, Serialise(s.values))) return false;
  s.dirty = false;
  return true;
}

std::string PlayerPrefs::filePath() { return Application::persistentDataPath() + "/prefs.json"; }

void PlayerPrefs::DropUnsaved() {
  // Uses S() because Loaded() would read the file only to forget it. The quit handler is removed
  // here and added again by the next Loaded().
  Store& s = S();
  if (s.subscribed) Application::quitting.Unsubscribe(s.quitToken);
  s.subscribed = false;
  s.loaded = false;
  s.dirty = false;
  s.path.clear();
  s.values.clear();
}
