/*
 * Plays the end of a level on the loaded scene and checks what the result, game-over, settings and
 * menu screens show and pay. Finish sets a score and goal results on the manager and enters the
 * COMPLETE phase; the screen then runs a timed sequence that the tests step through with Seconds,
 * reading labels, dots and coins on the way. Screens and manager are singletons of the loaded
 * scene, so SetUp has to load it before fetching them. The last test needs no scene and checks the
 * score popup's wording.
 */
#include "../scenes/LevelSceneFixture.h"

#include "game/ui/GameComplete.h"
#include "game/ui/InGameUI.h"
#include "game/ui/MainMenuScreen.h"
#include "game/ui/MissionComplete.h"
#include "game/ui/ProgressionBar.h"
#include "game/ui/SettingUI.h"
#include "platform/services/AdsSimulatedProvider.h"
#include "platform/services/Localization.h"
#include "platform/ui/Image.h"

// The level scene's screens over its real manager.
class LevelScreensTest : public LevelSceneTest {
 protected:
  void SetUp() override {
    LevelSceneTest::SetUp();
    Load();
    Frames(2);
    m = GameManager::Instance();
    screen = MissionComplete::Instance();
    // Fatal checks, because the tests use both pointers without testing them again.
    ASSERT_NE(m, nullptr);
    ASSERT_NE(screen, nullptr);
  }
  // Adding 0.5 rounds to the nearest frame. 1.05f * 60 comes out a hair under 63, and plain
  // truncation would run 62 frames.
  static void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
  // A finished game of `score` points with the mission met or not.
  void Finish(int score, bool met) {
    // Score and goal flags go in before the phase change, because entering COMPLETE makes the
    // screen read them: the tests look at title and coins with no frame in between.
    m->SetCurrentScore(score);
    m->MissionComplete = met;
    m->GoalComplete.assign(static_cast<std::size_t>(m->missionData().goalCount()), met);
    m->ChangePhase(GamePhase::COMPLETE);
  }
  // Counts dots that are both active and in the lit colour; a dot that was switched off can keep
  // that colour and must not count.
  int LitDots() const {
    int lit = 0;
    for (auto& dot : ProgressionBar::Instance()->_points)
      if (dot && dot->gameObject()->activeSelf() && dot->color == ProgressionBar::Instance()->activatedColor) ++lit;
    return lit;
  }
  // An unset reference counts as inactive, so only an expected true also proves that the reference
  // is wired.
  static bool Active(const Ref<GameObject>& go) { return go && go->activeSelf(); }
  static bool Active(const Ref<Button>& b) { return b && b->gameObject()->activeSelf(); }
  GameManager* m = nullptr;
  MissionComplete* screen = nullptr;
};

TEST_F(LevelScreensTest, BriefingInTheMainMenu) {
  EXPECT_TRUE(screen->visible());
  EXPECT_EQ(screen->_title->text, "LEVEL 1");
  EXPECT_EQ(screen->_score->text, "0");
  EXPECT_EQ(screen->_perfects->text, "0");
  EXPECT_FALSE(Active(screen->_rewards));
  EXPECT_FALSE(Active(screen->_button));
  EXPECT_FALSE(Active(screen->_rvButton));
  EXPECT_FALSE(Active(screen->_skipButton));
  EXPECT_TRUE(Active(screen->_closeButton));
  // Level 1 has one goal: one row shown, the others off.
  EXPECT_TRUE(screen->goalItems[0]->gameObject()->activeSelf());
  EXPECT_FALSE(screen->goalItems[1]->gameObject()->activeSelf());
  EXPECT_FALSE(screen->goalItems[0]->_desc->text.empty());
}

