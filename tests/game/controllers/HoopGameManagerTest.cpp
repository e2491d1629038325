/*
 * Drives the match manager through its public calls and checks the rules of play: scoring and
 * streaks, perfect shots and hint words, the opening screens, lost balls, the one-on-one modes,
 * and the sky and sound. A shot is launched with ShootAccrucy and then settled once, by a make, a
 * miss or the destruction of its ball; most expectations here follow from that order. Cases that
 * vary a setting reset the world and build a new match each time, because the manager takes up
 * cohort and stored values in its first frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "game/controllers/MatchFixture.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"

using namespace match_test;

namespace {

class HoopGameManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { FreshWorld(); }
  void TearDown() override { FreshWorld(); }
  Match m;
};

TEST_F(HoopGameManagerTest, PerfectSoloGameScoresThirtyFourWithNineMoneyBalls) {
  Build(m);
  // The default accuracy of 1 makes each of these shots a perfect one as well.
  for (int i = 0; i < 25; ++i) m.PlayerShot(i, true);
  HoopGameManager* gm = m.gm;
  // Balls 4, 9, 14, 19 and the whole last rack 20-24 count double: 16 x 1 + 9 x 2 = 34.
  EXPECT_EQ(gm->score, 34);
  EXPECT_EQ(gm->money, 9);
  EXPECT_EQ(gm->shoots, 25);
  EXPECT_EQ(gm->longestStreak, 25);
  EXPECT_EQ(gm->perfect, 25);
  EXPECT_EQ(gm->textScore->text, "34");
  for (int i : {4, 9, 14, 19, 20, 24}) EXPECT_EQ(gm->pointsArr[i], 2) << i;
  for (int i : {0, 3, 10, 18}) EXPECT_EQ(gm->pointsArr[i], 1) << i;
  EXPECT_TRUE(gm->MatchEnded());
}

TEST_F(HoopGameManagerTest, MissEndsTheStreakAndKeepsTheLongest) {
  Build(m);
  for (int i = 0; i < 6; ++i) m.PlayerShot(i, true, 0.9f);
  m.PlayerShot(6, false, 0.9f);
  EXPECT_EQ(m.gm->longestStreak, 6);
  // A miss clears the running streak but still counts as a shot taken, hence seven shots for six
  // makes.
  EXPECT_EQ(m.gm->pointsInRow, 0);
  EXPECT_EQ(m.gm->shoots, 7);
  m.PlayerShot(7, true, 0.9f);
  EXPECT_EQ(m.gm->pointsInRow, 1);
  EXPECT_EQ(m.gm->longestStreak, 6);
}

TEST_F(HoopGameManagerTest, MissReportsCountOnlyForABallInFlight) {
  Build(m);
  m.PlayerShot(2, true);
  m.gm->MissBall(2);  // the made ball rolls onto the floor
  // The make has already settled ball 2, so the later floor contact may not take the point, add a
  // shot or end the streak.
  EXPECT_EQ(m.gm->pointsArr[2], 1);
  EXPECT_EQ(m.gm->shoots, 1);
  EXPECT_EQ(m.gm->pointsInRow, 1);
  m.PlayerShot(3, false);
  m.gm->MissBall(3);  // a second bounce
  m.gm->MissBall(8);  // never launched
  // One make and one miss have counted; the repeated and the unlaunched report add nothing.
  EXPECT_EQ(m.gm->shoots, 2);
  EXPECT_EQ(m.gm->pointsArr[8], 0);
}

TEST_F(HoopGameManagerTest, PerfectNeedsMoreThanPointNineNine) {
  struct Case {
    float accuracy;
    int perfects;
  } cases[] = {{0.985f, 0}, {0.99f, 1} /* 0.99f lies just above 0.99 */, {0.9899f, 0}, {0.995f, 1}, {1.0f, 1}};
  for (const Case& c : cases) {
    FreshWorld();
    Match fresh;
    Build(fresh);
    // Perfects are counted at the launch, so no make or miss is needed here.
    fresh.gm->ShootAccrucy(c.accuracy, 0, 0.35f);
    EXPECT_EQ(fresh.gm->perfect, c.perfects) << c.accuracy;
  }
}

