#include "ClassicSceneFixture.h"
#include "game/controllers/TutorialManager.h"
#include "game/ui/TutorialPrompt.h"
#include "packages/tech/PopUpSettings.h"
#include "packages/tech/SettingsButton.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIWalker.h"

namespace {
Vector2 Field() { return {0.5f * Screen::width(), 0.62f * Screen::height()}; }
void Push(PointerEvent::Kind kind, Vector2 at) { Input::Push({kind, at}); }

Vector2 CentreOf(GameObject* widget) {
  Rect r;
  EXPECT_TRUE(UIWalker::ScreenRect(widget, r));
  return r.center();
}
}  // namespace

// A quick click on the settings pop-up's close button, its press and its
// release in one frame, closes the pop-up and nothing more: the meter stays
// idle and the next real shot counts.
TEST_F(ClassicSceneTest, OneFrameTapOnAClosingPanelIsOnlyATap) {
  PlayerPrefs::SetInt("firstPlay", 0);  // the main menu, with its settings gear
  Load();
  PlayerController* pc = PlayerController::Instance();
  SliderUpdater* meter = SliderUpdater::Instance();
  ASSERT_TRUE(RunUntil([&] { return pc->ball.get() != nullptr; }, 3.0f));
  GameObject* gear = GameObject::Find("SettingsButton");
  ASSERT_NE(gear, nullptr);
  Push(PointerEvent::Kind::Move, CentreOf(gear));
  Push(PointerEvent::Kind::Press, CentreOf(gear));
  Frames(1);
  Push(PointerEvent::Kind::Release, CentreOf(gear));
  Frames(60);
  CloseSettingsButton* closer = nullptr;
  for (GameObject* root : SceneManager::GetActiveScene()->GetRootGameObjects())
    for (CloseSettingsButton* c : root->GetComponentsInChildren<CloseSettingsButton>())
      if (c->gameObject()->activeInHierarchy()) closer = c;
  ASSERT_NE(closer, nullptr) << "the pop-up is open";
  ASSERT_EQ(pc->ShootState(), 0);
  const Vector2 at = CentreOf(closer->gameObject());
  Push(PointerEvent::Kind::Move, at);
  Push(PointerEvent::Kind::Press, at);
  Push(PointerEvent::Kind::Release, at);
  Frames(1);
  EXPECT_EQ(pc->ShootState(), 0);
  EXPECT_EQ(pc->shots, 0) << "the tap belongs to the button, not the field";
  EXPECT_NE(pc->ball.get(), nullptr);
  EXPECT_FALSE(meter->counting()) << "no finger is down: the meter must not run";
  Frames(60);
  EXPECT_FALSE(meter->counting());
  PopUpSettings* popUp = closer->GetComponentInParent<PopUpSettings>();
  ASSERT_NE(popUp, nullptr);
  EXPECT_FALSE(popUp->visible()) << "the tap closed the pop-up";

  // The next real shot: hold for the meter's rise, release.
  Push(PointerEvent::Kind::Move, Field());
  Push(PointerEvent::Kind::Press, Field());
  Frames(1);
  ASSERT_TRUE(meter->counting());
  ASSERT_TRUE(RunUntil([&] { return meter->GetValue() >= 1.0f; }, 1.0f));
  Push(PointerEvent::Kind::Release, Field());
  Frames(1);
  EXPECT_EQ(pc->shots, 1) << "the shot after the tap counts";
  EXPECT_FLOAT_EQ(pc->Accrucy(), 1.0f);
}

// On the field, a press and release in one frame is a press followed by its
// release: a (very short) shot, and the meter is left idle.
TEST_F(ClassicSceneTest, OneFrameTapOnTheFieldLeavesNoRunningMeter) {
  Load();
  PlayerController* pc = PlayerController::Instance();
  SliderUpdater* meter = SliderUpdater::Instance();
  ASSERT_TRUE(RunUntil([&] { return pc->ball.get() != nullptr; }, 3.0f));
  Frames(30);  // past the pick-up clip
  Push(PointerEvent::Kind::Move, Field());
  Push(PointerEvent::Kind::Press, Field());
  Push(PointerEvent::Kind::Release, Field());
  Frames(1);
  EXPECT_FALSE(meter->counting());
  EXPECT_NE(pc->ShootState(), 1) << "not left preparing with no finger down";
}

