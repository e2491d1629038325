/*
 * Steps tweens through fixed frames and compares the animated values with ones that can be worked
 * out by hand. A call on Tweens returns a handle that sets ease, delay and callback or kills the
 * tween; each tick then moves it on and writes the value to a transform or through a setter. A
 * tween can end by running out, by a kill, with its target or with the scene, and only running out
 * or a completing kill calls OnComplete. The last test takes the easing curves alone, without any
 * tween.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/CoreFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"

namespace {
// The frame counts in the tests follow from this: 0.25 s is 16 frames, 0.5 s is 32 and 1 s is 64.
constexpr float kDt = 1.0f / 64.0f;  // exact in binary: frame sums land on the durations

class TweenTest : public CoreTest {
 protected:
  Transform* Make(const Vector3& pos = {1, 2, 3}) {
    auto* go = GameObject::Create("t");
    go->transform()->set_position(pos);
    return go->transform();
  }
  static void Run(int frames) { Frames(frames, kDt); }
};
}  // namespace

TEST_F(TweenTest, AxisMovesReachTheTargetWithOutQuadAndLeaveOtherAxes) {
  struct Case {
    const char* name;
    TweenHandle (*start)(Transform*, float, float);
    int axis;
    bool local;
  };
  const Case cases[] = {
      {"MoveX", Tweens::MoveX, 0, false},          {"MoveY", Tweens::MoveY, 1, false},
      {"MoveZ", Tweens::MoveZ, 2, false},          {"LocalMoveX", Tweens::LocalMoveX, 0, true},
      {"LocalMoveY", Tweens::LocalMoveY, 1, true}, {"LocalMoveZ", Tweens::LocalMoveZ, 2, true},
      {"ScaleX", Tweens::ScaleX, 0, true},         {"ScaleY", Tweens::ScaleY, 1, true},
      {"ScaleZ", Tweens::ScaleZ, 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Under a moved, scaled parent world and local values differ.
    auto* parent = Make({10, 20, 30});
    parent->set_localScale({2, 2, 2});
    auto* t = Make();
    t->SetParent(parent, true);
    // Scale has a getter of its own, so these cases are told apart by name. rfind with position 0
    // matches only at the start of the text.
    bool scale = std::string(c.name).rfind("Scale", 0) == 0;
    auto read = [&] { return scale ? t->localScale() : c.local ? t->localPosition() : t->position(); };
    const Vector3 start = read();
    c.start(t, 9.0f, 0.5f);
    Run(16);  // half way: out-quad has covered 3/4
    // Going from 1 to 9, for example, the value here would be 1 + 8 * 0.75 = 7. No ease is set, so
    // this also pins OutQuad as the default.
    EXPECT_NEAR(read()[c.axis], start[c.axis] + (9.0f - start[c.axis]) * 0.75f, 1e-4f);
    Run(16);
    Vector3 end = read();
    EXPECT_EQ(end[c.axis], 9.0f);
    for (int k = 0; k < 3; ++k) {
      if (k == c.axis) continue;
      // The target must be hit exactly, but the other axes get a tolerance, since world values
      // pass through the parent's transform and may round.
      EXPECT_NEAR(end[k], start[k], 1e-4f) << "axis " << k;
    }
    EXPECT_EQ(TweenManager::activeCount(), 0);
  }
}

TEST_F(TweenTest, TwoAxesAtOnceAndWholeVectorTweens) {
  auto* t = Make({0, 0, 0});
  Tweens::MoveX(t, 4.0f, 0.25f);
  // Both tweens work on one position. MoveX is done after 16 frames and MoveY runs 16 more, so
  // each may write only its own axis.
  Tweens::MoveY(t, -2.0f, 0.5f).SetEase(Ease::Linear);
  Run(32);
  EXPECT_EQ(t->position(), Vector3(4, -2, 0));

  Tweens::Scale(t, 3.0f, 0.25f);
  Tweens::LocalMove(t, {1, 1, 1}, 0.25f);
  Run(16);
  EXPECT_EQ(t->localScale(), Vector3(3, 3, 3));
  EXPECT_EQ(t->localPosition(), Vector3(1, 1, 1));
}

TEST_F(TweenTest, OnCompleteRunsOnceOnTheLastFrame) {
  auto* t = Make();
  int calls = 0;
  float seenAtCall = 0;
  Tweens::MoveX(t, 5.0f, 0.25f).OnComplete([&] {
    ++calls;
    seenAtCall = t->position().x;
  });
  Run(15);
  EXPECT_EQ(calls, 0);
  Run(1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seenAtCall, 5.0f) << "the end value is in place when the callback runs";
  Run(10);
  EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, DelayStartsFromTheValueAtTheEndOfTheDelay) {
  auto* t = Make({0, 0, 0});
  Tweens::MoveX(t, 10.0f, 0.5f).SetEase(Ease::Linear).SetDelay(0.25f);
  Run(8);
  EXPECT_EQ(t->position().x, 0.0f);
  t->set_position({6, 0, 0});  // moved by someone else while waiting
  // The first 8 frames use up the rest of the delay and the next 16 are half of the move: 6 + (10
  // - 6) * 0.5 = 8. A start value taken at creation would give 5.
  Run(8 + 16);
  EXPECT_NEAR(t->position().x, 8.0f, 1e-4f);
  Run(16);
  EXPECT_EQ(t->position().x, 10.0f);
}

TEST_F(TweenTest, GameTimeScaleFreezesUnlessIgnored) {
  auto* a = Make({0, 0, 0});
  auto* b = Make({0, 0, 0});
  Tweens::MoveX(a, 1.0f, 0.25f);
  Tweens::MoveX(b, 1.0f, 0.25f).SetIgnoreTimeScale();
  Run(4);
  float frozen = a->position().x;
  Time::set_timeScale(0.0f);
  // With the 4 frames before, b has had 24 and needs only 16, so it finishes while a stands still.
  // a has 12 left for when time runs again.
  Run(20);
  EXPECT_EQ(a->position().x, frozen);
  EXPECT_EQ(b->position().x, 1.0f);
  Time::set_timeScale(1.0f);
  Run(12);
  EXPECT_EQ(a->position().x, 1.0f);
}

TEST_F(TweenTest, DestroyedTargetStopsSilently) {
  auto* t = Make();
  bool completed = false;
  auto h = Tweens::ScaleY(t, 4.0f, 0.5f).OnComplete([&] { completed = true; });
  Run(4);
  Object::Destroy(t->gameObject());
  Run(40);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(h.IsActive());
  EXPECT_EQ(TweenManager::activeCount(), 0);
  h.Kill(true);  // a handle to a finished tween is harmless
  EXPECT_FALSE(completed);
}

TEST_F(TweenTest, KillWithAndWithoutCompleting) {
  auto* t = Make({0, 0, 0});
  int completed = 0;
  auto h = Tweens::MoveZ(t, 8.0f, 1.0f).OnComplete([&] { ++completed; });
  Run(8);
  float mid = t->position().z;
  // Without the argument, a kill leaves the value where it is and does not run the callback.
  h.Kill();
  Run(80);
  EXPECT_EQ(t->position().z, mid);
  EXPECT_EQ(completed, 0);

  Tweens::MoveZ(t, 8.0f, 1.0f).OnComplete([&] { ++completed; });
  Tweens::ScaleX(t, 2.0f, 1.0f).SetDelay(0.5f).OnComplete([&] { ++completed; });
  auto* other = Make();
  Tweens::MoveZ(other, 8.0f, 1.0f);
  Run(2);
  // Returns the number of tweens ended on this target. ScaleX is still waiting, 2 frames into a
  // delay of 32, yet it too jumps to its end value and runs its callback.
  EXPECT_EQ(Tweens::Kill(t, /*complete=*/true), 2);
  EXPECT_EQ(completed, 2);
  EXPECT_EQ(t->position().z, 8.0f);
  EXPECT_EQ(t->localScale().x, 2.0f);
  EXPECT_EQ(TweenManager::activeCount(), 1) << "other targets keep going";
}