TEST_F(HoopGameManagerTest, LongestPerfectRunIsRecordedOnlyWhenBroken) {
  Build(m);
  for (int i = 0; i < 3; ++i) m.PlayerShot(i, true, 1.0f);
  // Accuracy 0.9 ends the run of three, and only at that moment is it compared with the record.
  m.PlayerShot(3, true, 0.9f);
  EXPECT_EQ(m.gm->longestPerfect, 3);
  for (int i = 4; i < 15; ++i) m.PlayerShot(i, true, 0.9f);
  for (int i = 15; i < 20; ++i) m.PlayerShot(i, true, 1.0f);
  // Balls 15-19 form a longer run of five, but it is still open, so the record stays at 3.
  EXPECT_EQ(m.gm->perfectInRow, 5);
  EXPECT_EQ(m.gm->longestPerfect, 3);
  // The opponent's launches count for the same runs.
  m.gm->ShootAccrucy(0.8f, 0, -1.0f);
  // The launch at 0.8 closed the run of five, which now replaces the three.
  EXPECT_EQ(m.gm->longestPerfect, 5);
}

TEST_F(HoopGameManagerTest, HintWordsByAccuracyAndPressTime) {
  struct Case {
    float accuracy, pressTime;
    // Perfect wins over any press time, even a long one of 0.6. Otherwise the time decides: 0.39
    // is slow and 0.31 is fast, while 0.385 and 0.316 still lie inside the band that shows
    // nothing.
    const char* word;  // nullptr: no hint
  } cases[] = {
      {0.995f, 0.6f, "Perfect"}, {0.9f, 0.39f, "Slow"},   {0.9f, 0.31f, "Fast"},
      {0.9f, 0.35f, nullptr},    {0.9f, 0.385f, nullptr}, {0.9f, 0.316f, nullptr},
  };
  for (const Case& c : cases) {
    FreshWorld();
    Match fresh;
    Build(fresh);
    fresh.gm->ShootAccrucy(c.accuracy, 0, c.pressTime);
    // Build leaves the hint hidden, so an active label can only come from the launch above.
    Text* hint = fresh.gm->perfectText;
    if (c.word) {
      EXPECT_TRUE(hint->gameObject()->activeSelf()) << c.accuracy << " " << c.pressTime;
      EXPECT_EQ(hint->text, c.word);
    } else {
      EXPECT_FALSE(hint->gameObject()->activeSelf()) << c.accuracy << " " << c.pressTime;
    }
  }
}

TEST_F(HoopGameManagerTest, HintHidesAfterOneAndAHalfSecondsAndOpponentShotsShowNone) {
  Build(m);
  // A negative press time marks an opponent's launch; without that exception it would read as a
  // very fast press.
  m.gm->ShootAccrucy(0.5f, 0, -1.0f);
  EXPECT_FALSE(m.gm->perfectText->gameObject()->activeSelf());
  m.gm->ShowTooSlow();
  EXPECT_EQ(m.gm->perfectText->text, "Too Slow");
  // Still shown at 1.4 s, gone at 1.6 s, which brackets the limit of 1.5 s.
  Match::Run(1.4f);
  EXPECT_TRUE(m.gm->perfectText->gameObject()->activeSelf());
  Match::Run(0.2f);
  EXPECT_FALSE(m.gm->perfectText->gameObject()->activeSelf());
}

TEST_F(HoopGameManagerTest, PraiseWordReplacesTheHintExceptOnTheLastShotAtASpot) {
  // Praise words belong to this cohort, and it has to be set before any object is made, because
  // the call replaces the scene.
  FreshWorld("HapticsRewardsWording");
  auto* praiseGo = GameObject::Create("Praise");
  auto* praise = praiseGo->AddComponent<ReinforcementController>();
  auto* word = GameObject::Create("Great");
  praise->_positiveReinforcement = {word};
  praise->_animationParent = GameObject::Create("Words");
  Build(m, true);  // single mode: the player controller only counts shots here
  auto* pc = m.gm->characterAvaters[0]->GetComponent<PlayerController>();
  // Assigned by hand so that the manager has a shot count to read.
  m.gm->player = pc;

  // Three shots taken means the player stays at this spot, so there is time for the praise word.
  pc->shots = 3;
  m.gm->ShootAccrucy(0.96f, 2, 0.35f);
  EXPECT_FALSE(m.gm->perfectText->gameObject()->activeSelf());
  EXPECT_TRUE(praise->CurrentCo);

  // The fifth shot is the last at the spot: the short hint appears instead of praise.
  pc->shots = 5;
  m.gm->ShootAccrucy(0.995f, 4, 0.35f);
  EXPECT_EQ(m.gm->perfectText->text, "Perfect");
  EXPECT_TRUE(m.gm->perfectText->gameObject()->activeSelf());
}

