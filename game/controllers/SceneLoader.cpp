/*
 * Picks the scene whose key matches the current test cohort, else the default one, and loads it on
 * start.
 */
#include "game/controllers/SceneLoader.h"

#include "game/controllers/ABTestController.h"
#include "platform/core/SceneManager.h"

std::string SceneLoader::ChooseScene() const {
  if (ABTestController::test.has_value())
    for (const ScenePair& pair : _scenePairs)
      if (pair.Key == *ABTestController::test) return pair.Value;
  return _defaultScene;
}

void SceneLoader::Start() { SceneManager::LoadScene(ChooseScene()); }