TEST_F(TweenTest, CallbackCanChainTheNextTween) {
  auto* t = Make({0, 0, 0});
  Tweens::MoveY(t, 1.0f, 0.25f).OnComplete([t] { Tweens::MoveY(t, 0.0f, 0.25f); });
  Run(16);
  EXPECT_EQ(t->position().y, 1.0f);
  EXPECT_EQ(TweenManager::activeCount(), 1);
  // The chained tween makes its first move in the frame after the callback, so y was still exactly
  // 1 above. This frame and the next 15 make up its 16.
  Run(1);
  EXPECT_LT(t->position().y, 1.0f);
  Run(15);
  EXPECT_EQ(t->position().y, 0.0f);
}

TEST_F(TweenTest, PunchScaleSwingsAroundTheStartAndEndsOnIt) {
  struct Case {
    int vibrato;
    float elasticity;
  };
  for (Case c : {Case{1, 1.0f}, Case{10, 1.0f}, Case{5, 0.0f}, Case{3, 0.5f}}) {
    SCOPED_TRACE(::testing::Message() << "vibrato " << c.vibrato << " elasticity " << c.elasticity);
    auto* t = Make();
    // The y scale differs from x, so the final comparison also shows that each axis returns to its
    // own start.
    t->set_localScale({1.0f, 1.2f, 1.0f});
    Tweens::PunchScale(t, {0.5f, 0.5f, 0.0f}, 1.0f, c.vibrato, c.elasticity).SetEase(Ease::Linear);
    float maxOver = 0, maxUnder = 0;
    int crossings = 0;
    float prev = 0;
    for (int i = 0; i < 64 * 4; ++i) {
      // Steps of a quarter frame sample the fast swings finely enough: with vibrato 10 there are
      // 20 half swings in 256 steps, about 13 steps each.
      Engine::Tick(kDt / 4);
      float off = t->localScale().x - 1.0f;
      EXPECT_EQ(t->localScale().z, 1.0f);
      maxOver = std::max(maxOver, off);
      maxUnder = std::min(maxUnder, off);
      // Counts a change of sign against the last value clearly off the start. Samples within 1e-6
      // leave prev alone, so landing on the start neither hides a crossing nor counts one twice.
      if ((prev > 1e-6f && off < -1e-6f) || (prev < -1e-6f && off > 1e-6f)) ++crossings;
      if (std::fabs(off) > 1e-6f) prev = off;
    }
    EXPECT_EQ(t->localScale(), Vector3(1.0f, 1.2f, 1.0f)) << "back exactly on the start";
    EXPECT_GT(maxOver, 0.25f);
    EXPECT_LE(maxOver, 0.5f);
    if (c.elasticity == 0.0f) {
      EXPECT_GE(maxUnder, 0.0f) << "no elasticity: never swings below the start";
    } else {
      EXPECT_LT(maxUnder, -0.02f * c.elasticity);
      // Elasticity scales the swing below the start: a punch of 0.5 with elasticity 0.5 may go
      // down to -0.25 at most.
      EXPECT_GE(maxUnder, -0.5f * c.elasticity);
      // Each vibrato is one swing up and one down, with crossings only between swings: 1 gives 1
      // and 10 gives 19. The final return to the start does not count.
      EXPECT_EQ(crossings, 2 * c.vibrato - 1);
    }
  }
}

