// A whole headless solo game with perfect autoplay: game seconds played per
// wall second, and the process's peak memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>

#include "game/GameConfig.h"
#include "game/controllers/HoopGameManager.h"
#include "game/scenes/GameScenes.h"
#include "platform/app/Runtime.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineState.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/physics/Cloth.h"
#include "platform/prefs/PlayerPrefs.h"

// Each iteration plays one Classic match from a reset engine to its end event; the net argument
// only switches the cloth simulation.
static void BM_SoloMatchPerfect(benchmark::State& state) {
  Log::SetVerbose(false);
  Application::SetPersistentDataPath((std::filesystem::temp_directory_path() / "backspin-bench").string());
  // As `backspin --headless` runs (no net simulated), or with the net.
  Cloth::set_simulationEnabled(state.range(0) != 0);
  double gameSeconds = 0, wallSeconds = 0;
  for (auto _ : state) {
    Runtime::Init();
    EngineState::Reset();
    // Progress saved by an earlier repetition would otherwise carry over into this match.
    PlayerPrefs::DeleteAll();
    GameConfig::Get().autoplay = GameConfig::Autoplay::Perfect;
    GameScenes::RegisterAll();
    bool ended = false;
    // Subscribed before the scene loads, so an end raised at any tick is seen.
    auto token = HoopGameManager::onGameEnd().Subscribe([&](HoopGameManager&) { ended = true; });
    auto start = std::chrono::steady_clock::now();
    SceneManager::LoadSceneNow(GameScenes::Classic);
    int frames = 0;
    // The cap is 36000 ticks of 1/60 s, or 600 s of game time, so a match that never ends reports
    // an error instead of hanging.
    while (!ended && frames < 60 * 600) {
      Engine::Tick(1.0f / 60.0f);
      ++frames;
    }
    wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    gameSeconds = Time::time();
    // The handler holds a reference to this iteration's ended flag, so it must go before the flag
    // does.
    HoopGameManager::onGameEnd().Unsubscribe(token);
    if (!ended) state.SkipWithError("the match did not end");
    state.SetIterationTime(wallSeconds);
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["game_s"] = gameSeconds;
  state.counters["x_realtime"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
  // Linux gives ru_maxrss in KiB. It is the peak of the whole process, so later runs include the
  // peaks of earlier ones.
  state.counters["peak_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_SoloMatchPerfect)
    ->ArgName("net")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
