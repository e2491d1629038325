/*
 * Plays whole matches shot by shot and checks what their end leaves behind: the stored best and
 * career figures, the raised statistics event, the result or lose panel, and the experience, coins
 * and rank from claiming a reward. Stored values are written before Build, since the manager takes
 * them up in its set-up frame. After the last shot the panels need about three seconds of ticks
 * before they can be read. Where a test must prove that a value was really saved, it drops the
 * unsaved ones first and reads again.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/controllers/MatchFixture.h"
#include "game/ui/RankUI.h"
#include "platform/core/Scene.h"

using namespace match_test;

namespace {

class HoopGameManagerEndTest : public ::testing::Test {
 protected:
  void SetUp() override { FreshWorld(); }
  void TearDown() override { FreshWorld(); }

  // A solo game of 25 shots in which exactly the balls in `made` go in.
  void PlaySolo(const std::set<int>& made) {
    // An accuracy of 0.9 is too low to count as perfect, so these games contain makes and misses
    // but no perfects.
    for (int i = 0; i < 25; ++i) m.PlayerShot(i, made.count(i) > 0, 0.9f);
  }
  // Balls 0-3, 5-8, 10-13, 15-18 are worth one point each (16 in all).
  static std::set<int> Normals(int count) {
    std::set<int> out;
    // Every fifth ball is worth two and is skipped, so a count of 6 gives balls 0, 1, 2, 3, 5 and
    // 6. A count above 16 still gives 16.
    for (int i = 0; i < 20 && static_cast<int>(out.size()) < count; ++i)
      if ((i + 1) % 5 != 0) out.insert(i);
    return out;
  }

  Match m;
};

TEST_F(HoopGameManagerEndTest, BestScoreIsStoredOnlyWhenBeaten) {
  struct Case {
    int moneyBalls;  // on top of the 16 one-point balls
    int best;
    bool newBest;
  } cases[] = {{2, 20, true}, {1, 18, false}, {0, 18, false}};
  for (const Case& c : cases) {
    FreshWorld();
    PlayerPrefs::SetInt("highScore", 18);
    PlayerPrefs::SetInt("firstPlay", 0);
    // A match of its own for each case, so its event subscription ends with the case and does not
    // outlive the reset world.
    Match fresh;
    Build(fresh);
    std::set<int> made = Normals(16);
    int money[] = {4, 9};
    for (int i = 0; i < c.moneyBalls; ++i) made.insert(money[i]);
    for (int i = 0; i < 25; ++i) fresh.PlayerShot(i, made.count(i) > 0, 0.9f);
    HoopGameManager* gm = fresh.gm;
    ASSERT_TRUE(gm->MatchEnded());
    EXPECT_EQ(gm->NewBest(), c.newBest) << gm->score;
    EXPECT_EQ(gm->highScore(), c.best);
    EXPECT_EQ(gm->textHighScore->text, "HighScore: " + std::to_string(c.best));
    EXPECT_EQ(gm->highScoreText->text, std::to_string(c.best));
    PlayerPrefs::DropUnsaved();  // read back from the file
    EXPECT_EQ(PlayerPrefs::GetInt("highScore"), c.best);

    // The result screen opens three seconds after the end: still hidden at 2.9 s, open at 3.1 s.
    Match::Run(2.9f);
    EXPECT_FALSE(fresh.endUI->gameObject()->activeSelf());
    Match::Run(0.2f);
    EXPECT_TRUE(fresh.endUI->gameObject()->activeSelf());
    EXPECT_EQ(fresh.endUI->newBest->activeSelf(), c.newBest);
    EXPECT_EQ(fresh.endUI->best->text, std::to_string(c.best));
  }
}

TEST_F(HoopGameManagerEndTest, MatchEndStoresCareerFiguresAndRaisesTheStatistics) {
  PlayerPrefs::SetInt("careerShoots", 100);
  PlayerPrefs::SetInt("careerPoints", 60);
  HoopGameManager::gameStatus = 1;
  Build(m);
  std::set<int> made = Normals(6);
  // Ball 4 closes the gap in 0-3, 5 and 6, which makes an unbroken streak of seven.
  made.insert(4);
  for (int i = 0; i < 3; ++i) m.PlayerShot(i, true, 1.0f);  // a perfect run of three
  for (int i = 3; i < 25; ++i) m.PlayerShot(i, made.count(i) > 0, 0.9f);

  EXPECT_EQ(HoopGameManager::firstPlay, 0);
  EXPECT_EQ(HoopGameManager::GetGameStatus(), 0);
  PlayerPrefs::DropUnsaved();
  EXPECT_EQ(PlayerPrefs::GetInt("firstPlay", 1), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("careerShoots"), 125);
  // Career points count made balls rather than their value: 60 + 7 = 67, while the match itself
  // scored 6 + 2 = 8.
  EXPECT_EQ(PlayerPrefs::GetInt("careerPoints"), 67);

  // The end of the match must be announced exactly once; a second event would count the match
  // twice in the statistics.
  ASSERT_EQ(m.events.size(), 1u);
  const GameEvent& e = m.events[0];
  EXPECT_EQ(e.EventName, "3Points");
  EXPECT_EQ(e.shots, 25);
  EXPECT_EQ(e.points, 8);
  EXPECT_EQ(e.money, 1);
  EXPECT_EQ(e.perfects, 3);
  EXPECT_EQ(e.longestStreak, 7);
  EXPECT_EQ(e.longestPerfects, 3);
}

TEST_F(HoopGameManagerEndTest, ResultScreenShowsTheMatchAndCareerFigures) {
  Build(m);
  std::set<int> made = Normals(15);
  // The fifteen one-point balls end at 17, so with 4, 9 and 14 added every ball from 0 to 17 goes
  // in: 18 in a row, worth 15 + 3 x 2 = 21.
  made.insert({4, 9, 14});
  PlaySolo(made);
  Match::Run(3.1f);
  WinUI* ui = m.endUI;
  ASSERT_TRUE(ui->gameObject()->activeSelf());
  EXPECT_EQ(ui->score->text, "Score: 21");
  EXPECT_EQ(ui->shots->text, "18/25");
  EXPECT_EQ(ui->money->text, "3");
  EXPECT_EQ(ui->perfects->text, "0");
  EXPECT_EQ(ui->longestStreak->text, "18");
  // The store was empty before this match, so the career line equals the line of the match.
  EXPECT_EQ(ui->careerShots->text, "18/25");
  EXPECT_EQ(ui->percentages->text, "72.00%");
  EXPECT_EQ(ui->best->text, "21");
  EXPECT_TRUE(ui->newBest->activeSelf());
}

// Percentage is called without an object, so no world is set up. The case 0 of 0 guards the
// division, and 2 of 3 shows that the last digit is rounded rather than cut.
TEST(WinUIPercentage, TwoDecimalsAndZeroWithNoShots) {
  struct Case {
    int points, shots;
    const char* text;
  } cases[] = {{18, 25, "72.00%"}, {0, 0, "0.00%"},     {1, 3, "33.33%"},
               {2, 3, "66.67%"},   {50, 50, "100.00%"}, {0, 25, "0.00%"}};
  for (const Case& c : cases) EXPECT_EQ(WinUI::Percentage(c.points, c.shots), c.text) << c.points << "/" << c.shots;
}

TEST_F(HoopGameManagerEndTest, OneOnOneTieShowsTheLosePanelAndAddsTwentyFiveCareerShots) {
  FreshWorld("AiMode1");
  Build(m, true);
  // Both sides make balls 0-3 and miss the two-point ball 4, which gives 4 : 4.
  for (int i = 0; i < 5; ++i) {
    m.PlayerShot(i, i < 4, 0.9f);
    m.OpponentShot(i, i < 4);
  }
  HoopGameManager* gm = m.gm;
  ASSERT_TRUE(gm->MatchEnded());
  EXPECT_EQ(gm->textScore->text, "4 : 4");
  EXPECT_EQ(gm->careerShoots, 25);
  EXPECT_TRUE(gm->opponent->Reacted());
  // The opponent reacts to the end but is not marked as the winner of a tie.
  EXPECT_FALSE(gm->opponent->Won());
  Match::Run(3.1f);
  EXPECT_TRUE(m.loseUI->activeSelf());
  EXPECT_FALSE(m.endUI->gameObject()->activeSelf());
}

TEST_F(HoopGameManagerEndTest, ExperienceAndCoins) {
  Build(m);
  HoopGameManager* gm = m.gm;
  // Adding nothing must not even create the stored keys.
  gm->UpdateExp(0);
  EXPECT_FALSE(PlayerPrefs::HasKey("exp"));
  EXPECT_FALSE(PlayerPrefs::HasKey("level"));

  gm->UpdateExp(70);
  EXPECT_EQ(PlayerPrefs::GetInt("exp"), 70);
  // A level takes 100 experience, so 70 fills the slider to 0.7.
  EXPECT_FLOAT_EQ(gm->levelSlider->value(), 0.7f);
  gm->UpdateExp(150);  // one level at most per call
  EXPECT_EQ(gm->level, 2);
  // 70 + 150 = 220; a single level-up takes 100 off and leaves 120, which is more than a full
  // level.
  EXPECT_EQ(gm->exp, 120);
  EXPECT_EQ(PlayerPrefs::GetInt("level"), 2);
  EXPECT_EQ(gm->levelText->text, "Level 2");

  gm->AddCoin(20);
  gm->AddCoin(5);
  EXPECT_EQ(gm->coinText->text, "25");
  PlayerPrefs::DropUnsaved();  // stored and flushed at once
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 25);
}

TEST_F(HoopGameManagerEndTest, ClaimingAWinLevelsUpOntoAFreshBoardAndRestarts) {
  // Static, so the scene is registered once per process even when the test is repeated. The reload
  // needs a registered scene to come back to.
  static const int index = SceneManager::RegisterScene("ClassicMatchEndTest", [](Scene&) {});
  ASSERT_TRUE(SceneManager::LoadSceneNow(SceneManager::SceneNameAt(index)));
  PlayerPrefs::SetInt("exp", 80);
  Build(m);
  auto* board = GameObject::Create("RankUI");
  // Switched off before the component is added, so its closing time only starts once the board is
  // shown further down.
  board->SetActive(false);
  m.gm->rankUI = board->AddComponent<RankUI>();
  auto* claim = GameObject::Create("Claim");

  m.gm->ClaimReward(claim);
  // 80 stored plus 20 from the claim is exactly one level, which leaves nothing over.
  EXPECT_EQ(m.gm->exp, 0);
  EXPECT_EQ(m.gm->level, 2);
  EXPECT_EQ(m.gm->coins, 20);
  EXPECT_FALSE(claim->activeSelf());
  const RankList& ranks = RankManager::Board();
  int you = RankManager::GetPlayerRank();
  ASSERT_GT(you, 0);
  // The rank counts from 1, the list from 0.
  EXPECT_EQ(ranks.ranks[static_cast<std::size_t>(you - 1)].score, 20);

  board->SetActive(true);
  Match::Run(1.9f);
  EXPECT_TRUE(board->activeSelf());
  EXPECT_EQ(HoopGameManager::Instance(), m.gm);
  Match::Run(0.15f);  // the panel closes and the scene reloads in that frame
  // The registered scene builds nothing, so after the reload there is no manager; the game status
  // is static and survives.
  EXPECT_EQ(HoopGameManager::Instance(), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), index);
  EXPECT_EQ(HoopGameManager::GetGameStatus(), 1);
}

TEST_F(HoopGameManagerEndTest, AchievementMarkerAndPanel) {
  Build(m);
  GameEvents::Raise(GameEvent("Save"));
  // Other events on the same bus must leave the marker alone.
  EXPECT_FALSE(m.gm->redDot->activeSelf());
  GameEvents::Raise(GameEvent("UpdateAchievementUI"));
  EXPECT_TRUE(m.gm->redDot->activeSelf());
  m.gm->ShowAchievementUI(true);
  // Opening the panel counts as having seen the news and clears the marker.
  EXPECT_FALSE(m.gm->redDot->activeSelf());
  EXPECT_TRUE(m.gm->achievementsUI->activeSelf());
  m.gm->ShowAchievementUI(false);
  EXPECT_FALSE(m.gm->achievementsUI->activeSelf());
  // Disabled, the manager no longer hears the bus.
  m.gm->set_enabled(false);
  GameEvents::Raise(GameEvent("UpdateAchievementUI"));
  EXPECT_FALSE(m.gm->redDot->activeSelf());
}

}  // namespace
