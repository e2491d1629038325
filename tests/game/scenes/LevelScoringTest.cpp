#include "LevelSceneFixture.h"

#include "game/ui/InGameUI.h"
#include "game/ui/ScoreUI.h"
#include "platform/services/AdsSimulatedProvider.h"
#include "platform/ui/Text.h"

// Scoring, hints, the mission check and the game end in the real level scene,
// with the shots reported as the launcher and the make trigger report them.
class LevelScoringTest : public LevelSceneTest {
 protected:
  void SetUp() override {
    LevelSceneTest::SetUp();
    Load();
    Frames(2);
    m = GameManager::Instance();
    ASSERT_NE(m, nullptr);
  }
  // One shot: the launch (its accuracy), then the make if it went in.
  void Shot(int index, float accuracy, bool made) {
    m->ShowHint(accuracy, 0.35f);
    if (made) m->AddScore(index);
  }
  std::string Combo() const {
    InGameUI* hud = InGameUI::Instance();
    return hud && hud->_comboText ? hud->_comboText->text : "";
  }
  GameManager* m = nullptr;
};

TEST_F(LevelScoringTest, FirstSixBallsFollowTheScoringTable) {
  struct Ball {
    float accuracy;
    bool made;
    int scoreAfter;
    const char* combo;  // the HUD's text after the shot ("" = unchanged)
  };
  const Ball balls[] = {
      {0.90f, true, 1, "+ 1"}, {1.00f, true, 3, "Perfect +2"},   {0.90f, true, 6, "Combo X3 +3"},
      {0.90f, false, 6, ""},   {0.90f, true, 8, "MoneyBall +2"}, {0.90f, true, 10, "Combo X2 +2"},
  };
  for (int i = 0; i < 6; ++i) {
    const Ball& b = balls[i];
    Shot(i, b.accuracy, b.made);
    EXPECT_EQ(m->CurrentScore(), b.scoreAfter) << "ball " << i;
    if (b.made) {
      EXPECT_EQ(Combo(), b.combo) << "ball " << i;
    }
  }
  EXPECT_EQ(m->CurrentScore(), 10);
  EXPECT_EQ(m->maxPointsInArow, 3);
  EXPECT_EQ(m->moneyBalls, 1);
  EXPECT_EQ(m->levelProgressionPoints, 1);
  EXPECT_EQ(m->shots, 5);
  EXPECT_EQ(ScoreUI::Instance()->_scoreText->text, "10");
  // The score is the best so far, stored at once.
  EXPECT_EQ(m->HighScore(), 10);
  EXPECT_EQ(m->careerPoints(), 5);
}

TEST_F(LevelScoringTest, RunsPerfectsAndMoneyBalls) {
  // Seven makes in a row: 5 points for each of the 5th to 7th.
  for (int i = 0; i < 7; ++i) Shot(i, 0.9f, true);
  EXPECT_EQ(m->CurrentScore(), 1 + 2 + 3 + 4 + 5 + 5 + 5);
  EXPECT_EQ(m->maxPointsInArow, 7);

  // Three perfects from ball 0; a perfect after a normal make restarts the run.
  m->ChangePhase(GamePhase::MAIN_MENU);
  Shot(0, 1.0f, true);
  Shot(1, 1.0f, true);
  Shot(2, 1.0f, true);
  EXPECT_EQ(m->maxPerfectInArow, 3);
  Shot(3, 0.9f, true);
  Shot(4, 1.0f, true);
  EXPECT_EQ(m->perfectInArow, 1);

  // Ball 4 a perfect after ball 2 missed and ball 3 made: a money ball at run 2.
  m->ChangePhase(GamePhase::MAIN_MENU);
  Shot(2, 0.9f, false);
  Shot(3, 0.9f, true);
  const int before = m->CurrentScore();
  Shot(4, 1.0f, true);
  EXPECT_EQ(m->CurrentScore() - before, 2);
  EXPECT_EQ(Combo(), "MoneyBall +2");
  EXPECT_EQ(m->levelProgressionPoints, 1);
}

TEST_F(LevelScoringTest, BallsOutsideTheGameAreLoggedAndNotScored) {
  LogCapture cap;
  m->AddScore(25);
  m->AddScore(-1);
  EXPECT_EQ(m->CurrentScore(), 0);
  EXPECT_EQ(cap.Count("outside the game's 25 balls"), 2);
}

TEST_F(LevelScoringTest, TimingHints) {
  Text* hint = m->perfectText.get();
  ASSERT_NE(hint, nullptr);
  struct Case {
    float accuracy, press;
    const char* shown;  // nullptr: the label stays as it was
  } cases[] = {{0.9f, 0.35f, nullptr}, {0.9f, 0.39f, "Slow"}, {0.9f, 0.30f, "Fast"}, {1.0f, 0.9f, "Perfect"}};
  for (const Case& c : cases) {
    hint->text = "unchanged";
    m->ShowHint(c.accuracy, c.press);
    EXPECT_EQ(hint->text, c.shown ? c.shown : "unchanged") << c.press;
    EXPECT_FLOAT_EQ(m->lastAccuracy, c.accuracy);
  }
  EXPECT_TRUE(hint->gameObject()->activeSelf());
  Frames(95);  // 1.5 s later
  EXPECT_FALSE(hint->gameObject()->activeSelf());
}

