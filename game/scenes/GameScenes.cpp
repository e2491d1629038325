/*
 * Ties each scene name to the function that builds it; the two playable scenes get their closing
 * buttons marked afterwards, once those buttons exist.
 */
#include "game/scenes/GameScenes.h"

#include "game/scenes/ClassicScene.h"
#include "game/scenes/LevelScene.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"

namespace GameScenes {
void BuildStartup(Scene& scene);

void RegisterAll() {
  SceneManager::RegisterScene(Startup, BuildStartup);
  SceneManager::RegisterScene(Classic, [](Scene& s) {
    BuildClassic(s);
    MarkCloseControls(s);
  });
  SceneManager::RegisterScene(Levels, [](Scene& s) {
    BuildLevels(s);
    MarkCloseControls(s);
  });
}
}  // namespace GameScenes