// The guided first shot, frame by frame: the prompt shows from the first
// frame, a press hides it, the full meter turns it into its release step, and
// a release in the frame after the meter first reads full is the guided shot.
TEST_F(ClassicSceneTest, GuidedFirstShotPromptStepsAndReleaseAtFull) {
  ABTestController::test = "ImprovedTutorial";
  Load();
  Frames(1);
  TutorialManager* tutorial = TutorialManager::Instance();
  ASSERT_NE(tutorial, nullptr);
  TutorialPrompt* look = tutorial->_startTutorial->GetComponent<TutorialPrompt>();
  ASSERT_NE(look, nullptr);
  EXPECT_NE(tutorial->_anim.get(), nullptr) << "the prompt's animator is set";
  GameObject* holdStep = look->holdStep.get();
  GameObject* releaseStep = look->releaseStep.get();
  PlayerController* pc = PlayerController::Instance();
  SliderUpdater* meter = SliderUpdater::Instance();
  for (int frame = 0; frame < 90 && !pc->ball; ++frame) {
    ASSERT_TRUE(tutorial->StartTutorialShowing()) << "hidden at frame " << frame;
    EXPECT_TRUE(holdStep->activeInHierarchy());
    EXPECT_FALSE(releaseStep->activeInHierarchy());
    Frames(1);
  }
  ASSERT_NE(pc->ball.get(), nullptr);
  Frames(30);
  ASSERT_TRUE(tutorial->StartTutorialShowing());

  Push(PointerEvent::Kind::Move, Field());
  Push(PointerEvent::Kind::Press, Field());
  Frames(1);
  EXPECT_TRUE(pc->IsShowingAdvancedTutorial());
  EXPECT_FALSE(tutorial->StartTutorialShowing()) << "the press hides the prompt";
  ASSERT_TRUE(RunUntil([&] { return meter->GetValue() >= 1.0f; }, 1.0f));
  // The player sees the meter full now; the shooter has not yet seen it.
  Push(PointerEvent::Kind::Release, Field());
  Frames(1);
  EXPECT_EQ(pc->shots, 1) << "the release at full is the guided shot";
  EXPECT_FLOAT_EQ(pc->Accrucy(), 1.0f);
  Frames(1);
  EXPECT_EQ(HoopGameManager::FirstPlay(), 0);
}

// Held on: the meter freezes full and the prompt shows its release step, which
// looks different from the hold step.
TEST_F(ClassicSceneTest, GuidedFirstShotFreezesFullAndShowsTheReleaseStep) {
  ABTestController::test = "ImprovedTutorial";
  Load();
  TutorialManager* tutorial = TutorialManager::Instance();
  PlayerController* pc = PlayerController::Instance();
  SliderUpdater* meter = SliderUpdater::Instance();
  ASSERT_TRUE(RunUntil([&] { return pc->ball.get() != nullptr; }, 3.0f));
  Frames(30);
  TutorialPrompt* look = tutorial->_startTutorial->GetComponent<TutorialPrompt>();
  Push(PointerEvent::Kind::Move, Field());
  Push(PointerEvent::Kind::Press, Field());
  ASSERT_TRUE(RunUntil([&] { return !pc->IsShowingAdvancedTutorial() && pc->ShootState() == 1; }, 1.0f));
  Frames(1);
  EXPECT_FALSE(meter->counting());
  EXPECT_FLOAT_EQ(meter->GetValue(), 1.0f);
  EXPECT_TRUE(tutorial->StartTutorialShowing());
  EXPECT_FALSE(look->ShowsHold());
  EXPECT_FALSE(look->holdStep->activeInHierarchy());
  EXPECT_TRUE(look->releaseStep->activeInHierarchy());
  Frames(20);
  EXPECT_FLOAT_EQ(meter->GetValue(), 1.0f) << "frozen until the release";
  Push(PointerEvent::Kind::Release, Field());
  Frames(1);
  EXPECT_EQ(pc->shots, 1);
  EXPECT_FLOAT_EQ(pc->Accrucy(), 1.0f);
  EXPECT_FALSE(tutorial->StartTutorialShowing());
}