TEST_F(TweenTest, FloatTweensForWidgetValues) {
  float fill = 0.2f;
  auto* owner = Make();
  Tweens::To([&] { return fill; }, [&](float v) { fill = v; }, 1.0f, 0.5f, owner).SetEase(Ease::Linear);
  Run(16);
  // Halfway on a linear ease: 0.2 + 0.8 * 0.5 = 0.6.
  EXPECT_NEAR(fill, 0.6f, 1e-5f);
  Run(16);
  EXPECT_EQ(fill, 1.0f);

  std::vector<float> alphas;
  Tweens::FromTo(1.0f, 0.0f, 0.0f, [&](float a) { alphas.push_back(a); });
  Run(1);
  // The setter runs exactly once, with the end value; the start value 1 is never handed out.
  EXPECT_EQ(alphas, std::vector<float>{0.0f}) << "zero duration jumps to the end at once";

  // Tied to an object: stops with it, before the setter can touch freed data.
  Tweens::To([&] { return fill; }, [&](float v) { fill = v; }, 0.0f, 0.5f, owner);
  Object::Destroy(owner->gameObject());
  Run(1);  // destruction happens at the end of the frame
  float atDestroy = fill;
  Run(40);
  EXPECT_EQ(fill, atDestroy);
  // Still near 1, which shows that the tween was stopped early and not carried on to its end at 0.
  EXPECT_GT(fill, 0.5f);

  bool waited = false;
  Tweens::Delay(0.25f).OnComplete([&] { waited = true; });
  Run(15);
  EXPECT_FALSE(waited);
  Run(1);
  EXPECT_TRUE(waited);
}

