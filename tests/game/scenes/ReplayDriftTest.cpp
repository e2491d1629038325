#include <gtest/gtest.h>

#include "ClassicSceneFixture.h"
#include "platform/core/Application.h"
#include "platform/core/Random.h"
#include "platform/replay/ReplayHooks.h"
#include "platform/replay/ReplayPlayer.h"
#include "platform/replay/ReplayRecorder.h"
#include "platform/replay/StateChecksum.h"

namespace {
class ReplayDriftTest : public ClassicSceneTest {
 protected:
  void Start() {
    GameConfig::Get().autoplay = GameConfig::Autoplay::Skill;
    GameConfig::Get().skill = 0.9f;
    Random::InitState(21);
  }
  void Restart() {
    TearDown();
    SetUp();
    Start();
  }
  // Plays `player` to its end; the number of frames run.
  static int Play(ReplayPlayer& player) {
    int frames = 0;
    while (auto dt = player.BeforeFrame()) {
      Engine::Tick(*dt);
      ++frames;
    }
    return frames;
  }
};
}  // namespace

// A classic game recorded until a few seconds after its first make, replayed
// as it was, then replayed with a make worth one point more: the replay stops
// at the first checked frame after that make.
TEST_F(ReplayDriftTest, AChangedRuleStopsTheReplayAtTheFirstFrameThatDiffers) {
  Start();
  ReplayRecorder recorder;
  Recording start;
  start.checksumSeconds = 0.5f;
  recorder.Start(start);
  Load();
  HoopGameManager* m = HoopGameManager::Instance();
  ASSERT_TRUE(m);
  ASSERT_TRUE(RunUntil([&] { return m->score > 0; }, 120.0f));
  const int makeFrame = Time::frameCount();
  Frames(120);
  std::string error;
  auto parsed = Recording::Parse(recorder.Finish("frames"), error);
  ASSERT_TRUE(parsed) << error;
  const Recording rec = *parsed;
  ASSERT_EQ(rec.frameCount(), Time::frameCount());

  // The first frame checked at or after the make.
  std::int64_t firstChecked = -1;
  for (const auto& f : rec.frames)
    if (f.checksum && f.index >= makeFrame) {
      firstChecked = f.index;
      break;
    }
  ASSERT_GT(firstChecked, 0);

  Restart();
  {
    ReplayPlayer player;
    player.Start(rec);
    Load();
    EXPECT_EQ(Play(player), rec.frameCount());
    EXPECT_TRUE(player.Finish()) << player.driftMessage();
  }

  Restart();
  ReplayPlayer player;
  player.Start(rec);
  Load();
  m = HoopGameManager::Instance();
  ASSERT_TRUE(m);
  // The changed rule: a make is worth one more point.
  bool changed = false;
  auto hook = Engine::AddHook(Engine::Stage::FixedStep, [&] {
    if (HoopGameManager* hm = HoopGameManager::Instance(); hm && !changed && hm->score > 0) {
      changed = true;
      hm->AddScore(0, true);
    }
  });
  Play(player);
  Engine::RemoveHook(hook);
  EXPECT_TRUE(changed);
  EXPECT_FALSE(player.Finish());
  EXPECT_EQ(player.driftFrame(), firstChecked);
  EXPECT_NE(
      player.driftMessage().find("Replay drifted at frame " + std::to_string(firstChecked) + ": the state checksum"),
      std::string::npos)
      << player.driftMessage();
}

// Focus changes and scrolls handed over between frames come back before the
// same frames; the window's own ones are kept out of a replay.
TEST_F(ReplayDriftTest, FocusChangesComeBackBeforeTheirFrames) {
  std::vector<std::pair<int, bool>> seen;
  struct Subscription {
    Event<bool>::Token token;
    ~Subscription() { Application::focusChanged.Unsubscribe(token); }
  } subscription{Application::focusChanged.Subscribe([&](bool f) { seen.emplace_back(Time::frameCount() + 1, f); })};
  Start();
  ReplayRecorder recorder;
  recorder.Start(Recording{});
  Load();
  Frames(9);
  ReplayHooks::Focus(false);  // before frame 10
  Frames(10);
  ReplayHooks::Scroll(-60.0f);
  ReplayHooks::Focus(true);  // before frame 20
  Frames(10);
  std::string error;
  auto rec = Recording::Parse(recorder.Finish("closed"), error);
  ASSERT_TRUE(rec) << error;
  const auto recorded = seen;
  ASSERT_EQ(recorded, (std::vector<std::pair<int, bool>>{{10, false}, {20, true}}));

  Restart();
  seen.clear();
  ReplayPlayer player;
  player.Start(*rec);
  Load();
  int frames = 0;
  while (auto dt = player.BeforeFrame()) {
    if (frames == 5) ReplayHooks::Focus(false);  // the viewer's window: ignored
    Engine::Tick(*dt);
    ++frames;
  }
  EXPECT_TRUE(player.Finish()) << player.driftMessage();
  EXPECT_EQ(frames, 29);
  EXPECT_EQ(seen, recorded);
}
