#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Scene.h"

// Scenes are registered by name (build index = registration order) with the
// code that builds their objects. Loads happen at the end of the frame.
class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;

  static int RegisterScene(const std::string& name, Builder builder);
  static bool HasScene(const std::string& name);
  static int sceneCountInBuildSettings();
  static std::string SceneNameAt(int buildIndex);

  // Deferred: the scene is replaced at the end of the current frame.
  static void LoadScene(const std::string& name);
  static void LoadScene(int buildIndex);
  // Immediate replacement (start-up and tests).
  static bool LoadSceneNow(const std::string& name);

  static Scene* GetActiveScene();
  // A fresh, empty active scene (tests).
  static Scene* CreateEmptyScene(const std::string& name = "Test");
  static bool hasPendingLoad();
  // Performs a pending load; returns true if a scene was loaded.
  static bool ProcessPendingLoad();
  static void UnloadActiveScene();
  // Raised after a scene has been built and activated.
  static Event<Scene&>& sceneLoaded();
};

// Lookups in the loaded scene (active objects only).
template <typename T>
T* FindObjectOfType() {
  Scene* s = SceneManager::GetActiveScene();
  return s ? s->FindObjectOfType<T>() : nullptr;
}
template <typename T>
std::vector<T*> FindObjectsOfType() {
  Scene* s = SceneManager::GetActiveScene();
  return s ? s->FindObjectsOfType<T>() : std::vector<T*>{};
}
