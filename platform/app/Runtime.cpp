/*
 * Runs a one-time start-up sequence that hooks input directly and leaves the other systems to
 * install themselves.
 */
#include "platform/app/Runtime.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderer.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/UISystem.h"
#include "platform/vcam/CameraBrain.h"

void Runtime::Init() {
  // Set before the installs, so a repeat call returns early rather than adding the input hook
  // twice.
  static bool done = false;
  if (done) return;
  done = true;
  Engine::AddHook(Engine::Stage::Input, [] { Input::BeginFrame(Time::unscaledTime()); });
  TweenManager::Install();
  Physics::Install();
  CameraBrain::Install();
  UISystem::Install();
  Renderer::InstallHooks();
  // Systems add their hooks here.
}
