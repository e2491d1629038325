#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/math/Math.h"

// A court floor, described for the court builder: the playing surface, its
// lines and the ground around it.
struct CourtFloorData {
  std::string name;
  Color floorColor = Color::Hex(0xC98B4E);
  Color lineColor = Color::Hex(0xF4EFE6);
  Color surroundColor = Color::Hex(0x3A6B35);
  // "plain", "planks" (stripes along z) or "tiles" (a checker).
  std::string pattern = "plain";
  Color patternColor = Color::Hex(0xB97C42);
  float width = 15.0f;   // x, metres
  float length = 14.0f;  // z, metres
};

// A sky: gradient from the horizon to the top.
struct SkyData {
  std::string name;
  Color top = Color::Hex(0x4A90D9);
  Color horizon = Color::Hex(0xBFE3F5);
};

// One decoration: a procedural shape placed relative to the court's centre.
struct PropData {
  // "box", "cylinder", "sphere" or "cone".
  std::string shape = "box";
  Vector3 position{0, 0, 0};
  Vector3 scale{1, 1, 1};
  float rotationY = 0.0f;  // degrees about the vertical
  Color color = Color::White();
};

struct PropSetData {
  std::string name;
  std::vector<PropData> props;
};

// The building blocks of courts. The court of level L uses floor (L - 1) mod F
// and prop set (L - 1) mod P; floors and props cycle independently.
class CourtDefintion {
 public:
  std::vector<CourtFloorData> _courtFloors;
  std::vector<SkyData> _skyBoxes;  // not read by court building
  std::vector<PropSetData> _props;

  // Index of the floor / prop set of a level, or -1 (logged) when the list is
  // empty. Levels below 1 read as 1.
  int FloorIndexForLevel(int level) const;
  int PropIndexForLevel(int level) const;
  // The entry at an index wrapped into the list (index F reads entry 0), or
  // null (logged) when the list is empty.
  const CourtFloorData* Floor(int index) const;
  const PropSetData* PropSet(int index) const;

  static const std::vector<std::string>& PropShapes();
  static const std::vector<std::string>& FloorPatterns();

  // {"courtFloors": [...], "skyBoxes": [...], "props": [{"name":..., "props": [...]}]}.
  // Unreadable entries are logged and skipped; unknown shapes and patterns are
  // logged and read as "box" / "plain".
  static CourtDefintion FromJson(const nlohmann::json& j);
  static CourtDefintion Load(const std::string& assetPath = "Progression/Courts");
};
