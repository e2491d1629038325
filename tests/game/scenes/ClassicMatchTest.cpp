#include "ClassicSceneFixture.h"

#include "game/ui/WinUI.h"
#include "platform/ui/Text.h"

TEST_F(ClassicSceneTest, TwentyFivePerfectReleasesScoreThirtyFour) {
  GameConfig::Get().autoplay = GameConfig::Autoplay::Perfect;
  Load();
  ASSERT_TRUE(RunUntil([this] { return matchesEnded > 0; }, 240.0f));
  HoopGameManager* m = HoopGameManager::Instance();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->shoots, 25);
  EXPECT_EQ(m->score, 34);
  EXPECT_EQ(m->money, 9);
  EXPECT_EQ(m->perfect, 25);
  EXPECT_EQ(m->longestStreak, 25);
  // Stored for the next start.
  EXPECT_EQ(PlayerPrefs::GetInt("highScore", 0), 34);
  EXPECT_EQ(PlayerPrefs::GetInt("careerShoots", 0), 25);
  EXPECT_EQ(PlayerPrefs::GetInt("careerPoints", 0), 25);
  EXPECT_EQ(PlayerPrefs::GetInt("firstPlay", 1), 0);
  // Three seconds later the result screen shows the figures.
  Frames(200);
  WinUI* screen = m->endUI.get();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->gameObject()->activeInHierarchy());
  EXPECT_EQ(screen->score->text, "Score: 34");
  EXPECT_EQ(screen->shots->text, "25/25");
  EXPECT_EQ(screen->percentages->text, "100.00%");
  EXPECT_TRUE(screen->newBest->activeSelf());
}
