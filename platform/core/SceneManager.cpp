/*
 * Keeps the list of known scenes with their builders, and the one scene that is active. LoadScene
 * only notes a name; ProcessPendingLoad later hands it to LoadSceneNow, which unloads the old
 * scene, builds the new one and raises sceneLoaded. The registry is a plain static, while the
 * active scene and the pending request live in EngineState.
 */
#include "platform/core/SceneManager.h"

#include "platform/core/EngineState.h"
#include "platform/core/Log.h"

namespace {
struct Registered {
  std::string name;
  SceneManager::Builder builder;
};
struct Loaded {
  std::unique_ptr<Scene> active;
  bool pending = false;
  std::string pendingName;
};
// Wiring, kept across engine resets: the scenes the program knows.
std::vector<Registered>& Registry() {
  static auto* registry = new std::vector<Registered>;
  return *registry;
}
Loaded& L() { return EngineState::Get<Loaded>(); }
}  // namespace

Event<Scene&>& SceneManager::sceneLoaded() {
  static Event<Scene&> e;
  return e;
}

// Registering a known name again swaps its builder and keeps its index, so build indices held
// elsewhere stay valid.
int SceneManager::RegisterScene(const std::string& name, Builder builder) {
  auto& reg = Registry();
  for (std::size_t i = 0; i < reg.size(); ++i) {
    if (reg[i].name == name) {
      reg[i].builder = std::move(builder);
      return static_cast<int>(i);
    }
  }
  reg.push_back({name, std::move(builder)});
  return static_cast<int>(reg.size() - 1);
}

bool SceneManager::HasScene(const std::string& name) {
  for (auto& r : Registry())
    if (r.name == name) return true;
  return false;
}

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(Registry().size()); }

std::string SceneManager::SceneNameAt(int index) {
  auto& reg = Registry();
  if (index < 0 || index >= static_cast<int>(reg.size())) return {};
  return reg[static_cast<std::size_t>(index)].name;
}

void SceneManager::LoadScene(const std::string& name) {
  if (!HasScene(name)) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it has not been registered");
    return;
  }
  // A second request before the load is processed overwrites the first, so the last one wins.
  L().pending = true;
  L().pendingName = name;
}

void SceneManager::LoadScene(int buildIndex) {
  std::string name = SceneNameAt(buildIndex);
  if (name.empty()) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded: no such index");
    return;
  }
  LoadScene(name);
}

bool SceneManager::LoadSceneNow(const std::string& name) {
  auto& registry = Registry();
  int index = -1;
  for (std::size_t i = 0; i < registry.size(); ++i)
    if (registry[i].name == name) index = static_cast<int>(i);
  if (index < 0) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it has not been registered");
    return false;
  }
  // The name is looked up before this, so an unknown scene leaves the current one running.
  UnloadActiveScene();
  L().active = std::make_unique<Scene>(name, index);
  Scene& scene = *L().active;
  // Holds back Awake and OnEnable until EndBuild, so they run with all the builder's objects in
  // place.
  scene.BeginBuild();
  Builder builder = registry[static_cast<std::size_t>(index)].builder;  // the builder may re-register
  if (builder) builder(scene);
  scene.EndBuild();
  sceneLoaded().Invoke(scene);
  return true;
}

Scene* SceneManager::GetActiveScene() { return L().active.get(); }

Scene* SceneManager::CreateEmptyScene(const std::string& name) {
  UnloadActiveScene();
  // Index -1 marks a scene that is not in the registry.
  L().active = std::make_unique<Scene>(name, -1);
  return L().active.get();
}

bool SceneManager::hasPendingLoad() { return L().pending; }

bool SceneManager::ProcessPendingLoad() {
  if (!L().pending) return false;
  // Cleared before loading, so that a LoadScene call made by the builder or a sceneLoaded handler
  // stays pending for the next call.
  L().pending = false;
  return LoadSceneNow(L().pendingName);
}

void SceneManager::UnloadActiveScene() {
  auto& loaded = L();
  if (!loaded.active) return;
  // Keep the scene reachable while its objects are torn down.
  loaded.active->Clear();
  loaded.active.reset();
  EngineState::ResetScene();
}
