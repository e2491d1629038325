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
  // The swipe detector rides on the shooter, switched off beside press and hold.
  ASSERT_NE(pc->GetComponent<SwipeBallInput>(), nullptr);
  SwipeController* swipe = pc->GetComponent<SwipeController>();
  ASSERT_NE(swipe, nullptr);
  EXPECT_FALSE(swipe->enabled());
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
  EXPECT_EQ(m->score, 34);  // the ring never changes a flight
}
