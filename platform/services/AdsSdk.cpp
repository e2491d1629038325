/*
 * Holds the process's advertising SDK in an engine-state slot and drives it from the frame loop.
 * The hooks are added once and look the slot up on each run, so an SDK swapped in later is driven
 * too. While the slot is empty they do nothing.
 */
#include "platform/services/AdsSdk.h"

#include "platform/core/Engine.h"
#include "platform/core/EngineState.h"
#include "platform/core/Time.h"
#include "platform/services/AdsSimulatedProvider.h"

namespace {
struct Provider {
  std::unique_ptr<AdsSdk> sdk;
};
std::unique_ptr<AdsSdk>& Slot() { return EngineState::Get<Provider>().sdk; }

void InstallHooks() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  // After Update and the timed sequences, before drawing: countdowns advance
  // and callbacks are delivered here.
  Engine::AddHook(
      Engine::Stage::Tweens,
      [] {
        if (Slot()) Slot()->Update(Time::unscaledDeltaTime());
      },
      100);
  Engine::AddHook(Engine::Stage::SceneUnload, [] {
    if (Slot()) Slot()->OnSceneUnload();
  });
}
}  // namespace

AdsSdk& AdsSdk::Current() {
  InstallHooks();
  if (!Slot()) Slot() = std::make_unique<AdsSimulatedProvider>();
  return *Slot();
}

AdsSdk* AdsSdk::Peek() { return Slot().get(); }

void AdsSdk::SetCurrent(std::unique_ptr<AdsSdk> sdk) {
  InstallHooks();
  // Destroys the previous SDK, so references from Current() go stale; after a null, the next
  // Current() makes the simulated provider.
  Slot() = std::move(sdk);
}
