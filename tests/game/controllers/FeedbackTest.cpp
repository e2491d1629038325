/*
 * Checks the feedback shown around a match: praise words, tutorial prompts, rising reward text and
 * objects that float along a path. Each test builds just the objects it needs by hand, steps the
 * engine with Match::Run and reads the resulting state, so the time limits are proved by looking
 * shortly before and shortly after the expected moment. The world is reset on both sides of a
 * test, and a test that needs a cohort resets it again before creating its objects.
 */
#include <gtest/gtest.h>

#include "game/controllers/FloatingObject.h"
#include "game/controllers/MatchFixture.h"
#include "game/controllers/ReinforcementController.h"
#include "game/controllers/TutorialManager.h"
#include "game/ui/FloatingText.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/ui/Text.h"

using namespace match_test;

namespace {

class FeedbackTest : public ::testing::Test {
 protected:
  void SetUp() override { FreshWorld(); }
  void TearDown() override { FreshWorld(); }
};

TEST_F(FeedbackTest, ANewPraiseCancelsTheOneWaitingAndShowsForThreeSeconds) {
  auto* praise = GameObject::Create("Praise")->AddComponent<ReinforcementController>();
  auto* parent = GameObject::Create("Words");
  praise->_animationParent = parent;
  for (const char* w : {"Great", "Nice", "Wow"}) praise->_positiveReinforcement.push_back(GameObject::Create(w));
  // The first frame hides the parent of the words, although nothing has been praised yet.
  Match::Run(1.0f / 60.0f);
  EXPECT_FALSE(parent->activeSelf());

  praise->ShowPositive(1.3f);
  Match::Run(0.5f);
  // The second call comes at 0.5 s and restarts the 1.3 s wait, so the word is due at 1.8 s
  // instead of 1.3 s.
  praise->ShowPositive(1.3f);
  int shown = 0;
  // Even while the parent is hidden, exactly one word is switched on beneath it, and CurrentWord
  // is its index.
  for (auto& w : praise->_positiveReinforcement) shown += w->activeSelf() ? 1 : 0;
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(praise->_positiveReinforcement[static_cast<std::size_t>(praise->CurrentWord())]->activeSelf());

  Match::Run(1.2f);  // 1.7 s after the first call: the first word would be up by now
  EXPECT_FALSE(parent->activeSelf());
  Match::Run(0.15f);
  EXPECT_TRUE(parent->activeSelf());
  // Shown from about 1.8 s for three seconds, the word is still up at 4.75 s and gone at 4.9 s.
  Match::Run(2.9f);
  EXPECT_TRUE(parent->activeSelf());
  Match::Run(0.15f);
  EXPECT_FALSE(parent->activeSelf());
  EXPECT_FALSE(praise->CurrentCo);
}

TEST_F(FeedbackTest, PraiseStandsBesideTheShooter) {
  auto* shooter = GameObject::Create("Player");
  shooter->AddComponent<PlayerController>()->set_enabled(false);
  shooter->transform()->set_position({2, 0, -4});  // facing +z: right is +x
  auto* praise = GameObject::Create("Praise")->AddComponent<ReinforcementController>();
  praise->_positiveReinforcement = {GameObject::Create("Great")};
  praise->offset = {0, 1.5f, 0};
  praise->distance = 1.0f;
  praise->ShowPositive(0.0f);
  // It faces the shooter's left, so its own right is the shooter's forward
  // and the word stands `distance` back along it.
  Vector3 p = praise->transform()->position();
  // The offset lifts {2, 0, -4} to {2, 1.5, -4}, and a distance of 1 back along z gives {2, 1.5,
  // -5}.
  EXPECT_NEAR(glm::length(p - Vector3{2, 1.5f, -5}), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::length(praise->transform()->forward() - Vector3{-1, 0, 0}), 0.0f, 1e-4f);
}

TEST_F(FeedbackTest, TutorialPromptSwitchesBetweenHoldAndRelease) {
  auto controller = std::make_shared<AnimatorController>();
  controller->AddBool("HoldDown", false);
  auto* promptGo = GameObject::Create("StartTutorial");
  auto* anim = promptGo->AddComponent<Animator>();
  anim->set_controller(controller);
  auto* tutorial = GameObject::Create("Tutorial")->AddComponent<TutorialManager>();
  tutorial->_startTutorial = promptGo;
  tutorial->_anim = anim;
  Match::Run(1.0f / 60.0f);
  EXPECT_FALSE(tutorial->StartTutorialShowing());
  // The parameter was added as false, so the tutorial itself must have switched it on in its first
  // frame.
  EXPECT_TRUE(anim->GetBool("HoldDown"));

  tutorial->ShowStartTutorial();
  EXPECT_TRUE(tutorial->StartTutorialShowing());
  tutorial->ShowEndTutorial();
  // Ending the tutorial keeps the same prompt on screen and only flips the animator flag; hiding
  // it is a separate call.
  EXPECT_TRUE(tutorial->StartTutorialShowing());
  EXPECT_FALSE(anim->GetBool("HoldDown"));
  EXPECT_FALSE(tutorial->HoldDown());
  tutorial->HideStartTutorial();
  EXPECT_FALSE(tutorial->StartTutorialShowing());
}

TEST_F(FeedbackTest, FirstPlayUnderTheGuidedTutorialShowsTheHandPromptInstead) {
  FreshWorld("ImprovedTutorial");
  // The tutorial has to exist before Build, because Build runs the frame in which the manager
  // decides what to show.
  auto* tutorial = GameObject::Create("Tutorial")->AddComponent<TutorialManager>();
  tutorial->_startTutorial = GameObject::Create("StartTutorial");
  Match m;
  Build(m);
  EXPECT_TRUE(tutorial->StartTutorialShowing());
  EXPECT_FALSE(m.gm->tutorialPress->activeSelf());
  EXPECT_FALSE(m.gm->MainMenu->activeSelf());
}

TEST_F(FeedbackTest, FloatingTextRestartsFromItsRecordedStart) {
  auto* go = GameObject::Create("Reward");
  go->transform()->set_position({0, 100, 0});
  auto* ft = go->AddComponent<FloatingText>();
  ft->text = go->AddComponent<Text>();
  Match::Run(1.0f / 60.0f);
  EXPECT_FALSE(go->activeSelf());  // first frame records and hides

  ft->SetText("+50");
  ft->Play();
  Match::Run(0.5f);
  // Half a second lifts the text by more than 100 units and takes nearly half of its opacity.
  EXPECT_GT(go->transform()->position().y, 200.0f);
  EXPECT_LT(ft->text->color.a, 0.6f);
  // Playing again in mid-flight puts the text back at once, before another frame runs.
  ft->Play();
  EXPECT_EQ(go->transform()->position(), (Vector3{0, 100, 0}));
  Match::Run(1.0f / 60.0f);
  // Opacity falls by one per second, so a single frame after the restart leaves 1 - 1/60.
  EXPECT_NEAR(ft->text->color.a, 1.0f - 1.0f / 60.0f, 1e-3f);
  EXPECT_EQ(ft->text->text, "+50");
  // The fade lasts one second; after that the object switches itself off.
  Match::Run(1.1f);
  EXPECT_FALSE(go->activeSelf());
}

TEST_F(FeedbackTest, FloatingObjectStopsAtItsLastPointOrLoops) {
  for (bool loop : {false, true}) {
    // The cohort is required: without it the object is switched off in its first frame, as the
    // next test shows.
    FreshWorld("AiMode1");
    auto* a = GameObject::Create("a")->transform();
    auto* b = GameObject::Create("b")->transform();
    b->set_position({1, 0, 0});
    auto* go = GameObject::Create("Floater");
    auto* fo = go->AddComponent<FloatingObject>();
    fo->path = {a, b};
    fo->loop = loop;
    fo->speed = 2.0f;
    Match::Run(0.75f);  // reaches b after 0.5 s
    if (!loop) {
      EXPECT_FALSE(fo->_floating);
      EXPECT_EQ(go->transform()->position(), (Vector3{1, 0, 0}));
    } else {
      // With looping, the remaining 0.25 s is spent heading back to node 0, so x has dropped below
      // 1 again.
      EXPECT_TRUE(fo->_floating);
      EXPECT_EQ(fo->_nextPathNode, 0);
      EXPECT_LT(go->transform()->position().x, 1.0f);
    }
  }
}

TEST_F(FeedbackTest, FloatingObjectIsSwitchedOffOutsideTheSideBySideLayout) {
  auto* go = GameObject::Create("Floater");
  go->AddComponent<FloatingObject>();
  Match::Run(1.0f / 60.0f);
  EXPECT_FALSE(go->activeSelf());
}

}  // namespace
