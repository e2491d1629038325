#include "game/scenes/GameScenes.h"

#include "game/scenes/RenderTestScene.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"

namespace GameScenes {
void BuildStartup(Scene& scene);

// Placeholders until the game scenes have their own builders.
void BuildClassic(Scene& scene) { scene.CreateGameObject("Classic"); }
void BuildLevels(Scene& scene) { scene.CreateGameObject("Levels"); }

void RegisterAll() {
  SceneManager::RegisterScene(Startup, BuildStartup);
  SceneManager::RegisterScene(Classic, [](Scene& s) { BuildClassic(s); });
  SceneManager::RegisterScene(Levels, [](Scene& s) { BuildLevels(s); });
  RenderTestScene::Register();
}
}  // namespace GameScenes