// The sequence runs on one clock from Finish: the tick is in by 1.05 s, the three dots are lit by
// 1.40 s, and the next level is triggered between 1.40 s and 1.60 s.
TEST_F(LevelScreensTest, MetMissionTicksFillsTheBarAndPaysOnContinue) {
  m->SetCoinsLevel(5);  // bonus 1.5
  Finish(40, true);
  // 40 points times the bonus of 1.5.
  EXPECT_EQ(screen->_coins->text, "60");
  EXPECT_TRUE(Active(screen->_rvButton));
  EXPECT_FALSE(Active(screen->_skipButton));
  EXPECT_FALSE(Active(screen->_closeButton));
  // The level moves on as soon as the result is known.
  EXPECT_EQ(m->CurrentLevel(), 2);
  EXPECT_EQ(m->CurrentProgression(), 0);
  EXPECT_EQ(screen->_title->text, Localization::Get("LEVEL COMPLETE"));
  EXPECT_EQ(screen->_buttonText->text, Localization::Get("NEXT LEVEL"));
  Seconds(1.05f);  // 0.5 s, then the one goal's tick
  EXPECT_TRUE(Active(screen->goalItems[0]->_imageTick));
  EXPECT_FALSE(Active(screen->goalItems[0]->_imageCross));
  Seconds(0.35f);
  EXPECT_EQ(LitDots(), 3);
  EXPECT_FALSE(screen->nextLevelTriggered);
  Seconds(0.2f);
  EXPECT_TRUE(screen->nextLevelTriggered);

  // The argument multiplies the coins; 1 is the plain claim. Payment waits for the coin animation,
  // which is over within 1.05 s, and only then does the court transition start.
  screen->ContinueClick(1);
  EXPECT_TRUE(Active(screen->_coinsAnimation));
  Seconds(1.05f);
  EXPECT_FALSE(Active(screen->_coinsAnimation));
  EXPECT_FLOAT_EQ(m->Coins(), 60.0f);  // AddCoins(40) with the bonus
  EXPECT_EQ(CourtManager::Instance()->transitionsRunning(), 1);
  Seconds(3.0f);
  EXPECT_EQ(m->CurrentPhase(), GamePhase::MAIN_MENU);
}

TEST_F(LevelScreensTest, VideoTriplesTheCoins) {
  Finish(40, true);
  auto* ads = dynamic_cast<AdsSimulatedProvider*>(&AdsSdk::Current());
  ASSERT_NE(ads, nullptr);
  ads->SetAutoResult(ShowResult::Finished);
  screen->OnRVClicked();
  Seconds(1.2f);
  // 40 points times 3 for the video, with no coin upgrade to add a bonus.
  EXPECT_FLOAT_EQ(m->Coins(), 120.0f);  // AddCoins(120) at bonus 1
}

// A failed mission offers the skip video in place of the coin video. The coins are left out here;
// the next test covers them.
TEST_F(LevelScreensTest, FailedMissionRetriesOrSkipsByVideo) {
  Finish(5, false);
  EXPECT_EQ(screen->_title->text, Localization::Get("LEVEL FAILED"));
  EXPECT_EQ(screen->_buttonText->text, Localization::Get("TRY AGAIN"));
  EXPECT_FALSE(Active(screen->_rvButton));
  EXPECT_TRUE(Active(screen->_skipButton));
  Seconds(2.0f);
  EXPECT_TRUE(Active(screen->goalItems[0]->_imageCross));
  EXPECT_EQ(LitDots(), 0);

  // A skipped video changes nothing; a watched one skips the level.
  auto* ads = dynamic_cast<AdsSimulatedProvider*>(&AdsSdk::Current());
  ads->SetAutoResult(ShowResult::Skipped);
  screen->OnSkipClicked();
  Seconds(1.5f);
  EXPECT_EQ(m->CurrentLevel(), 1);
  EXPECT_EQ(m->CurrentPhase(), GamePhase::COMPLETE);
  ads->SetAutoResult(ShowResult::Finished);
  screen->OnSkipClicked();
  Seconds(1.5f);
  EXPECT_EQ(m->CurrentLevel(), 2);
  // Skipping by video leads into the same court transition as a met mission.
  EXPECT_EQ(CourtManager::Instance()->transitionsRunning(), 1);
}

// The 5 points are still paid as 5 coins, but the level stays and no transition runs, so the menu
// is back within 1.1 s.
TEST_F(LevelScreensTest, FailedMissionContinueReturnsOnTheSameLevel) {
  Finish(5, false);
  screen->ContinueClick(1);
  Seconds(1.1f);
  EXPECT_EQ(m->CurrentPhase(), GamePhase::MAIN_MENU);
  EXPECT_EQ(m->CurrentLevel(), 1);
  EXPECT_FLOAT_EQ(m->Coins(), 5.0f);
  EXPECT_EQ(CourtManager::Instance()->transitionsRunning(), 0);
}

