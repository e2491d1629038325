#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

// How many progression points complete a level.
class LevelProgressionDefinition {
 public:
  int MaxProgressionPoints = 10;
  int MinProgressionPoints = 3;
  float ProgressionIncreaseRate = 0.5f;

  // Every level takes three points; the fields above are kept for the designers.
  int CurrentProgressionRequired() const { return 3; }

  // Fields present in the JSON override the defaults; anything unreadable is
  // logged and leaves the defaults.
  static LevelProgressionDefinition FromJson(const nlohmann::json& j);
  static LevelProgressionDefinition Load(const std::string& assetPath = "Progression/LevelProgression");
};