TEST_F(TweenTest, SceneChangeEndsEveryTween) {
  float value = 0;
  bool completed = false;
  // No owner is given, so only the scene change can stop this tween.
  Tweens::FromTo(0.0f, 1.0f, 1.0f, [&](float v) { value = v; }).OnComplete([&] { completed = true; });
  // Registers the scene only if the name is new, so the test can run again in the same process.
  if (!SceneManager::HasScene("TweenTestScene")) SceneManager::RegisterScene("TweenTestScene", [](Scene&) {});
  Run(4);
  SceneManager::LoadScene("TweenTestScene");
  Run(1);
  float at = value;
  Run(80);
  EXPECT_EQ(value, at);
  EXPECT_FALSE(completed);
  EXPECT_EQ(TweenManager::activeCount(), 0);
}

TEST_F(TweenTest, NullTargetsAreLoggedNotCrashed) {
  LogCapture cap;
  // A refused tween still returns a handle, and chaining on it must do no harm.
  auto h = Tweens::MoveX(nullptr, 1.0f, 1.0f).OnComplete([] {}).SetEase(Ease::OutBack);
  EXPECT_FALSE(h.IsActive());
  EXPECT_FALSE(Tweens::PunchScale(nullptr, {1, 1, 1}, 1.0f).IsActive());
  EXPECT_FALSE(Tweens::To(
                   nullptr, [](float) {}, 1.0f, 1.0f)
                   .IsActive());
  EXPECT_EQ(cap.Count("Tweens:"), 3);
  Run(1);
}

TEST(Easing, EndsAreExactAndKnownMidpoints) {
  const Ease all[] = {Ease::Linear,     Ease::InQuad,   Ease::OutQuad,   Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
                      Ease::InOutCubic, Ease::InSine,   Ease::OutSine,   Ease::InOutSine, Ease::InBack,  Ease::OutBack,
                      Ease::InOutBack,  Ease::InBounce, Ease::OutBounce, Ease::OutElastic};
  for (Ease e : all) {
    SCOPED_TRACE(static_cast<int>(e));
    EXPECT_EQ(Easing::Evaluate(e, 0.0f), 0.0f);
    EXPECT_EQ(Easing::Evaluate(e, 1.0f), 1.0f);
    // Continuous up to the ends (no jump on the last frame).
    EXPECT_NEAR(Easing::Evaluate(e, 0.999f), 1.0f, 0.02f);
    EXPECT_NEAR(Easing::Evaluate(e, 0.001f), 0.0f, 0.02f);
  }
  EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::OutQuad, 0.5f), 0.75f);
  EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::InQuad, 0.5f), 0.25f);
  // The first half is 2 * t * t, so 0.25 gives 0.125; the second mirrors it, so 0.75 gives 1 -
  // 0.125 = 0.875.
  EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::InOutQuad, 0.25f), 0.125f);
  EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::InOutQuad, 0.75f), 0.875f);
  EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.7f), 1.0f) << "overshoots";
  for (float t = 0; t <= 1.0f; t += 0.01f) {
    // Unlike OutBack, the bounce must stay between 0 and 1 all the way.
    EXPECT_GE(Easing::Evaluate(Ease::OutBounce, t), 0.0f);
    EXPECT_LE(Easing::Evaluate(Ease::OutBounce, t), 1.0f);
  }
}
