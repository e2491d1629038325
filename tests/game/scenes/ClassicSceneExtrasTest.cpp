#include "ClassicSceneFixture.h"
#include "game/controllers/BonusController.h"
#include "game/gameplay/SwipeBallInput.h"
#include "game/ui/AchievementItem.h"
#include "packages/tech/SwipeController.h"
#include "platform/core/Log.h"
#include "platform/services/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScriptedTaps.h"
#include "platform/ui/Text.h"

TEST_F(ClassicSceneTest, BonusRingSweepsTheFirstShootingLineAndPerfectArcsSetItOff) {
  GameConfig::Get().autoplay = GameConfig::Autoplay::Perfect;
  Load();
  Frames(2);
  BonusController* bonus = BonusController::Instance();
  ASSERT_NE(bonus, nullptr);
  PlayerController* pc = PlayerController::Instance();
  ASSERT_NE(pc, nullptr);
  // The swipe detector rides on the shooter; the bot's still presses are no swipes.
  SwipeBallInput* flick = pc->GetComponent<SwipeBallInput>();
  ASSERT_NE(flick, nullptr);
  EXPECT_GT(flick->minFlickSwipe, 0.0f);
  SwipeController* swipe = pc->GetComponent<SwipeController>();
  ASSERT_NE(swipe, nullptr);
  EXPECT_TRUE(swipe->enabled());
  int firstSpotHits = -1;
  ASSERT_TRUE(RunUntil(
      [&] {
        if (firstSpotHits < 0 && pc->shots == 5) firstSpotHits = bonus->Hits();
        return matchesEnded > 0;
      },
      240.0f));
  // Five arcs from the first spot cross its sweep near their apex: at least
  // one meets the ring there.
  EXPECT_GE(firstSpotHits, 1);
  HoopGameManager* m = HoopGameManager::Instance();
  EXPECT_EQ(m->score, 34);  // neither the ring nor the detector changes a shot
  EXPECT_EQ(m->perfect, 25);
}

// The menu's achievements button pressed through the pointer path, as the
// --tap option does: the panel opens with every row's claim caption filled in.
TEST_F(ClassicSceneTest, TappedAchievementsButtonOpensThePanelWithCaptionedRows) {
  Load();
  ScriptedTaps::Install();
  ScriptedTaps::Add({"AchievementsButton", Time::unscaledTime() + 0.5f});
  Frames(60);
  EXPECT_EQ(ScriptedTaps::pending(), 0);
  HoopGameManager* m = HoopGameManager::Instance();
  ASSERT_NE(m, nullptr);
  GameObject* panel = m->achievementsUI.get();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->activeInHierarchy());
  auto rows = panel->GetComponentsInChildren<AchievementItem>();
  ASSERT_FALSE(rows.empty());
  for (AchievementItem* row : rows) {
    ASSERT_NE(row->buttonText.get(), nullptr) << row->desc->text;
    EXPECT_EQ(row->buttonText->text, Localization::Get(row->button->interactable ? "Claim" : "Locked"))
        << row->desc->text;
  }
  // A target that is not on screen is skipped with a log line.
  LogCapture log;
  ScriptedTaps::Add({"NoSuchButton", Time::unscaledTime()});
  Frames(2);
  EXPECT_TRUE(log.Contains("no active widget \"NoSuchButton\""));
}
