/*
 * Plays whole matches of the classic scene with the bot shooting, one with perfect releases and
 * then twenty with random ones. The first test follows the final figures from the manager to the
 * saved preferences and on to the result screen. The second gathers shots through the game-end
 * event into make-rate statistics and compares a high and a low band of accuracy. Both leave
 * loading and ticking to the fixture.
 */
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
  // 34 is 9 more than one point for each of the 25 shots, while careerPoints below takes only 25.
  EXPECT_EQ(m->score, 34);
  EXPECT_EQ(m->money, 9);
  EXPECT_EQ(m->perfect, 25);
  EXPECT_EQ(m->longestStreak, 25);
  // Stored for the next start.
  EXPECT_EQ(PlayerPrefs::GetInt("highScore", 0), 34);
  EXPECT_EQ(PlayerPrefs::GetInt("careerShoots", 0), 25);
  EXPECT_EQ(PlayerPrefs::GetInt("careerPoints", 0), 25);
  // The default of 1 makes a missing key fail: the match must have written the 0.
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

#include "game/controllers/MatchReport.h"
#include "game/data/MakeRate.h"
#include "platform/core/Application.h"
#include "platform/core/Random.h"
#include "platform/physics/Cloth.h"

TEST_F(ClassicSceneTest, RandomMatchesAllEndAndMakesFollowAccuracy) {
  // Twenty random matches in a row, the scene reloading between them as for a
  // player. The net is left out: it never changes a ball's path.
  Cloth::set_simulationEnabled(false);
  Random::InitState(11);
  GameConfig::Get().autoplay = GameConfig::Autoplay::Random;
  GameConfig::Get().matches = 20;
  MakeRate stats;
  auto token = HoopGameManager::onGameEnd().Subscribe(
      [&](HoopGameManager& m) { EXPECT_TRUE(stats.Add(MatchReport::Describe(m))); });
  Load();
  bool quit = RunUntil([] { return Application::quitRequested(); }, 20 * 120.0f);
  // The handler refers to the local stats, and the cloth switch outlives the test, so both are
  // undone before the ASSERT, which leaves the test at once when it fails.
  HoopGameManager::onGameEnd().Unsubscribe(token);
  Cloth::set_simulationEnabled(true);
  ASSERT_TRUE(quit) << "only " << stats.matches << " matches ended";
  EXPECT_EQ(stats.matches, 20);
  MakeRate::Band high = stats.Range(0.95f, 2.0f), low = stats.Range(0.0f, 0.5f);
  ASSERT_GT(high.shots, 5);
  ASSERT_GT(low.shots, 50);
  EXPECT_GE(high.rate(), 0.9f) << stats.Table();
  EXPECT_LE(low.rate(), 0.2f) << stats.Table();
}
