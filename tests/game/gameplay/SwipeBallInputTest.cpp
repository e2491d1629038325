// Flick shots: a swipe on the shooter's screen through the real detector,
// the receiver and the shooter in the solo classic game.
#include "game/controllers/ShooterFixture.h"

#include <cmath>

#include "game/controllers/HoopGameManager.h"
#include "game/gameplay/SwipeBallInput.h"
#include "packages/tech/SwipeController.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"

using namespace shooting_test;

namespace {

TEST(SwipeBallInputFlick, LengthOfTheSwipeGivesTheFlick) {
  struct Case {
    float distance, height, flick;
  } cases[] = {{360, 960, 1.0f},  {576, 960, 1.6f}, {900, 960, 1.6f}, {288, 960, 0.8f},
               {-200, 960, 0.0f}, {0, 960, 0.0f},   {750, 2000, 1.0f}};
  for (const Case& c : cases)
    EXPECT_NEAR(SwipeBallInput::FlickOf(c.distance, c.height), c.flick, 1e-5f) << c.distance << " of " << c.height;
  LogCapture cap;
  EXPECT_EQ(SwipeBallInput::FlickOf(100, 0), 0.0f);
  EXPECT_TRUE(cap.Contains("no screen height"));
}

struct Flick {
  HoopGameManager* gm = nullptr;
  Text* hint = nullptr;
  Shooter s;
};

Flick MakeFlick(float minFlickSwipe = 0.0f) {
  FreshWorld();
  Screen::SetSize(540, 960);
  Flick f;
  f.gm = GameObject::Create("HoopGameManager")->AddComponent<HoopGameManager>();
  f.hint = GameObject::Create("Hint")->AddComponent<Text>();
  f.gm->perfectText = f.hint;
  f.s = MakeShooter();
  // The detector after the shooter, as in the classic scene: the shooter's
  // own release goes first and the flick's value then becomes the accuracy.
  auto* go = GameObject::Create("Swipe");
  go->AddComponent<SwipeBallInput>()->minFlickSwipe = minFlickSwipe;
  go->AddComponent<SwipeController>();
  return f;
}

// An upward swipe of `distance` pixels lasting `seconds`, in 10 ms frames.
void SwipeUp(float distance, float seconds) {
  const Vector2 from{270, 200};
  Input::Push({PointerEvent::Kind::Press, from});
  Engine::Tick(0.01f);
  const int n = static_cast<int>(std::lround(seconds / 0.01f));
  for (int i = 1; i <= n; ++i) {
    const Vector2 at{from.x, from.y + distance * static_cast<float>(i) / static_cast<float>(n)};
    Input::Push({i < n ? PointerEvent::Kind::Move : PointerEvent::Kind::Release, at});
    Engine::Tick(0.01f);
  }
}

TEST(SwipeBallInputShot, ThreeEighthsOfTheScreenIsAPerfectFlickAndTheMeterShowsFiveEighths) {
  Flick f = MakeFlick();
  Shooter& s = f.s;
  ASSERT_TRUE(RunUntil([&] { return HasBall(s); }, 2.0f));
  SwipeUp(960.0f * 3.0f / 8.0f, 0.2f);
  EXPECT_EQ(s.player->shots, 1);
  EXPECT_FLOAT_EQ(s.player->Accrucy(), 1.0f);
  RunFor(0.5f);
  EXPECT_GE(s.meter->GetValue(), 0.625f - 1e-4f);
  EXPECT_LE(s.meter->GetValue(), 0.625f + 2.0f / 60.0f + 1e-4f);  // up to one frame's step past it
  RunFor(2.5f);
  EXPECT_EQ(f.gm->score, 1) << "a perfect flick goes in";
}

TEST(SwipeBallInputShot, ASwipeOverFourTenthsOfASecondIsTooSlowAndExactlyFourTenthsIsAFlick) {
  Flick f = MakeFlick();
  Shooter& s = f.s;
  ASSERT_TRUE(RunUntil([&] { return HasBall(s); }, 2.0f));
  SwipeUp(600.0f, 0.41f);
  EXPECT_EQ(f.hint->text, "Too Slow");
  EXPECT_TRUE(f.hint->gameObject()->activeSelf());
  EXPECT_EQ(s.player->shots, 1);  // the release itself still shoots, with the meter's value
  EXPECT_LT(s.player->Accrucy(), 1.5f);
  ASSERT_TRUE(NextBall(s));
  f.hint->text = "";
  SwipeUp(600.0f, 0.4f);
  EXPECT_EQ(s.player->shots, 2);
  EXPECT_NEAR(s.player->Accrucy(), 1.6f, 1e-5f);
  EXPECT_NE(f.hint->text, "Too Slow");
}

TEST(SwipeBallInputShot, WithADeadZoneAStillHoldKeepsTheMetersValueAndAStrokeStillFlicks) {
  Flick f = MakeFlick(0.05f);
  Shooter& s = f.s;
  ASSERT_TRUE(RunUntil([&] { return HasBall(s); }, 2.0f));
  SwipeUp(30.0f, 0.45f);  // 3% of the height, slower than a swipe may be
  EXPECT_EQ(s.player->shots, 1);
  EXPECT_NE(f.hint->text, "Too Slow");
  EXPECT_FLOAT_EQ(s.player->Accrucy(), s.meter->GetValue()) << "the meter decides";
  ASSERT_TRUE(NextBall(s));
  SwipeUp(960.0f * 3.0f / 8.0f, 0.2f);
  EXPECT_EQ(s.player->shots, 2);
  EXPECT_FLOAT_EQ(s.player->Accrucy(), 1.0f);
}

}  // namespace
