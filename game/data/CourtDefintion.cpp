/*
 * Turns the courts asset into lists of floors, skies and prop sets, and picks the floor and prop
 * set that belong to a level. Load fetches the JSON and hands it to FromJson, which checks it
 * entry by entry and logs what it rejects, so a damaged asset still gives a usable, perhaps
 * shorter, definition. Callers first turn a level into an index and then the index into an entry;
 * both steps cope with an empty list, by -1 and by null.
 */
#include "game/data/CourtDefintion.h"

#include <algorithm>

#include "game/data/DefinitionJson.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace {

// Limits of the asset's numbers that size loops, meshes and lists.
constexpr float kMinCourtSide = 1.0f, kMaxCourtSide = 100.0f;  // metres
// A longer list is refused whole, not cut to this length.
constexpr std::size_t kMaxListEntries = 64;
constexpr std::size_t kMaxPropsPerSet = 256;

// Levels count from 1 and indexes from 0, hence the level - 1. With 3 floors, level 5 gives 4 % 3
// = 1, the second floor.
int IndexForLevel(int level, std::size_t count, const char* list) {
  if (count == 0) {
    Log::Error(std::string("CourtDefintion: the ") + list + " list is empty; level " + std::to_string(level) +
               " has none");
    return -1;
  }
  if (level < 1) level = 1;
  return (level - 1) % static_cast<int>(count);
}

template <typename T>
const T* Wrapped(const std::vector<T>& list, int index, const char* name) {
  // This test must precede the remainder below, which would divide by zero on an empty list. It
  // also catches the -1 that IndexForLevel gives for such a list.
  if (list.empty()) {
    Log::Error(std::string("CourtDefintion: no ") + name + " to build");
    return nullptr;
  }
  int n = static_cast<int>(list.size());
  // The remainder of a negative number is negative or zero in C++, so n is added before a second
  // remainder. With 3 entries, index -1 becomes -1 + 3 = 2, the last one.
  int i = ((index % n) + n) % n;
  return &list[static_cast<std::size_t>(i)];
}

bool OneOf(const std::string& v, const std::vector<std::string>& allowed) {
  return std::find(allowed.begin(), allowed.end(), v) != allowed.end();
}

}  // namespace

int CourtDefintion::FloorIndexForLevel(int level) const { return IndexForLevel(level, _courtFloors.size(), "floor"); }
int CourtDefintion::PropIndexForLevel(int level) const { return IndexForLevel(level, _props.size(), "prop set"); }
// The pointer leads into this object's own vector, so it is valid only while the definition lives
// and the list is unchanged.
const CourtFloorData* CourtDefintion::Floor(int index) const { return Wrapped(_courtFloors, index, "court floor"); }
const PropSetData* CourtDefintion::PropSet(int index) const { return Wrapped(_props, index, "prop set"); }

// FromJson accepts only these names, so a new shape has to be listed here before an asset can use
// it.
const std::vector<std::string>& CourtDefintion::PropShapes() {
  static const std::vector<std::string> shapes = {"box", "cylinder", "sphere", "cone"};
  return shapes;
}
const std::vector<std::string>& CourtDefintion::FloorPatterns() {
  static const std::vector<std::string> patterns = {"plain", "planks", "tiles"};
  return patterns;
}

