// The offline earnings panel: decided once per scene load, claimed plainly or
// after a video (three times the coins).
#include "game/ui/OfflineEarningsUI.h"

#include "game/controllers/AdsManager.h"
#include "game/data/Constants.h"
#include "game/data/LevelDataFixture.h"
#include "platform/services/AdsSimulatedProvider.h"
#include "platform/ui/CanvasGroup.h"

namespace {

// Each test first picks how long ago the last moment was stored, then loads the scene, because the
// panel makes its offer during loading. Moments are tick counts on the fixture's clock `now`,
// which a test moves by hand.
class OfflineEarningsUITest : public LevelDataTest {
 protected:
  void SetUp() override {
    LevelDataTest::SetUp();
    sdk = dynamic_cast<AdsSimulatedProvider*>(&AdsSdk::Current());
  }
  void TearDown() override { LevelDataTest::TearDown(); }

  // The scene as it loads: manager, advertising, the panel; then the first frame.
  void LoadScene(std::int64_t savedAgo, bool withMoment = true) {
    // A negative savedAgo stores a moment in the future, as after the clock was set back. Without
    // a moment the key stays absent, as on a first start.
    if (withMoment) BinaryPrefs::SetString(Constants::OfflineTime, std::to_string(now - savedAgo));
    account = AddAccount();
    GameObject::Create("AdsManager")->AddComponent<AdsManager>();
    Scene* scene = SceneManager::GetActiveScene();
    scene->BeginBuild();
    GameObject* go = GameObject::Create("OfflineEarningsUI");
    group = go->AddComponent<CanvasGroup>();
    panel = go->AddComponent<OfflineEarningsUI>();
    panel->m_Group = group;
    panel->_coinsText = Child("Coins", go)->AddComponent<Text>();
    panel->_rvButton = Child("Video", go)->AddComponent<Button>();
    panel->_claimButton = Child("Claim", go)->AddComponent<Button>();
    panel->_coinsAnimation = Child("CoinsAnimation", go);
    panel->_coinsAnimation->SetActive(false);
    scene->EndBuild();
    Frame();
  }
  GameObject* Child(const std::string& name, GameObject* parent) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    return go;
  }
  // Steps whole frames of 1/60 s until the requested time is covered.
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += 1 / 60.f) Frame();
  }
  std::string StoredMoment() { return BinaryPrefs::GetString(Constants::OfflineTime, "<absent>"); }

  AdsSimulatedProvider* sdk = nullptr;
  FakeLevelAccount* account = nullptr;
  OfflineEarningsUI* panel = nullptr;
  CanvasGroup* group = nullptr;
};

TEST_F(OfflineEarningsUITest, TwoHoursAwayOffersAHundredAndTheClaimStoresItsMoment) {
  LoadScene(2 * kHour);
  EXPECT_TRUE(panel->visible());
  EXPECT_EQ(panel->_coinsText->text, "100");
  Run(0.5f);
  EXPECT_EQ(group->alpha, 1.0f);

  now += 36 * OfflineClock::kTicksPerSecond;  // the player reads the panel for a while
  panel->_claimButton->Press();
  EXPECT_TRUE(panel->_coinsAnimation->activeSelf());
  // The two runs bracket the payment: nothing at 0.9 s, everything by 1.1 s.
  Run(0.9f);
  EXPECT_EQ(account->Coins(), 0.0f) << "paid after the coin animation";
  Run(0.2f);
  EXPECT_FALSE(panel->_coinsAnimation->activeSelf());
  // Computed at the claim: 2 h 36 s at 50 an hour.
  EXPECT_EQ(account->Coins(), 100.0f);
  EXPECT_EQ(StoredMoment(), std::to_string(now));
  EXPECT_FALSE(panel->visible());

  // The claim moved the stored moment to `now`, so just these 100 s count: at 72 s a coin they
  // give 1, and the balance goes from 100 to 101.
  now += 100 * OfflineClock::kTicksPerSecond;
  account->ClaimOfflineEarnins(1);  // a second claim at once pays nothing more
  EXPECT_EQ(account->Coins(), 101.0f);
}

// The skipped video comes first, so the second press also shows that the offer survives it. The
// watched one pays 3 times 100.
TEST_F(OfflineEarningsUITest, VideoClaimPaysThreeTimesAndASkippedVideoLeavesThePanel) {
  LoadScene(2 * kHour);
  Run(0.5f);
  EXPECT_TRUE(panel->_rvButton->interactable);
  panel->_rvButton->Press();
  sdk->Skip();
  Run(1.5f);
  EXPECT_EQ(account->Coins(), 0.0f);
  EXPECT_TRUE(panel->visible());

  panel->_rvButton->Press();
  sdk->FinishNow();
  Run(1.5f);
  EXPECT_EQ(account->Coins(), 300.0f);
  EXPECT_FALSE(panel->visible());

  sdk->SetReady("rewardedVideo", false);
  Frame();
  EXPECT_FALSE(panel->_rvButton->interactable);
}

// 71 s is the longest whole number of seconds that earns nothing: 71 * 50 / 3600 is 0.99, which
// rounds down to 0.
TEST_F(OfflineEarningsUITest, NothingToOfferHidesThePanelAndKeepsTheMoment) {
  struct Case {
    const char* what;
    std::int64_t ago;
    bool withMoment;
  } cases[] = {
      {"first start", 0, false},
      {"71 s away", 71 * OfflineClock::kTicksPerSecond, true},
      {"clock set back", -3 * kHour, true},
  };
  for (const auto& c : cases) {
    // Every case gets a new world by calling SetUp and TearDown by hand, inside the pair gtest
    // runs itself, so both have to bear repeated calls.
    SetUp();
    LoadScene(c.ago, c.withMoment);
    EXPECT_FALSE(panel->visible()) << c.what;
    EXPECT_EQ(panel->offered(), 0) << c.what;
    // Short absences must keep the old moment, or they would never add up to a coin. On a first
    // start ago is 0, so the current moment is expected to be stored.
    EXPECT_EQ(StoredMoment(), std::to_string(now - c.ago)) << c.what;
    TearDown();
  }
}

// 24 hours at 50 give 1200; uncapped, 30 hours would give 1500.
TEST_F(OfflineEarningsUITest, LongAbsenceIsCappedAtTwentyFourHours) {
  LoadScene(30 * kHour);
  EXPECT_EQ(panel->_coinsText->text, "1200");
}

}  // namespace
