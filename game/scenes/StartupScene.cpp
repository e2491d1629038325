/*
 * Sets up the startup scene as one object, with Classic as the loader's default scene and four
 * test cohorts each paired with Levels; the loader is filled in before AbTestEnabler joins it.
 */
#include "game/controllers/ABTestController.h"
#include "game/controllers/SceneLoader.h"
#include "game/scenes/GameScenes.h"
#include "platform/core/Scene.h"

namespace GameScenes {
void BuildStartup(Scene& scene) {
  GameObject* go = scene.CreateGameObject("SceneLoader");
  go->AddComponent<ABTestController>();
  auto* loader = go->AddComponent<SceneLoader>();
  loader->_defaultScene = Classic;
  for (const char* cohort : {"NewProgression", "NewProgressionWithAds", "NewMissions", "IncrementalSystem"})
    loader->_scenePairs.push_back({cohort, Levels});
  go->AddComponent<AbTestEnabler>();
}
}  // namespace GameScenes