CourtDefintion CourtDefintion::FromJson(const nlohmann::json& j) {
  CourtDefintion def;
  if (!j.is_object()) {
    Log::Error("CourtDefintion: the asset is not a JSON object");
    return def;
  }
  // Finds a top-level array. An absent one gives null silently, while one of the wrong kind or
  // above the limit is logged first; in each case the definition's list stays empty. The pointer
  // refers into j and is used only during this call.
  auto list = [&](const char* name) -> const nlohmann::json* {
    auto it = j.find(name);
    if (it == j.end()) return nullptr;
    if (!it->is_array()) {
      Log::Error(std::string("CourtDefintion: \"") + name + "\" is not an array");
      return nullptr;
    }
    if (it->size() > kMaxListEntries) {
      Log::Error(std::string("CourtDefintion: \"") + name + "\" lists " + std::to_string(it->size()) +
                 " entries, above the limit of " + std::to_string(kMaxListEntries) + "; none of them are used");
      return nullptr;
    }
    return &*it;
  };
  if (const auto* floors = list("courtFloors")) {
    for (std::size_t i = 0; i < floors->size(); ++i) {
      const auto& f = (*floors)[i];
      const std::string what = "CourtDefintion floor " + std::to_string(i + 1);
      if (!f.is_object()) {
        Log::Error(what + " is not an object; skipped");
        continue;
      }
      // A fresh record for each entry, so that fields the asset leaves out take the struct's
      // defaults and not the previous floor's values.
      CourtFloorData floor;
      DefinitionJson::Read(f, "name", floor.name, what);
      DefinitionJson::ReadColor(f, "floorColor", floor.floorColor, what);
      DefinitionJson::ReadColor(f, "lineColor", floor.lineColor, what);
      DefinitionJson::ReadColor(f, "surroundColor", floor.surroundColor, what);
      DefinitionJson::ReadColor(f, "patternColor", floor.patternColor, what);
      DefinitionJson::Read(f, "pattern", floor.pattern, what);
      if (!OneOf(floor.pattern, FloorPatterns())) {
        Log::Error(what + ": unknown pattern \"" + floor.pattern + "\"; using \"plain\"");
        floor.pattern = "plain";
      }
      // The floor's line and tile loops run over its size.
      DefinitionJson::ReadInRange(f, "width", floor.width, kMinCourtSide, kMaxCourtSide, what);
      DefinitionJson::ReadInRange(f, "length", floor.length, kMinCourtSide, kMaxCourtSide, what);
      // Skipped entries leave no gap: if the second of three floors is unreadable, the third lands
      // at index 1 and the cycle of levels is two long. The log messages count positions in the
      // asset, from 1.
      def._courtFloors.push_back(std::move(floor));
    }
  }
  if (const auto* skies = list("skyBoxes")) {
    for (std::size_t i = 0; i < skies->size(); ++i) {
      const auto& s = (*skies)[i];
      const std::string what = "CourtDefintion sky " + std::to_string(i + 1);
      if (!s.is_object()) {
        Log::Error(what + " is not an object; skipped");
        continue;
      }
      SkyData sky;
      DefinitionJson::Read(s, "name", sky.name, what);
      DefinitionJson::ReadColor(s, "top", sky.top, what);
      DefinitionJson::ReadColor(s, "horizon", sky.horizon, what);
      def._skyBoxes.push_back(std::move(sky));
    }
  }
  if (const auto* sets = list("props")) {
    for (std::size_t i = 0; i < sets->size(); ++i) {
      const auto& s = (*sets)[i];
      const std::string what = "CourtDefintion prop set " + std::to_string(i + 1);
      auto items = s.is_object() ? s.find("props") : s.end();
      // The order of the tests matters: items may be dereferenced only once it is known not to be
      // the end.
      if (!s.is_object() || items == s.end() || !items->is_array()) {
        Log::Error(what + " has no \"props\" array; skipped");
        continue;
      }
      if (items->size() > kMaxPropsPerSet) {
        Log::Error(what + ": \"props\" lists " + std::to_string(items->size()) + " props, above the limit of " +
                   std::to_string(kMaxPropsPerSet) + "; skipped");
        continue;
      }
      PropSetData set;
      DefinitionJson::Read(s, "name", set.name, what);
      // An unreadable prop costs only itself and the set is kept. Even a set left with no props
      // takes its place in the cycle of levels.
      for (std::size_t k = 0; k < items->size(); ++k) {
        const auto& p = (*items)[k];
        const std::string pwhat = what + ", prop " + std::to_string(k + 1);
        if (!p.is_object()) {
          Log::Error(pwhat + " is not an object; skipped");
          continue;
        }
        PropData prop;
        DefinitionJson::Read(p, "shape", prop.shape, pwhat);
        if (!OneOf(prop.shape, PropShapes())) {
          Log::Error(pwhat + ": unknown shape \"" + prop.shape + "\"; using \"box\"");
          prop.shape = "box";
        }
        DefinitionJson::ReadVector3(p, "position", prop.position, pwhat);
        DefinitionJson::ReadVector3(p, "scale", prop.scale, pwhat);
        DefinitionJson::Read(p, "rotationY", prop.rotationY, pwhat);
        DefinitionJson::ReadColor(p, "color", prop.color, pwhat);
        set.props.push_back(prop);
      }
      def._props.push_back(std::move(set));
    }
  }
  // Missing skies are not reported, unlike floors and prop sets, which the level lookups need.
  if (def._courtFloors.empty()) Log::Error("CourtDefintion: the asset holds no court floors");
  if (def._props.empty()) Log::Error("CourtDefintion: the asset holds no prop sets");
  return def;
}

CourtDefintion CourtDefintion::Load(const std::string& assetPath) {
  auto j = Resources::LoadJson(assetPath);
  if (!j) {
    Log::Error("CourtDefintion: cannot load \"" + assetPath + "\"; no courts");
    return {};
  }
  return FromJson(*j);
}