TEST_F(HoopGameManagerTest, FirstPlayShowsThePressPromptAndNoMainMenu) {
  Build(m);
  // The store is empty after the reset, and a missing value reads as a first play.
  EXPECT_EQ(HoopGameManager::FirstPlay(), 1);
  EXPECT_FALSE(m.gm->ShowingMainMenu());
  EXPECT_FALSE(m.gm->MainMenu->activeSelf());
  EXPECT_TRUE(m.gm->tutorialPress->activeSelf());
  EXPECT_TRUE(m.gm->textScore->gameObject()->activeSelf());
  EXPECT_EQ(m.gm->textTutorial1->text, "Press and Hold");
  EXPECT_EQ(m.gm->textTutorial2->text, "Release when the bar is full!\n\nThat' it! ");
  EXPECT_EQ(m.gm->controlType, ControlType::Hold);
  EXPECT_EQ(m.gm->maxShots, 25);
  EXPECT_TRUE(m.endUI->gameObject() != nullptr);
  EXPECT_FALSE(m.endUI->gameObject()->activeSelf());
}

TEST_F(HoopGameManagerTest, LaterStartsOpenOnTheMainMenuWithTheStoredFigures) {
  // Stored before Build, since the set-up frame fills the labels from these values.
  PlayerPrefs::SetInt("firstPlay", 0);
  PlayerPrefs::SetInt("highScore", 18);
  PlayerPrefs::SetInt("coins", 45);
  PlayerPrefs::SetInt("level", 3);
  PlayerPrefs::SetInt("exp", 40);
  Build(m);
  EXPECT_TRUE(m.gm->ShowingMainMenu());
  EXPECT_TRUE(m.gm->MainMenu->activeSelf());
  EXPECT_TRUE(m.gm->highScoreText->gameObject()->activeSelf());
  // While the menu is open, the score and level labels give way to the best score.
  EXPECT_FALSE(m.gm->textScore->gameObject()->activeSelf());
  EXPECT_FALSE(m.gm->levelText->gameObject()->activeSelf());
  EXPECT_FALSE(m.gm->tutorialPress->activeSelf());
  EXPECT_EQ(m.gm->highScoreText->text, "18");
  EXPECT_EQ(m.gm->textHighScore->text, "HighScore: 18");
  EXPECT_EQ(m.gm->coinText->text, "45");
  EXPECT_EQ(m.gm->levelText->text, "Level 3");
  // 40 of the 100 experience a level takes.
  EXPECT_FLOAT_EQ(m.gm->levelSlider->value(), 0.4f);
  m.gm->set_ShowingMainMenu(false);
  EXPECT_FALSE(m.gm->MainMenu->activeSelf());
  EXPECT_TRUE(m.gm->levelText->gameObject()->activeSelf());
}

TEST_F(HoopGameManagerTest, SimplifiedCohortKeepsTheSimplifiedResultScreen) {
  FreshWorld("SimplifiedUI");
  Build(m);
  Match::Run(0.05f);
  // The manager swaps its result screen for the simplified one, so code that later uses endUI
  // needs no case of its own. The screen must stay hidden until the match ends.
  EXPECT_EQ(m.gm->endUI.get(), m.simplifiedEndUI);
  EXPECT_FALSE(m.simplifiedEndUI->gameObject()->activeSelf());
}

TEST_F(HoopGameManagerTest, BallNumbersOutsideTheRackAreLoggedAndIgnored) {
  Build(m);
  LogCapture cap;
  // The rack holds balls 0-24, so 25 is the first number past its end; -1 and -3 test the lower
  // side.
  m.gm->ShootAccrucy(1.0f, 25, 0.35f);
  m.gm->AddScore(25, false);
  m.gm->AddScore(-1, false);
  m.gm->MissBall(40);
  m.gm->AddOpponentScore(25, false);
  m.gm->OpponentMissBall(-3);
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "make of ball 25 ignored"));
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "miss of ball 40 ignored"));
  EXPECT_EQ(m.gm->score, 0);
  EXPECT_EQ(m.gm->shoots, 0);
  EXPECT_EQ(m.gm->opponentScore, 0);
  EXPECT_EQ(m.gm->opponentShoots, 0);
  // A bonus carries no ball number.
  m.gm->AddScore(99, true);
  // The same kind of out-of-range number is accepted when the bonus flag is set, and it adds one
  // point.
  EXPECT_EQ(m.gm->score, 1);
}

