/*
 * Drives each frame by alternating the active scene's own phases with hooks registered from
 * outside. AddHook and RemoveHook edit one process-wide list and drop the per-stage caches, which
 * RunHooks fills again when a stage next runs. Tick asks for the active scene again after hooks or
 * scene code have run, since the pointer it held may no longer be the current one, and with no
 * scene the hooks still run. Focus and quit reach the scene before Application is notified.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Sequence.h"
#include "platform/core/Time.h"

namespace {
struct HookEntry {
  Engine::HookId id;
  Engine::Stage stage;
  int order;
  Engine::Hook hook;
};
std::vector<HookEntry>& Hooks() {
  static std::vector<HookEntry> hooks;
  return hooks;
}
Engine::HookId& LastHook() {
  static Engine::HookId id = 0;
  return id;
}
// Each stage's hooks in order, gathered once after every change of the list.
// A run holds its own reference, so hooks added or removed while it runs
// take effect from the next run of the stage, as with a copy.
using StageHooks = std::shared_ptr<const std::vector<Engine::Hook>>;
// SceneUnload has value 6, giving 7 slots. It must stay the last enumerator: RunHooks ignores a
// stage whose index falls outside the cache.
constexpr std::size_t kStages = static_cast<std::size_t>(Engine::Stage::SceneUnload) + 1;
std::array<StageHooks, kStages>& StageCache() {
  static std::array<StageHooks, kStages> cache;
  return cache;
}
void ForgetStageHooks() {
  for (auto& c : StageCache()) c.reset();
}
void RunHooks(Engine::Stage stage) {
  const auto index = static_cast<std::size_t>(stage);
  if (index >= kStages) return;
  StageHooks& cached = StageCache()[index];
  // Null means "not gathered yet"; a stage without hooks caches an empty list and is not searched
  // again.
  if (!cached) {
    auto list = std::make_shared<std::vector<Engine::Hook>>();
    for (auto& h : Hooks())
      if (h.stage == stage) list->push_back(h.hook);
    cached = std::move(list);
  }
  // Without this second reference, a hook that calls AddHook or RemoveHook would free the list
  // under the loop.
  StageHooks run = cached;
  for (auto& h : *run) h();
}
}  // namespace

Engine::HookId Engine::AddHook(Stage stage, Hook hook, int order) {
  HookId id = ++LastHook();
  auto& hooks = Hooks();
  hooks.push_back({id, stage, order, std::move(hook)});
  // Lower orders run first, and the stable sort keeps equal ones in the order they were added:
  // orders 0, 0, -5 run as third, first, second.
  std::stable_sort(hooks.begin(), hooks.end(), [](auto& a, auto& b) { return a.order < b.order; });
  ForgetStageHooks();
  return id;
}

void Engine::RemoveHook(HookId id) {
  auto& hooks = Hooks();
  hooks.erase(std::remove_if(hooks.begin(), hooks.end(), [&](auto& h) { return h.id == id; }), hooks.end());
  ForgetStageHooks();
}

void Engine::Tick(float unscaledDelta) {
  Time::BeginFrame(unscaledDelta);
  RunHooks(Stage::Input);
  Scene* scene = SceneManager::GetActiveScene();
  if (scene) scene->RunStarts();
  int steps = 0;
  while (Time::NextFixedStep()) {
    scene = SceneManager::GetActiveScene();
    if (scene) scene->RunFixedUpdate();
    RunHooks(Stage::FixedStep);
    // Caps the catch-up work of one frame: the loop ends after step 1001, even if more fixed time
    // is due.
    if (++steps > 1000) break;
  }
  Time::EndFixedSteps();
  scene = SceneManager::GetActiveScene();
  if (scene) {
    scene->RunStarts();
    scene->RunUpdate();
  }
  SequenceRunner::Tick();
  RunHooks(Stage::Tweens);
  scene = SceneManager::GetActiveScene();
  if (scene) scene->RunLateUpdate();
  RunHooks(Stage::CameraBrain);
  RunHooks(Stage::Render);
  scene = SceneManager::GetActiveScene();
  if (scene) scene->ProcessDestroys(Time::time());
  RunHooks(Stage::EndOfFrame);
  // A load waits until the frame's other work is done, and the SceneUnload hooks run before the
  // load is processed.
  if (SceneManager::hasPendingLoad()) {
    RunHooks(Stage::SceneUnload);
    SceneManager::ProcessPendingLoad();
  }
}

void Engine::SetFocus(bool hasFocus) {
  if (Application::isFocused() == hasFocus) return;
  if (Scene* scene = SceneManager::GetActiveScene()) scene->BroadcastFocus(hasFocus);
  Application::NotifyFocus(hasFocus);
}

void Engine::Quit() {
  if (Application::isQuitting()) return;
  if (Scene* scene = SceneManager::GetActiveScene()) scene->BroadcastQuit();
  Application::NotifyQuit();
}
