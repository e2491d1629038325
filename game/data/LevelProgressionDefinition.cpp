/*
 * Loads the level progression settings from JSON, falling back to the defaults when the asset is
 * missing or is not an object.
 */
#include "game/data/LevelProgressionDefinition.h"

#include <nlohmann/json.hpp>

#include "game/data/DefinitionJson.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

LevelProgressionDefinition LevelProgressionDefinition::FromJson(const nlohmann::json& j) {
  LevelProgressionDefinition def;
  if (!j.is_object()) {
    Log::Error("LevelProgressionDefinition: the asset is not a JSON object; using the defaults");
    return def;
  }
  const char* what = "LevelProgressionDefinition";
  // The two point fields accept whole numbers only, while the rate accepts any number. None of
  // them alters CurrentProgressionRequired, which returns a constant.
  DefinitionJson::Read(j, "MaxProgressionPoints", def.MaxProgressionPoints, what);
  DefinitionJson::Read(j, "MinProgressionPoints", def.MinProgressionPoints, what);
  DefinitionJson::Read(j, "ProgressionIncreaseRate", def.ProgressionIncreaseRate, what);
  return def;
}

LevelProgressionDefinition LevelProgressionDefinition::Load(const std::string& assetPath) {
  auto j = Resources::LoadJson(assetPath);
  if (!j) {
    Log::Error("LevelProgressionDefinition: cannot load \"" + assetPath + "\"; using the defaults");
    return {};
  }
  return FromJson(*j);
}
