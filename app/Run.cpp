#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Options.h"
#include "game/GameConfig.h"
#include "game/controllers/ABTestController.h"
#include "game/scenes/GameScenes.h"
#include "platform/app/Runtime.h"
#include "platform/app/WindowedRun.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Cloth.h"
#include "platform/services/Localization.h"
#include "platform/ui/ScriptedTaps.h"

bool Options::Validate(std::string& error) {
  if (auto x = size.find('x'); x != std::string::npos) {
    width = std::atoi(size.substr(0, x).c_str());
    height = std::atoi(size.substr(x + 1).c_str());
  }
  if (width < 64 || height < 64 || width > 8192 || height > 8192) {
    error = "--size must be WxH with both sides between 64 and 8192, got '" + size + "'";
    return false;
  }
  if (!autoplay.empty() && autoplay != "perfect" && autoplay != "random") {
    char* end = nullptr;
    double skill = std::strtod(autoplay.c_str(), &end);
    if (!end || *end != '\0' || skill < 0.0 || skill > 1.0) {
      error = "--autoplay must be perfect, random or a number in 0..1, got '" + autoplay + "'";
      return false;
    }
  }
  for (const auto& tap : taps)
    if (!ScriptedTaps::Parse(tap)) {
      error = "--tap must be NAME@SECONDS, got '" + tap + "'";
      return false;
    }
  if (!scene.empty() && scene != GameScenes::Startup) {
    GameScenes::RegisterAll();
    if (!SceneManager::HasScene(scene)) {
      error = "unknown scene '" + scene + "'";
      return false;
    }
  }
  return true;
}

namespace {
void Configure(const Options& o) {
  Log::SetVerbose(o.verbose);
  if (!o.dataDir.empty()) Application::SetPersistentDataPath(o.dataDir);
  if (!o.assetsDir.empty()) Resources::SetRoot(o.assetsDir);
  if (!o.lang.empty()) Localization::SetLanguage(o.lang);
  if (o.cohortSet()) ABTestController::test = o.cohort;
  if (o.seed >= 0) Random::InitState(static_cast<std::uint32_t>(o.seed));
  Screen::SetSize(o.width, o.height);
  if (!o.taps.empty()) {
    ScriptedTaps::Install();
    for (const auto& tap : o.taps) ScriptedTaps::Add(*ScriptedTaps::Parse(tap));
  }

  auto& config = GameConfig::Get();
  config.headless = o.headless;
  config.matches = o.matches;
  config.reportJson = o.report == "json";
  config.seeded = o.seed >= 0;
  config.seed = static_cast<std::uint32_t>(o.seed >= 0 ? o.seed : 0);
  if (o.autoplay == "perfect")
    config.autoplay = GameConfig::Autoplay::Perfect;
  else if (o.autoplay == "random")
    config.autoplay = GameConfig::Autoplay::Random;
  else if (!o.autoplay.empty()) {
    config.autoplay = GameConfig::Autoplay::Skill;
    config.skill = static_cast<float>(std::strtod(o.autoplay.c_str(), nullptr));
  }
}

int RunHeadless(const Options& o) {
  // Nobody sees the net, and it never changes a ball's path: skip simulating it.
  Cloth::set_simulationEnabled(false);
  const float frameTime = 1.0f / 60.0f;
  // Without --frames a run ends when the game asks to quit; a run that never
  // does stops after ten minutes of game time per match asked for.
  const long limit = o.frames >= 0 ? o.frames : 60L * 600 * std::max(1, o.matches);
  long frame = 0;
  for (; frame < limit && !Application::quitRequested(); ++frame) Engine::Tick(frameTime);
  if (o.frames < 0 && !Application::quitRequested())
    Log::Warning("Headless run stopped after " + std::to_string(frame) + " frames without finishing");
  Engine::Quit();
  SceneManager::UnloadActiveScene();
  return 0;
}
}  // namespace

int Run(const Options& o) {
  Configure(o);
  Runtime::Init();
  GameScenes::RegisterAll();
  std::string first = o.scene.empty() ? GameScenes::Startup : o.scene;
  if (!SceneManager::LoadSceneNow(first)) return 1;
  if (o.headless && o.screenshot.empty()) return RunHeadless(o);
  WindowOptions w;
  w.width = o.width;
  w.height = o.height;
  w.offscreen = o.headless || !o.screenshot.empty();
  w.screenshotPath = o.screenshot;
  w.screenshotAt = o.screenshot.empty() ? -1.0f : o.at;
  if (o.frames >= 0) w.maxFrames = static_cast<int>(o.frames);
  w.audio = !w.offscreen;
  int rc = RunWindowed(w);
  Engine::Quit();
  SceneManager::UnloadActiveScene();
  return rc;
}
