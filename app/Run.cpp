#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Messages.h"
#include "app/OptionChecks.h"
#include "app/Options.h"
#include "app/ReplayRun.h"
#include "game/GameConfig.h"
#include "game/controllers/ABTestController.h"
#include "game/scenes/GameScenes.h"
#include "platform/app/Runtime.h"
#include "platform/app/StartPreload.h"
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
#include "platform/render/VideoStart.h"
#include "platform/services/Localization.h"
#include "platform/services/SystemLocale.h"
#include "platform/ui/ScriptedTaps.h"

bool Options::Validate(std::string& error) {
  // In this order: the combinations come after the options they read.
  static constexpr OptionChecks::Check kOptionChecks[] = {
      OptionChecks::Size,    OptionChecks::Frames,         OptionChecks::At,      OptionChecks::Autoplay,
      OptionChecks::Matches, OptionChecks::Seed,           OptionChecks::DataDir, OptionChecks::Taps,
      OptionChecks::Scene,   OptionChecks::ScreenshotTime,
  };
  for (OptionChecks::Check check : kOptionChecks)
    if (!check(*this, error)) return false;
  return true;
}

namespace {
// The random service keeps a 32-bit seed: seeds that fit are used as they are
// (so reruns of old seeds match); larger ones are mixed down, so that
// 4294967296 is not 0.
std::uint32_t RandomSeed(std::uint64_t seed) {
  if (seed <= UINT32_MAX) return static_cast<std::uint32_t>(seed);
  std::uint64_t z = seed + 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
}

void Configure(const Options& o) {
  Log::SetVerbose(o.verbose);
  if (!o.dataDir.empty()) Application::SetPersistentDataPath(o.dataDir);
  if (!o.assetsDir.empty()) Resources::SetRoot(o.assetsDir);
  if (!o.lang.empty())
    Localization::SetLanguage(o.lang);
  else
    SystemLocale::Apply();
  if (o.cohortSet()) ABTestController::test = o.cohort;
  if (o.seed) Random::InitState(RandomSeed(*o.seed));
  Screen::SetSize(o.width, o.height);
  if (!o.taps.empty()) {
    ScriptedTaps::Install();
    for (const auto& tap : o.taps) ScriptedTaps::Add(*ScriptedTaps::Parse(tap));
  }

  auto& config = GameConfig::Get();
  config.headless = o.headless;
  config.matches = o.matches;
  config.reportJson = o.report == "json";
  config.seeded = o.seed.has_value();
  config.seed = o.seed ? RandomSeed(*o.seed) : 0;
  if (o.autoplay == "perfect")
    config.autoplay = GameConfig::Autoplay::Perfect;
  else if (o.autoplay == "random")
    config.autoplay = GameConfig::Autoplay::Random;
  else if (!o.autoplay.empty()) {
    config.autoplay = GameConfig::Autoplay::Skill;
    config.skill = static_cast<float>(std::strtod(o.autoplay.c_str(), nullptr));
  }
}

int RunHeadless(const Options& o, ReplayRun& replay) {
  // Nobody sees the net, and it never changes a ball's path: skip simulating it.
  Cloth::set_simulationEnabled(false);
  const float frameTime = 1.0f / 60.0f;
  // Without --frames a run ends when the game asks to quit; a run that never
  // does stops after ten minutes of game time per match asked for.
  const long limit = o.frames >= 0 ? o.frames : 60L * 600 * std::max(1, o.matches);
  long frame = 0;
  for (; (replay.replaying() || frame < limit) && !Application::quitRequested(); ++frame) {
    auto dt = replay.FrameTime(frameTime);
    if (!dt) break;
    Engine::Tick(*dt);
  }
  // Without --frames the run was asked to finish its matches: stopping short is a failure.
  // (A replay ends with its recording; the player says whether it matched.)
  const bool unfinished = o.frames < 0 && !Application::quitRequested() && !replay.replaying();
  const int finished = GameConfig::Get().matchesFinished;
  Log::Info("headless run: " + std::to_string(frame) + " frames, " + std::to_string(Time::time()) + " game seconds");
  Engine::Quit();
  SceneManager::UnloadActiveScene();
  if (unfinished) {
    std::fprintf(stderr,
                 "backspin: the headless run stopped after %ld frames without finishing (%d of %d matches played)\n",
                 frame, finished, std::max(1, o.matches));
    return 3;
  }
  return 0;
}
}  // namespace

int Run(const Options& given) {
  Options o = given;
  ReplayRun replay;
  std::string error;
  if (!replay.Prepare(o, error)) {
    std::fprintf(stderr, "backspin: %s\n", error.c_str());
    return 2;
  }
  Configure(o);
  Runtime::Init();
  GameScenes::RegisterAll();
  replay.Begin(o);
  std::string first = o.scene.empty() ? GameScenes::Startup : o.scene;
  if (!o.headless || !o.screenshot.empty()) {
    // A window is coming: its libraries load while the scene is built.
    StartPreload::Begin(!o.headless && o.screenshot.empty());
  }
  if (!SceneManager::LoadSceneNow(first)) return 1;
  if (o.headless && o.screenshot.empty()) return replay.Finish(RunHeadless(o, replay), o);
  WindowOptions w;
  w.width = o.width;
  w.height = o.height;
  w.offscreen = o.headless || !o.screenshot.empty();
  w.screenshotPath = o.screenshot;
  w.screenshotAt = o.screenshot.empty() ? -1.0f : o.at;
  if (o.frames >= 0) w.maxFrames = static_cast<int>(o.frames);
  w.audio = !w.offscreen;
  w.lastWindow = true;
  if (replay.replaying()) w.frameTime = [&replay](float measured) { return replay.FrameTime(measured); };
  int rc = RunWindowed(w);
  if (rc != 0 && VideoStart::noDisplay()) std::fprintf(stderr, "%s\n", NoDisplayMessage(VideoStart::error()).c_str());
  Engine::Quit();
  SceneManager::UnloadActiveScene();
  return replay.Finish(rc, o);
}
