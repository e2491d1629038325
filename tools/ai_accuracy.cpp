// Plays seeded one-on-one matches headless in the classic scene (the bot on
// the player's side, the real opponent and physics on the other) and reports
// the opponent's make rate and the distribution of its shot accuracy against
// the uniform law between 1 − 0.1/jt and 1.
//
//   ai_accuracy --matches 500 --seed 1 --mode 1
#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game/GameConfig.h"
#include "game/controllers/ABTestController.h"
#include "game/controllers/AiPlayerController.h"
#include "game/controllers/HoopGameManager.h"
#include "game/scenes/GameScenes.h"
#include "platform/app/Runtime.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/Cloth.h"

namespace {
// One launch by the opponent, copied out at the end of its match so that the statistics do not
// need the match's objects.
struct Shot {
  float accuracy;
  bool made;
};
// The chi-square limit printed below, 16.92, belongs to 9 degrees of freedom, that is 10 bins.
// Change this and that figure has to change too.
constexpr int kBins = 10;
}  // namespace

// Collects shots through an event while the engine ticks, then computes the statistics once the
// scene is unloaded. Returns 2 when the scene does not load and 1 when no shot was recorded.
int main(int argc, char** argv) {
  CLI::App cli{"Make rate and accuracy distribution of the computer opponent"};
  int matches = 500;
  int seed = 1;
  int mode = 1;
  cli.add_option("--matches", matches, "One-on-one matches to play")->check(CLI::PositiveNumber);
  cli.add_option("--seed", seed, "Seed of the random service");
  cli.add_option("--mode", mode, "1: side by side, 2: defend then change sides")->check(CLI::Range(1, 2));
  CLI11_PARSE(cli, argc, argv);

  // A throw-away data directory: the runs must not touch a player's saves.
  std::error_code ec;
  // Named after the seed, so runs with different seeds can go side by side. It is emptied first,
  // so leftovers of an earlier run do not count.
  const auto dir = std::filesystem::temp_directory_path(ec) / ("backspin_ai_accuracy_" + std::to_string(seed));
  std::filesystem::remove_all(dir, ec);
  std::filesystem::create_directories(dir, ec);
  Application::SetPersistentDataPath(dir.string());
  ABTestController::test = mode == 1 ? "AiMode1" : "AiMode2";
  Random::InitState(static_cast<std::uint32_t>(seed));
  GameConfig& config = GameConfig::Get();
  config.headless = true;
  config.autoplay = GameConfig::Autoplay::Perfect;
  config.matches = matches;
  config.seeded = true;
  config.seed = static_cast<std::uint32_t>(seed);

  Runtime::Init();
  Log::SetVerbose(false);  // the opponent's development lines
  GameScenes::RegisterAll();
  Cloth::set_simulationEnabled(false);

  std::vector<Shot> shots;
  int played = 0;
  float jt = 0.35f;
  // Runs at the end of each match, while the opponent and its launches still exist. A ball state
  // above 0 counts as made. The jump timer of the last match is the one used for the law.
  auto token = HoopGameManager::onGameEnd().Subscribe([&](HoopGameManager& m) {
    ++played;
    jt = m.jumpTimer;
    if (AiPlayerController* ai = m.opponent.get())
      for (const auto& l : ai->Launches()) shots.push_back({l.accuracy, m.BallState(l.ball, false) > 0});
  });
  if (!SceneManager::LoadSceneNow(GameScenes::Classic)) {
    std::fprintf(stderr, "ai_accuracy: the classic scene did not load\n");
    return 2;
  }
  // A ceiling in case the game never asks to quit: 36000 ticks, or 10 simulated minutes, per
  // match. With 500 matches that is 18 million ticks.
  const long limit = 60L * 600 * matches;
  for (long f = 0; f < limit && !Application::quitRequested(); ++f) Engine::Tick(1.0f / 60.0f);
  // Dropped before shutdown, so no later event can add shots or reach this function's locals.
  HoopGameManager::onGameEnd().Unsubscribe(token);
  Engine::Quit();
  SceneManager::UnloadActiveScene();
  std::filesystem::remove_all(dir, ec);
  if (shots.empty()) {
    std::fprintf(stderr, "ai_accuracy: no opponent shot recorded in %d matches\n", played);
    return 1;
  }

  // With jt = 0.35 the law starts at 1 - 0.2857 = 0.7143.
  const float low = 1.0f - 0.1f / jt;
  // The distance below needs ascending order, since the index stands for the share of shots up to
  // that accuracy.
  std::sort(shots.begin(), shots.end(), [](const Shot& a, const Shot& b) { return a.accuracy < b.accuracy; });
  const double n = static_cast<double>(shots.size());
  double sum = 0.0, ks = 0.0;
  int makes = 0, perfects = 0;
  std::array<int, kBins> count{}, made{};
  for (std::size_t i = 0; i < shots.size(); ++i) {
    const Shot& s = shots[i];
    sum += s.accuracy;
    makes += s.made ? 1 : 0;
    perfects += s.accuracy > 0.99f ? 1 : 0;
    const double cdf = std::clamp((s.accuracy - low) / (1.0 - low), 0.0, 1.0);
    // The observed distribution jumps from i/n to (i + 1)/n at each shot, so the gap to the law is
    // measured on both sides of the step.
    ks = std::max({ks, std::fabs(cdf - static_cast<double>(i) / n), std::fabs(static_cast<double>(i + 1) / n - cdf)});
    // For low = 0.7143 an accuracy of 0.9 gives 6.5 and goes to bin 6. An accuracy of exactly 1
    // gives 10, which the clamp puts in the last bin.
    const int b = std::clamp(static_cast<int>((s.accuracy - low) / (1.0f - low) * kBins), 0, kBins - 1);
    ++count[static_cast<std::size_t>(b)];
    if (s.made) ++made[static_cast<std::size_t>(b)];
  }
  double chi2 = 0.0;
  const double expected = n / kBins;
  for (int c : count) chi2 += (c - expected) * (c - expected) / expected;

  std::printf("opponent over %d one-on-one matches (mode %d, seed %d, jt %.3f s)\n", played, mode, seed, jt);
  // The law's share above 0.99 is 0.01 divided by the range 0.1/jt, which is 0.1 * jt, or 0.035
  // for jt = 0.35.
  std::printf("shots %zu  makes %d  make rate %.3f  perfects (>0.99) %d = %.3f (law %.3f)\n", shots.size(), makes,
              makes / n, perfects, perfects / n, 0.1 * jt);
  std::printf("accuracy min %.4f  mean %.4f  max %.4f  (uniform law: %.4f .. 1, mean %.4f)\n", shots.front().accuracy,
              sum / n, shots.back().accuracy, low, (1.0 + low) / 2.0);
  std::printf("Kolmogorov-Smirnov D %.4f (5%% critical %.4f)  chi-square %.2f on %d bins (5%% critical 16.92)\n", ks,
              1.358 / std::sqrt(n), chi2, kBins);
  std::printf("%-17s %7s %9s %7s %9s\n", "accuracy", "shots", "expected", "makes", "make rate");
  for (int b = 0; b < kBins; ++b) {
    const float a0 = low + (1.0f - low) * static_cast<float>(b) / kBins;
    const float a1 = low + (1.0f - low) * static_cast<float>(b + 1) / kBins;
    const int c = count[static_cast<std::size_t>(b)];
    // An empty bin prints a rate of 0 instead of dividing by zero.
    std::printf("[%.4f, %.4f) %7d %9.1f %7d %9.3f\n", a0, a1, c, expected, made[static_cast<std::size_t>(b)],
                c ? static_cast<double>(made[static_cast<std::size_t>(b)]) / c : 0.0);
  }
  return 0;
}
