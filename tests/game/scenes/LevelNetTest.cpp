// The hoop's net in the real level scene, cloth on as in a window: a settled
// net stops being solved, and the next ball through it wakes it and moves it
// exactly as if it had been solved all along.
#include "LevelSceneFixture.h"

#include <vector>

namespace {
struct NetRun {
  std::vector<std::vector<Vector3>> nodes;  // after every frame
  std::vector<bool> resting;
};

NetRun PlayPerfectLevel(bool skipResting, int frames) {
  Cloth::set_simulationEnabled(true);
  Cloth::set_restingSkipped(skipResting);
  GameConfig::Get().autoplay = GameConfig::Autoplay::Perfect;
  NetRun run;
  EXPECT_TRUE(SceneManager::LoadSceneNow(GameScenes::Levels));
  std::vector<Cloth*> nets = FindObjectsOfType<Cloth>();
  EXPECT_EQ(nets.size(), 1u);
  if (nets.size() != 1u) return run;
  Ref<Cloth> net(nets[0]);
  for (int i = 0; i < frames && net; ++i) {
    Engine::Tick(1.0f / 60.0f);
    run.nodes.push_back(net->nodePositions());
    run.resting.push_back(net->resting());
  }
  Cloth::set_restingSkipped(true);
  return run;
}
}  // namespace

TEST_F(LevelSceneTest, SettledNetIsNotSolvedAndBallsWakeItAsIfItHadBeen) {
  // Fifteen perfect shots through the net, once skipping the settled net's
  // steps and once solving every step: the nodes match bit for bit.
  const int frames = 60 * 40;
  NetRun skipped = PlayPerfectLevel(true, frames);
  EngineState::Reset();
  NetRun solved = PlayPerfectLevel(false, frames);
  ASSERT_EQ(skipped.nodes.size(), static_cast<std::size_t>(frames));
  ASSERT_EQ(solved.nodes.size(), skipped.nodes.size());
  for (std::size_t i = 0; i < skipped.nodes.size(); ++i) ASSERT_EQ(skipped.nodes[i], solved.nodes[i]) << "frame " << i;
  // Between the shots the net rests; each ball through it then moves it.
  int rested = 0, woken = 0;
  for (std::size_t i = 1; i < skipped.nodes.size(); ++i) {
    if (skipped.resting[i]) ++rested;
    if (!skipped.resting[i - 1]) continue;
    float moved = 0.0f;
    for (std::size_t k = 0; k < skipped.nodes[i].size(); ++k)
      moved = std::max(moved, Vec3::Distance(skipped.nodes[i][k], skipped.nodes[i - 1][k]));
    if (moved > 0.01f) ++woken;
  }
  EXPECT_GT(rested, frames / 4);
  EXPECT_GE(woken, 10) << "a ball through a resting net moves it";
}
