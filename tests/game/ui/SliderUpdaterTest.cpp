// The power meter's fill law, its reset, and its full-meter pulse.
#include <gtest/gtest.h>

#include "game/gameplay/ShootingFixture.h"

#include "game/controllers/HoopGameManager.h"

using namespace shooting_test;

namespace {
// Sets the fill time and the exponent before the first tick, which runs Start. Counting has not
// begun, so this tick adds nothing to the press time.
SliderUpdater* MakeMeter(float updateTimer, float a) {
  auto* go = GameObject::Create("PowerMeter");
  go->AddComponent<Slider>();
  auto* meter = go->AddComponent<SliderUpdater>();
  meter->updateTimer = updateTimer;
  meter->a = a;
  Engine::Tick(1.0f / 64.0f);  // Start: finds the slider
  return meter;
}

int Pulses(HapticTypes type) {
  int n = 0;
  // The comparison adds 1 for a match and 0 otherwise.
  for (const auto& r : Vibrations::Recorded()) n += r.type == type;
  return n;
}
}  // namespace

// The meter shows (timer / updateTimer) to the power of a, with the timer running up to
// updateTimer and back to 0.
TEST(SliderUpdaterLaw, FullExactlyWhenTheTimerPassesUpdateTimerThenFallsAndRises) {
  FreshWorld();
  // 0.35 s in 1/60 s frames: the timer overshoots the turning point.
  SliderUpdater* meter = MakeMeter(0.35f, 3.0f);
  meter->StartCount();
  const float dt = 1.0f / 60.0f;
  float previous = 0.0f;
  int frames = 0;
  // The limit of 100 frames ends the loop if the meter never fills.
  while (meter->GetValue() < 1.0f && frames < 100) {
    previous = meter->GetValue();
    Engine::Tick(dt);
    ++frames;
  }
  // 21 frames of 1/60 s make 0.35 s, so float rounding decides whether frame 21 or 22 is the first
  // to pass it.
  EXPECT_NEAR(frames, 21, 1) << "full in the frame the timer passes 0.35 s";
  EXPECT_LT(previous, 1.0f);
  EXPECT_EQ(meter->GetValue(), 1.0f);
  // Then it falls back along the curve to empty, and rises again.
  Engine::Tick(dt);
  EXPECT_LT(meter->GetValue(), 1.0f);
  // With the tick above this makes frames - 1 on the way down, which leaves the meter about one
  // frame from empty.
  for (int i = 0; i < frames - 2; ++i) Engine::Tick(dt);
  EXPECT_LT(meter->GetValue(), 0.01f);
  const float low = meter->GetValue();
  for (int i = 0; i < 5; ++i) Engine::Tick(dt);
  EXPECT_GT(meter->GetValue(), low);
  // All ticks together: frames up, 1 + (frames - 2) down and 5 more, which is 2 * frames + 4.
  // Press time counts on through the turns.
  EXPECT_NEAR(meter->GetPressTime(), static_cast<float>(2 * frames + 4) * dt, 1e-4f);
}

TEST(SliderUpdaterLaw, CurveShapeByExponent) {
  struct Case {
    float a, halfWay;
  };
  for (Case k : {Case{3.0f, 0.125f}, Case{1.0f, 0.5f}, Case{2.0f, 0.25f}}) {
    FreshWorld();
    SliderUpdater* meter = MakeMeter(1.0f, k.a);
    meter->StartCount();
    // 1/64 s is exact in binary, so 32 frames add up to exactly 0.5 s. At half time the exponent
    // shows directly: 0.5 cubed is 0.125.
    RunFor(0.5f, 1.0f / 64.0f);
    EXPECT_FLOAT_EQ(meter->GetValue(), k.halfWay) << "a = " << k.a;
    RunFor(0.5f, 1.0f / 64.0f);
    EXPECT_FLOAT_EQ(meter->GetValue(), 1.0f) << "a = " << k.a;
    RunFor(1.0f, 1.0f / 64.0f);
    EXPECT_FLOAT_EQ(meter->GetValue(), 0.0f) << "empty after 2 × updateTimer, a = " << k.a;
  }
}

