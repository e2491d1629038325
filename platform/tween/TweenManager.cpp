/*
 * Keeps the engine's list of running tweens and moves it on by one frame at a time. Add appends a
 * tween and returns a handle to it; Update advances its clock, starts it once its delay has
 * passed, then applies an eased value or completes it. A killed tween is only flagged at first,
 * and Prune drops the flagged ones at the end of Update and KillAll.
 */
#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/EngineState.h"
#include "platform/core/Time.h"

namespace {
// Not copyable: destroying a copy would flag the shared tweens as killed while the original list
// still ran them.
struct Tweens {
  std::vector<std::shared_ptr<Tween>> all;
  Tweens() = default;
  Tweens(const Tweens&) = delete;
  Tweens& operator=(const Tweens&) = delete;
  // Handles kept elsewhere see their tweens as over.
  ~Tweens() {
    for (auto& t : all) t->killed = true;
  }
};
std::vector<std::shared_ptr<Tween>>& All() { return EngineState::Get<Tweens>().all; }

void Prune() {
  auto& all = All();
  all.erase(std::remove_if(all.begin(), all.end(), [](const auto& t) { return t->killed; }), all.end());
}
}  // namespace

void TweenManager::Install() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  Engine::AddHook(Engine::Stage::Tweens, [] { Update(Time::deltaTime(), Time::unscaledDeltaTime()); });
  // Every object of the old scene is about to go, and tweens without a target
  // usually reach into them through their setters: end them all, silently.
  Engine::AddHook(Engine::Stage::SceneUnload, [] { KillAll(false); });
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
  auto& all = All();
  // Tweens appended by callbacks lie past this count and are not reached; the test against
  // all.size() keeps the index in range when a callback's KillAll shrinks the list.
  const size_t count = all.size();
  for (size_t i = 0; i < count && i < all.size(); ++i) {
    // A copy, not a reference: a callback's Add may reallocate the vector, and a prune may drop
    // the list's own pointer.
    std::shared_ptr<Tween> t = all[i];
    if (t->killed) continue;
    if (!t->targetAlive()) {
      t->killed = true;
      continue;
    }
    t->elapsed += t->ignoreTimeScale ? unscaledDeltaTime : deltaTime;
    if (t->elapsed < t->delay) continue;
    t->Start();
    if (t->killed || !t->targetAlive()) continue;
    // With delay 0.5, duration 2 and elapsed 1.5, progress is 0.5. A zero duration gives 1 at
    // once, without the division.
    float progress = t->duration > 0.0f ? (t->elapsed - t->delay) / t->duration : 1.0f;
    if (progress >= 1.0f)
      t->Complete();
    else if (t->apply)
      t->apply(Easing::Evaluate(t->ease, progress));
  }
  Prune();
}

TweenHandle TweenManager::Add(std::shared_ptr<Tween> tween) {
  All().push_back(tween);
  return TweenHandle(tween);
}

int TweenManager::Kill(const Object* target, bool complete) {
  if (!target) return 0;
  // Snapshot: completion callbacks may add or kill tweens.
  auto snapshot = All();
  int killed = 0;
  for (auto& t : snapshot) {
    if (t->killed || !t->hasTarget || t->targetId != target) continue;
    TweenHandle(t).Kill(complete);
    ++killed;
  }
  return killed;
}

void TweenManager::KillAll(bool complete) {
  auto snapshot = All();
  for (auto& t : snapshot) TweenHandle(t).Kill(complete);
  Prune();
}

// Counts tweens still waiting out their delay, but not killed ones that have yet to be pruned.
int TweenManager::activeCount() {
  int n = 0;
  for (auto& t : All())
    if (!t->killed && t->targetAlive()) ++n;
  return n;
}
