// The shooter in the classic solo game: the real match manager, presses from
// the field and over widgets, the last shot of the game.
#include "game/controllers/ShooterFixture.h"

#include "game/controllers/HoopGameManager.h"
#include "game/controllers/TutorialManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace shooting_test;

namespace {
// Handles returned by MakeClassic. The pointers refer to objects in the world made there, so they
// hold only until the next FreshWorld.
struct Classic {
  HoopGameManager* gm = nullptr;
  Shooter s;
};

Classic MakeClassic() {
  FreshWorld();
  // The window size is fixed because the presses use window coordinates: with a height of 960, the
  // field point at y 300 lies in the lower half and y 800 in the upper.
  Screen::SetSize(540, 960);
  Classic c;
  c.gm = GameObject::Create("HoopGameManager")->AddComponent<HoopGameManager>();
  c.s = MakeShooter();
  // Overrides the fixture's 0.35 s, so the later comparison with jumpTimer cannot pass merely on
  // the value MakeShooter left behind.
  c.s.meter->updateTimer = 1.0f;  // the solo game sets it to the jump time
  return c;
}

// A widget over the top half of the window.
void TopPanel() {
  auto* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  auto* panel = GameObject::Create("Panel");
  panel->transform()->SetParent(canvas->transform(), false);
  auto* rt = panel->AddComponent<RectTransform>();
  // The anchors span y 0.5 to 1 of the canvas, and the zero sizeDelta adds nothing to that. In a
  // window 960 high the panel covers 480 to 960, which leaves kField at y 300 uncovered.
  rt->anchorMin = {0, 0.5f};
  rt->anchorMax = {1, 1};
  rt->sizeDelta = {0, 0};
  panel->AddComponent<Image>();
}
}  // namespace

TEST(PlayerControllerClassic, PerfectReleaseFromThePressToTheMake) {
  Classic c = MakeClassic();
  Shooter& s = c.s;
  ASSERT_TRUE(RunUntil([&] { return HasBall(s); }, 2.0f));
  EXPECT_FLOAT_EQ(s.meter->updateTimer, c.gm->jumpTimer);
  EXPECT_EQ(c.gm->player.get(), s.player);
  PerfectShot(s);
  EXPECT_FLOAT_EQ(s.player->Accrucy(), 1.0f);
  // The meter is full in the first frame whose count reaches jumpTimer, so the press time may run
  // over by up to one frame of 1/60 s. The extra 1e-4 absorbs rounding in the summed frame times.
  EXPECT_GE(s.player->PressTime(), c.gm->jumpTimer);
  EXPECT_LE(s.player->PressTime(), c.gm->jumpTimer + 1.0f / 60.0f + 1e-4f);
  ASSERT_TRUE(RunUntil([&] { return !HasBall(s); }, 1.5f));
  EXPECT_EQ(c.gm->BallState(0, true), -1) << "in flight";
  ASSERT_EQ(Vibrations::Recorded().size(), 1u);
  EXPECT_EQ(Vibrations::Recorded()[0].type, HapticTypes::Success);
  RunFor(2.0f);
  EXPECT_EQ(c.gm->score, 1) << "through the hoop from the first spot";
  EXPECT_EQ(c.gm->perfect, 1);
}

TEST(PlayerControllerClassic, ReleaseOverAWidgetLeavesTheShotPrepared) {
  Classic c = MakeClassic();
  Shooter& s = c.s;
  TopPanel();
  ASSERT_TRUE(RunUntil([&] { return HasBall(s); }, 2.0f));
  // Lets the pick-up clip finish first, since a press made while it plays prepares no shot.
  RunFor(0.3f);
  Press();
  Frame();
  ASSERT_EQ(s.player->ShootState(), 1);
  RunFor(0.1f);
  // Pushed by hand because Release() uses kField, which the panel does not cover. At y 800 the
  // release lands on the panel, so the shooter must not take it as the end of the press.
  Input::Push({PointerEvent::Kind::Release, {270, 800}});
  Frame();
  EXPECT_EQ(s.player->ShootState(), 1);
  EXPECT_TRUE(s.meter->counting()) << "the meter keeps counting";
  EXPECT_EQ(s.player->shots, 0);
  // Together with the 0.1 s above and the single frames, the count reaches about 0.63 s, beyond
  // the 0.5 s a shot may take. The coming press therefore tries to shoot and is refused, which
  // clears the state but keeps the ball.
  RunFor(0.5f);
  // The next press on the field shoots, and the count has run past 0.5 s.
  Press();
  Frame();
  EXPECT_EQ(s.player->shots, 0);
  EXPECT_EQ(s.player->ShootState(), 0);
  EXPECT_TRUE(HasBall(s));
}

