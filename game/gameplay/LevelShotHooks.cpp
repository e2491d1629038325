/*
 * Looks the level manager up in the active scene on each call, so no pointer is kept across a
 * scene change.
 */
#include "game/gameplay/LevelShotHooks.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"

LevelShotHooks* LevelShotHooks::Find() {
  Scene* scene = SceneManager::GetActiveScene();
  return scene ? scene->FindObjectOfType<LevelShotHooks>() : nullptr;
}
