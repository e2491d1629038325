#include "ClassicSceneFixture.h"
#include "game/controllers/BonusController.h"
#include "game/gameplay/SwipeBallInput.h"
#include "packages/tech/SwipeController.h"

TEST_F(ClassicSceneTest, BonusRingSweepsTheFirstShootingLineAndPerfectArcsSetItOff) {
  BonusController::ResetForTests();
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