TEST(PlayerControllerClassic, DoubleTapPreparesOnTheFirstPressAndShootsOnTheSecond) {
  Classic c = MakeClassic();
  Shooter& s = c.s;
  c.gm->controlType = ControlType::DoubleTap;
  ASSERT_TRUE(RunUntil([&] { return HasBall(s); }, 2.0f));
  RunFor(0.3f);
  Press();
  Frame();
  Release();
  Frame();
  EXPECT_EQ(s.player->ShootState(), 1) << "releases do nothing";
  // Keeps the time between the two presses near 0.23 s, well inside the 0.5 s limit, so the second
  // press counts as a shot.
  RunFor(0.2f);
  Press();
  Frame();
  EXPECT_EQ(s.player->ShootState(), 2);
  EXPECT_EQ(s.player->shots, 1);
}

TEST(PlayerControllerClassic, TheLastShotStartsNoMoveAndKeepsTheBallPose) {
  Classic c = MakeClassic();
  Shooter& s = c.s;
  ASSERT_TRUE(RunUntil([&] { return HasBall(s); }, 2.0f));
  RunFor(0.3f);
  // Skips straight to the last shot: 24 are marked as taken and PerfectShot makes the 25th. As a
  // multiple of five it would otherwise be due a move and a refill, which is what the checks below
  // rule out.
  s.player->shots = c.gm->maxShots - 1;
  const Vector3 spot = s.group->position();
  PerfectShot(s);
  EXPECT_EQ(s.player->shots, 25);
  ASSERT_TRUE(RunUntil([&] { return !HasBall(s); }, 1.5f));
  EXPECT_TRUE(s.ballCam->gameObject()->activeSelf()) << "the view still follows the last ball";
  // Longer than the 2 s for which the view follows a ball, so a move tied to the end of that view
  // would have happened by now.
  RunFor(2.5f);
  EXPECT_FALSE(s.ballCam->gameObject()->activeSelf());
  EXPECT_TRUE(s.playerCam->gameObject()->activeSelf());
  EXPECT_EQ(s.group->position(), spot) << "no move after the last shot";
  EXPECT_EQ(s.rack->PickIndex(), 1) << "no refill";
  EXPECT_TRUE(s.player->GetAnimator()->GetBool("hasBall")) << "kept as it was while the ball was held";
  EXPECT_FALSE(HasBall(s));
  EXPECT_TRUE(s.player->FinishAll());
}

TEST(PlayerControllerClassic, GuidedFirstShotWaitsForAFullMeter) {
  Classic c = MakeClassic();
  Shooter& s = c.s;
  ABTestController::test = "ImprovedTutorial";
  auto* tutorialGo = GameObject::Create("TutorialManager");
  auto* tutorial = tutorialGo->AddComponent<TutorialManager>();
  auto* prompt = GameObject::Create("Prompt");
  tutorial->_startTutorial = prompt;
  ASSERT_TRUE(RunUntil([&] { return HasBall(s); }, 2.0f));
  // Precondition for the guided shot: the player still counts as being on the first play. The end
  // of the test checks that it turns to 0.
  ASSERT_EQ(HoopGameManager::FirstPlay(), 1);
  EXPECT_TRUE(RunUntil([&] { return tutorial->StartTutorialShowing(); }, 2.5f)) << "the prompt after 2 s idle";
  EXPECT_TRUE(tutorial->HoldDown());

  // Let go too early: the attempt is abandoned and the prompt is back at once.
  Press();
  Frame();
  EXPECT_FALSE(tutorial->StartTutorialShowing());
  EXPECT_TRUE(s.player->IsShowingAdvancedTutorial());
  RunFor(0.1f);
  Release();
  Frame();
  EXPECT_EQ(s.player->ShootState(), 0);
  EXPECT_EQ(s.player->shots, 0);
  EXPECT_TRUE(tutorial->StartTutorialShowing());

  // Hold: at full the meter and the character freeze and the release prompt shows.
  RunFor(0.3f);
  Press();
  // This frame handles the queued press before the wait begins. RunUntil tests its condition
  // before it ticks, so without the frame it could return before the guided attempt had started.
  Frame();
  ASSERT_TRUE(RunUntil([&] { return !s.player->IsShowingAdvancedTutorial(); }, 1.0f));
  EXPECT_FALSE(tutorial->HoldDown()) << "release prompt";
  EXPECT_FALSE(s.meter->counting());
  EXPECT_EQ(s.player->GetAnimator()->speed(), 0.0f);
  RunFor(0.1f);  // the stopped count keeps the full meter and its press time
  EXPECT_FLOAT_EQ(s.meter->GetValue(), 1.0f);
  Release();
  Frame();
  EXPECT_EQ(s.player->shots, 1);
  EXPECT_FLOAT_EQ(s.player->Accrucy(), 1.0f);
  EXPECT_EQ(s.player->GetAnimator()->speed(), 1.0f);
  EXPECT_EQ(HoopGameManager::FirstPlay(), 0) << "the first counted shot ends the first play";
  // The default of 1 makes a missing key fail, so this passes only if 0 was really written to the
  // preferences.
  EXPECT_EQ(PlayerPrefs::GetInt("firstPlay", 1), 0);
}