TEST_F(HoopGameManagerTest, ABallDestroyedInFlightCountsAsAMiss) {
  Build(m);
  // All but the last shot are settled, so the match now depends on ball 24 alone.
  for (int i = 0; i < 24; ++i) m.PlayerShot(i, true, 0.9f);
  // The launch below passes no ball object; the name and the tag are what tie this one to shot 24.
  auto* stuck = GameObject::Create("24");
  stuck->set_tag("playerBall");
  m.gm->ShootAccrucy(0.9f, 24, 0.35f);
  // -1 marks a ball that is launched but not yet settled.
  EXPECT_EQ(m.gm->pointsArr[24], -1);
  Match::Run(0.5f);
  EXPECT_FALSE(m.gm->MatchEnded());  // still sitting on the rim
  Object::Destroy(stuck);
  // Destroying is not immediate, so the engine gets two frames to remove the ball and let the
  // manager notice.
  Match::Run(2.0f / 60.0f);
  EXPECT_EQ(m.gm->pointsArr[24], 0);
  EXPECT_EQ(m.gm->shoots, 25);
  EXPECT_EQ(m.gm->pointsInRow, 0);
  // Without this rule a ball that disappears would leave its shot open and the match could never
  // end.
  EXPECT_TRUE(m.gm->MatchEnded());
}

TEST_F(HoopGameManagerTest, ADestroyedBallThatWasRegisteredChangesNothing) {
  Build(m);
  auto* ball = GameObject::Create("ball");
  // This time the ball is handed over with the launch, so its destruction is reported for shot 3.
  m.gm->ShootAccrucy(0.9f, 3, 0.35f, ball);
  m.gm->AddScore(3, false);
  Object::Destroy(ball);
  Match::Run(2.0f / 60.0f);
  // The make came first and settled the shot; removing the ball afterwards must not turn it into a
  // miss.
  EXPECT_EQ(m.gm->pointsArr[3], 1);
  EXPECT_EQ(m.gm->shoots, 1);
  // A direct report for the settled shot is ignored in the same way.
  m.gm->BallDestroyed(3, true);
  EXPECT_EQ(m.gm->shoots, 1);
}

TEST_F(HoopGameManagerTest, SideBySideEndsWhenBothSidesHaveFiveShotsInEitherOrder) {
  // Run in both orders, because the end has to be noticed by whichever side finishes last.
  for (bool playerFirst : {true, false}) {
    FreshWorld("AiMode1");
    Match fresh;
    Build(fresh, true);
    HoopGameManager* gm = fresh.gm;
    ASSERT_EQ(gm->gameMode, GameMode::ai_mode_1);
    ASSERT_TRUE(gm->opponent);
    EXPECT_EQ(gm->maxShots, 5);
    EXPECT_FALSE(gm->opponent->isDefender);
    // In this mode the opponent uses the second of its racks, the one for side by side play.
    EXPECT_EQ(gm->opponent->ballPool.get(), gm->opponentBallHolder2.get());
    EXPECT_TRUE(gm->playerGroup2->activeSelf());
    EXPECT_FALSE(gm->playerGroup1->activeSelf());
    auto side = [&](bool player) {
      for (int i = 0; i < 5; ++i) player ? fresh.PlayerShot(i, true, 0.9f) : fresh.OpponentShot(i, true);
    };
    side(playerFirst);
    // Five shots from one side alone are not enough.
    EXPECT_FALSE(gm->MatchEnded()) << playerFirst;
    side(!playerFirst);
    EXPECT_TRUE(gm->MatchEnded()) << playerFirst;
    EXPECT_EQ(gm->opponentScore, 6);  // four ones and a two for the last ball
    EXPECT_EQ(gm->opponentPointsArr[4], 2);
    EXPECT_EQ(gm->textScore->text, "6 : 6");
  }
}