TEST_F(LevelScoringTest, MissionCheck) {
  // Level 1: ten points.
  for (int i = 0; i < 4; ++i) Shot(i, 0.9f, true);
  m->CheckMissionComplete();
  EXPECT_TRUE(m->MissionComplete);
  ASSERT_EQ(m->GoalComplete.size(), 1u);
  EXPECT_TRUE(m->GoalComplete[0]);

  // A shots goal measures nothing and is never met; a mission without goals is.
  m->_MissionDef.missions = {{{{GoalTypes::points, 1}, {GoalTypes::shots, 1}}}};
  m->CheckMissionComplete();
  EXPECT_FALSE(m->MissionComplete);
  EXPECT_EQ(m->GoalComplete, (std::vector<bool>{true, false}));
  m->_MissionDef.missions = {MissionData{}};
  m->CheckMissionComplete();
  EXPECT_TRUE(m->MissionComplete);
  EXPECT_TRUE(m->GoalComplete.empty());
}

TEST_F(LevelScoringTest, EverySecondGameEndShowsOneInterstitial) {
  auto* ads = dynamic_cast<AdsSimulatedProvider*>(&AdsSdk::Current());
  ASSERT_NE(ads, nullptr);
  const std::string placement = AdsManager::Instance()->PlacementIdNonReward;
  const int before = ads->showCount(placement);  // the provider outlives scenes
  const int expected[] = {0, 1, 1, 2};
  for (int game = 0; game < 4; ++game) {
    m->GameEnd();
    Frames(190);  // the end sequence waits 3 s
    EXPECT_EQ(m->CurrentPhase(), GamePhase::COMPLETE);
    EXPECT_EQ(ads->showCount(placement) - before, expected[game]) << "after game " << game + 1;
    m->ChangePhase(GamePhase::MAIN_MENU);
  }
}

TEST_F(LevelScoringTest, CoinsCreditTheBonusAndUpdateTheHud) {
  m->SetCoinsLevel(5);  // bonus 1.5
  m->AddCoins(40.0f);
  EXPECT_FLOAT_EQ(m->Coins(), 60.0f);
  EXPECT_EQ(BinaryPrefs::GetInt("COINS_PREF"), 60);
  EXPECT_EQ(InGameUI::Instance()->_coinsText->text, "60");
  // The meter follows the accuracy upgrade at the next game.
  m->SetAccuracyLevel(50);
  m->ChangePhase(GamePhase::MAIN_MENU);
  SliderUpdater* meter = m->_PlayerGroup->GetComponentInChildren<SliderUpdater>();
  ASSERT_NE(meter, nullptr);
  EXPECT_NEAR(meter->a, 1.5f, 1e-5f);
}

TEST_F(LevelScoringTest, LongestRunsCountRunsOfOne) {
  // One character a ball: 'x' made, 'p' made as a perfect, '.' missed.
  const struct {
    const char* balls;
    int maxPoints, maxPerfects;
  } cases[] = {
      {"....................", 0, 0},   {".x.x.x.x.x.x.x.x.x.x", 1, 0},  // single makes only, never from ball 0
      {".p.p.p..............", 1, 1},                                    // single perfects
      {"xxx.................", 3, 0},                                    // a run at the start
      {"...............ppppp", 5, 5},                                    // a run at the end
      {"xxxxxxxxxxxxxxxxxxxx", 20, 0},                                   // the whole game
      {"pppppppppppppppppppp", 20, 20}, {".xx.ppp.x.pxp.......", 3, 3},
  };
  for (const auto& c : cases) {
    m->ChangePhase(GamePhase::MAIN_MENU);
    for (int i = 0; i < 20; ++i) Shot(i, c.balls[i] == 'p' ? 1.0f : 0.9f, c.balls[i] != '.');
    EXPECT_EQ(m->maxPointsInArow, c.maxPoints) << c.balls;
    EXPECT_EQ(m->maxPerfectInArow, c.maxPerfects) << c.balls;
    EXPECT_EQ(m->MeasuredValue(GoalTypes::pointsInRow), c.maxPoints) << c.balls;
  }
  // A goal of one in a row is met by a lone make.
  m->ChangePhase(GamePhase::MAIN_MENU);
  m->_MissionDef.missions = {{{{GoalTypes::pointsInRow, 1}, {GoalTypes::perfectInRow, 1}}}};
  Shot(3, 1.0f, true);
  m->CheckMissionComplete();
  EXPECT_TRUE(m->MissionComplete);
}