// Progress 2 plus 2 points makes 4 on a level of 3 steps. One point fills the last dot, the other
// is dropped, and level 2 starts at 0 instead of 1.
TEST_F(LevelScreensTest, GameCompleteDropsPointsPastTheLevel) {
  GameComplete* old = GameComplete::Instance();
  ASSERT_NE(old, nullptr);
  m->SetCurrentProgression(2);
  m->levelProgressionPoints = 2;
  // Draws two of three dots lit, so that the 3 counted later means exactly one was added.
  ProgressionBar::Instance()->UpdateProgression(1, 2, 3, false);
  old->Show();
  EXPECT_EQ(m->CurrentLevel(), 2);
  EXPECT_EQ(m->CurrentProgression(), 0);
  EXPECT_EQ(old->_buttonText->text, "NEXT LEVEL");
  Seconds(0.65f);
  EXPECT_EQ(LitDots(), 3);  // one dot added
  Seconds(0.25f);
  EXPECT_TRUE(old->nextLevelTriggered);
}

TEST_F(LevelScreensTest, SettingsPanel) {
  SettingUI* settings = SettingUI::Instance();
  ASSERT_NE(settings, nullptr);
  // Before any shot the percentage reads 0.00%.
  settings->Show();
  EXPECT_EQ(settings->_percentage->text, "0.00%");
  EXPECT_EQ(settings->_shots->text, "0/0");
  m->SetCareerShoots(10);
  m->SetCareerPoints(7);
  settings->Show();
  EXPECT_EQ(settings->_shots->text, "7/10");
  EXPECT_EQ(settings->_percentage->text, "70.00%");
  // Switches: absent reads on; on → 0 → 1; a stray 2 reads off and stays off.
  EXPECT_TRUE(settings->_soundTick->activeSelf());
  settings->SwitchSound();
  // The default of 1 means an absent key would read as on, so a 0 proves that the switch stored
  // its value.
  EXPECT_EQ(PlayerPrefs::GetInt("SoundActive", 1), 0);
  EXPECT_FALSE(settings->_soundTick->activeSelf());
  settings->SwitchSound();
  EXPECT_EQ(PlayerPrefs::GetInt("SoundActive", 1), 1);
  EXPECT_TRUE(settings->_soundTick->activeSelf());
  PlayerPrefs::SetInt("HapticActive", 2);
  settings->SwitchHaptic();
  EXPECT_EQ(PlayerPrefs::GetInt("HapticActive", 1), 0);
  EXPECT_FALSE(settings->_hapticTick->activeSelf());
}

// The menu is checked straight after a phase change, the banner two frames later. The high score
// is set while the menu is up and read once it comes back.
TEST_F(LevelScreensTest, MainMenuAndBannerFollowThePhases) {
  MainMenuScreen* menu = MainMenuScreen::Instance();
  ASSERT_NE(menu, nullptr);
  auto* ads = dynamic_cast<AdsSimulatedProvider*>(&AdsSdk::Current());
  ASSERT_NE(ads, nullptr);
  EXPECT_TRUE(menu->visible());
  EXPECT_FALSE(ads->bannerVisible());
  m->SetHighScore(33);
  m->ChangePhase(GamePhase::GAME);
  EXPECT_FALSE(menu->visible());
  EXPECT_FALSE(screen->visible());
  Frames(2);
  EXPECT_TRUE(ads->bannerVisible());
  m->ChangePhase(GamePhase::MAIN_MENU);
  EXPECT_TRUE(menu->visible());
  EXPECT_EQ(menu->_highScoreText->text, "33");
  Frames(2);
  EXPECT_FALSE(ads->bannerVisible());
  menu->StartButtonClicked();  // no classic manager here: nothing happens
}

// Only type 3 prints the combo count; type 1 with a combo of 2 leaves it out. Type 7 gets the
// plain form of type 0, so a value without wording of its own still shows its points.
TEST(InGameUITest, ComboTexts) {
  struct Case {
    int type, score, combo;
    std::string text;
  } cases[] = {{0, 1, 1, "+ 1"},
               {1, 2, 2, Localization::Get("Perfect") + " +2"},
               {2, 2, 1, Localization::Get("MoneyBall") + " +2"},
               {3, 5, 8, Localization::Get("Combo") + " X8 +5"},
               {7, 4, 2, "+ 4"}};
  for (const Case& c : cases)
    EXPECT_EQ(InGameUI::ComboText(static_cast<SCORE_TYPE>(c.type), c.score, c.combo), c.text) << c.type;
}