TEST_F(HoopGameManagerTest, DefendingModeChangesSidesAfterThePlayersFifthShot) {
  FreshWorld("AiMode2");
  Build(m, true);
  HoopGameManager* gm = m.gm;
  ASSERT_EQ(gm->gameMode, GameMode::ai_mode_2);
  ASSERT_TRUE(gm->player && gm->opponent);
  EXPECT_TRUE(gm->opponent->isDefender);
  // Both places are noted before the first shot, since the change of sides swaps them.
  Vector3 playerAt = gm->player->transform()->position();
  Vector3 opponentAt = gm->opponent->transform()->position();
  EXPECT_EQ(opponentAt, gm->opponentPos3->position());

  gm->GameEnd();  // before the change of sides: nothing
  EXPECT_FALSE(gm->MatchEnded());
  EXPECT_TRUE(m.events.empty());

  // Balls 0, 2 and 4 go in for 1 + 1 + 2 = 4 points, and the fifth shot triggers the change of
  // sides.
  for (int i = 0; i < 5; ++i) m.PlayerShot(i, i % 2 == 0, 0.9f);
  EXPECT_TRUE(gm->changeSide);
  EXPECT_TRUE(m.cameraDefend->activeSelf());
  EXPECT_EQ(gm->player->transform()->position(), opponentAt);
  EXPECT_EQ(gm->opponent->transform()->position(), playerAt);
  EXPECT_TRUE(gm->player->isDefender);
  EXPECT_FALSE(gm->opponent->isDefender);
  EXPECT_FALSE(gm->MatchEnded());

  // Four misses keep the match open: the opponent's shots count as well, not only its points.
  for (int i = 0; i < 4; ++i) m.OpponentShot(i, false);
  EXPECT_FALSE(gm->MatchEnded());
  m.OpponentShot(4, true);
  EXPECT_TRUE(gm->MatchEnded());
  EXPECT_EQ(gm->textScore->text, "4 : 2");  // balls 0, 2 and the money ball 4
}

TEST_F(HoopGameManagerTest, SkyIsOneOfTheFirstFiveAndKeepsTurning) {
  std::vector<std::shared_ptr<Material>> skies;
  // Six skies are offered although only five may be chosen, so a pick of the sixth would be
  // caught.
  for (int i = 0; i < 6; ++i) skies.push_back(std::make_shared<Material>());
  // One seed could hit an allowed sky by luck; twelve different ones make a wrong range much more
  // likely to show.
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    FreshWorld();
    Random::InitState(seed);
    auto* go = GameObject::Create("HoopGameManager");
    go->AddComponent<HoopGameManager>()->Skyboxes = skies;
    Engine::Tick(1.0f / 60.0f);
    auto it = std::find(skies.begin(), skies.end(), RenderSettings::skybox());
    ASSERT_NE(it, skies.end());
    EXPECT_LT(it - skies.begin(), 5);
  }
  Match::Run(1.0f);
  // The loop leaves its last world running, and there the rotation equals the game time, one
  // degree for each second.
  EXPECT_FLOAT_EQ(RenderSettings::skybox()->GetFloat("_Rotation"), Time::time());
}

TEST_F(HoopGameManagerTest, MakeSoundFollowsTheSoundSetting) {
  auto* go = GameObject::Create("HoopGameManager");
  // The sound source sits on the manager's own object, where the manager finds it.
  auto* source = go->AddComponent<AudioSource>();
  auto* gm = go->AddComponent<HoopGameManager>();
  gm->throughNetAudio = AudioClip::FromFloats("swish", std::vector<float>(441, 0.1f));
  Engine::Tick(1.0f / 60.0f);
  gm->ShootAccrucy(0.9f, 0, 0.35f);
  gm->AddScore(0, false);
  EXPECT_EQ(source->playCount(), 1);
  EXPECT_EQ(source->clip, gm->throughNetAudio);
  // The setting is looked up when the sound is due, so a change in the middle of a match works
  // without a new Build.
  PlayerPrefs::SetInt("SoundActive", 0);
  gm->ShootAccrucy(0.9f, 1, 0.35f);
  gm->AddScore(1, false);
  // The second make still scores, but the count stays at one because nothing was played.
  EXPECT_EQ(source->playCount(), 1);
}

}  // namespace
