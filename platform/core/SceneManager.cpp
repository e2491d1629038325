#include "platform/core/SceneManager.h"

#include "platform/core/Log.h"
#include "platform/core/Sequence.h"

namespace {
struct Registered {
  std::string name;
  SceneManager::Builder builder;
};
struct State {
  std::vector<Registered> registry;
  std::unique_ptr<Scene> active;
  bool pending = false;
  std::string pendingName;
};
// Never destroyed: a scene left loaded at exit would otherwise be torn down
// after the class-wide state its objects unsubscribe from. Run ends unload
// the scene themselves.
State& S() {
  static State* s = new State;
  return *s;
}
}  // namespace

Event<Scene&>& SceneManager::sceneLoaded() {
  static Event<Scene&> e;
  return e;
}

int SceneManager::RegisterScene(const std::string& name, Builder builder) {
  auto& reg = S().registry;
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
  for (auto& r : S().registry)
    if (r.name == name) return true;
  return false;
}

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(S().registry.size()); }

std::string SceneManager::SceneNameAt(int index) {
  auto& reg = S().registry;
  if (index < 0 || index >= static_cast<int>(reg.size())) return {};
  return reg[static_cast<std::size_t>(index)].name;
}

void SceneManager::LoadScene(const std::string& name) {
  if (!HasScene(name)) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it has not been registered");
    return;
  }
  S().pending = true;
  S().pendingName = name;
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
  auto& s = S();
  int index = -1;
  for (std::size_t i = 0; i < s.registry.size(); ++i)
    if (s.registry[i].name == name) index = static_cast<int>(i);
  if (index < 0) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it has not been registered");
    return false;
  }
  UnloadActiveScene();
  s.active = std::make_unique<Scene>(name, index);
  Scene& scene = *s.active;
  scene.BeginBuild();
  Builder builder = s.registry[static_cast<std::size_t>(index)].builder;  // the builder may re-register
  if (builder) builder(scene);
  scene.EndBuild();
  sceneLoaded().Invoke(scene);
  return true;
}

Scene* SceneManager::GetActiveScene() { return S().active.get(); }

Scene* SceneManager::CreateEmptyScene(const std::string& name) {
  UnloadActiveScene();
  S().active = std::make_unique<Scene>(name, -1);
  return S().active.get();
}

bool SceneManager::hasPendingLoad() { return S().pending; }

bool SceneManager::ProcessPendingLoad() {
  if (!S().pending) return false;
  S().pending = false;
  return LoadSceneNow(S().pendingName);
}

void SceneManager::UnloadActiveScene() {
  auto& s = S();
  if (!s.active) return;
  // Keep the scene reachable while its objects are torn down.
  s.active->Clear();
  s.active.reset();
}

void SceneManager::ResetForTests() {
  UnloadActiveScene();
  S().pending = false;
  SequenceRunner::ResetForTests();
}