TEST(SliderUpdaterLaw, StopFreezesAndStartCountRestartsFromEmpty) {
  FreshWorld();
  SliderUpdater* meter = MakeMeter(1.0f, 1.0f);
  meter->StartCount();
  RunFor(1.25f, 1.0f / 64.0f);  // past full, on the way down
  meter->StopCount();
  const float value = meter->GetValue();
  // 1.25 s is 0.25 s past full, and with exponent 1 the fall is linear: 1 - 0.25.
  EXPECT_FLOAT_EQ(value, 0.75f);
  RunFor(2.0f, 1.0f / 64.0f);
  EXPECT_FLOAT_EQ(meter->GetValue(), value) << "frozen after the stop";
  EXPECT_FLOAT_EQ(meter->GetPressTime(), 1.25f) << "press time up to the stop, however late it is read";

  meter->ForceSlider(0.4f);
  EXPECT_FLOAT_EQ(meter->GetValue(), 0.4f) << "idle: a forced value stays";
  meter->ForceSlider(7.0f);
  EXPECT_FLOAT_EQ(meter->GetValue(), 1.0f) << "clamped";

  meter->StartCount();
  EXPECT_FLOAT_EQ(meter->GetValue(), 0.0f);
  EXPECT_FLOAT_EQ(meter->GetPressTime(), 0.0f);
  RunFor(0.25f, 1.0f / 64.0f);
  EXPECT_FLOAT_EQ(meter->GetValue(), 0.25f) << "rising again: the direction was reset";
  meter->ForceSlider(0.9f);
  Engine::Tick(1.0f / 64.0f);
  // The timer, not the slider, holds the state: 0.25 s plus one frame of 1/64 s gives 0.265625,
  // whatever was forced.
  EXPECT_FLOAT_EQ(meter->GetValue(), 0.265625f) << "counting: the next frame overwrites a forced value";
}

TEST(SliderUpdaterPulse, OncePerCountAndNoneWithHapticsOff) {
  FreshWorld();
  ABTestController::test = "HapticsRewardsWording";
  SliderUpdater* meter = MakeMeter(0.5f, 2.0f);
  meter->StartCount();
  // With a fill time of 0.5 s the meter is full at 0.5, 1.5 and 2.5 s.
  RunFor(2.6f, 1.0f / 64.0f);  // full three times
  EXPECT_EQ(Pulses(HapticTypes::LightImpact), 1);
  meter->StartCount();
  RunFor(0.6f, 1.0f / 64.0f);
  EXPECT_EQ(Pulses(HapticTypes::LightImpact), 2) << "a new count gives a new pulse";

  PlayerPrefs::SetInt("HapticActive", 0);
  meter->StartCount();
  RunFor(0.6f, 1.0f / 64.0f);
  // Reaching full uses up the count's one pulse even with haptics off, so the second full at 1.5 s
  // stays silent after they return.
  EXPECT_TRUE(meter->vibrated());
  PlayerPrefs::SetInt("HapticActive", 1);
  RunFor(1.0f, 1.0f / 64.0f);
  EXPECT_EQ(Pulses(HapticTypes::LightImpact), 2) << "haptics back on mid-count: still no pulse";

  ABTestController::test.reset();
  meter->StartCount();
  RunFor(0.6f, 1.0f / 64.0f);
  EXPECT_EQ(Pulses(HapticTypes::LightImpact), 2) << "no pulse without the flag";
}

// Counts 1 to 3 swap the hints and count 4 leaves them alone. After the wait the press hint
// returns for counts 1 and 2; after the third both stay hidden.
TEST(SliderUpdaterHints, FirstPlaySwapsThePressAndReleaseHintsForThreeCounts) {
  FreshWorld();
  auto* gm = GameObject::Create("HoopGameManager")->AddComponent<HoopGameManager>();
  auto* press = GameObject::Create("tutorialPress");
  auto* release = GameObject::Create("tutorialRelease");
  gm->tutorialPress = press;
  gm->tutorialRelease = release;
  SliderUpdater* meter = MakeMeter(0.35f, 3.0f);
  HoopGameManager::firstPlay = 1;
  for (int count = 1; count <= 4; ++count) {
    // Both hints go back to a known state, so each count is judged by itself.
    press->SetActive(true);
    release->SetActive(false);
    meter->StartCount();
    const bool swapped = count <= 3;
    EXPECT_EQ(press->activeSelf(), !swapped) << "count " << count;
    EXPECT_EQ(release->activeSelf(), swapped) << "count " << count;
    RunFor(3.1f);
    EXPECT_FALSE(release->activeSelf()) << "count " << count;
    EXPECT_EQ(press->activeSelf(), count < 3 || !swapped) << "the press hint comes back while counts remain";
  }
  // The fourth StartCount must not raise the counter.
  EXPECT_EQ(SliderUpdater::TutorialCount(), 3);
}
