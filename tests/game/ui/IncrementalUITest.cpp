// The upgrade panel: affordability, purchases, and upgrades paid by a video.
#include "game/ui/IncrementalUI.h"

#include <set>

#include "game/controllers/AdsManager.h"
#include "game/data/Constants.h"
#include "game/data/LevelDataFixture.h"
#include "platform/core/Random.h"
#include "platform/services/AdsSimulatedProvider.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace {

// Builds a three-item upgrade panel by hand over a fake account, so a test can set coins, press a
// button and read the labels back. All arrays share one order, 0 accuracy, 1 coins, 2 offline, and
// videoOffer() indexes them too.
class IncrementalUITest : public LevelDataTest {
 protected:
  void SetUp() override {
    LevelDataTest::SetUp();
    Random::InitState(7);
    sdk = dynamic_cast<AdsSimulatedProvider*>(&AdsSdk::Current());
    account = AddAccount();
    GameObject::Create("AdsManager")->AddComponent<AdsManager>();

    Scene* scene = SceneManager::GetActiveScene();
    // References are filled in after AddComponent, so the wiring stays between BeginBuild and
    // EndBuild and is complete before the Frame below runs the Starts.
    scene->BeginBuild();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>()->Stretch();
    GameObject* panelObject = GameObject::Create("IncrementalUI");
    panelObject->transform()->SetParent(canvas->transform(), false);
    panelObject->AddComponent<RectTransform>()->Stretch();
    auto* group = panelObject->AddComponent<CanvasGroup>();
    panel = panelObject->AddComponent<IncrementalUI>();
    panel->m_Group = group;
    const char* names[] = {"Accuracy", "Coins", "Offline"};
    for (int i = 0; i < 3; ++i) {
      GameObject* b = Widget(std::string(names[i]) + "Button", panelObject);
      auto* button = b->AddComponent<Button>();
      buttons[i] = button;
      auto* lv = Widget("Lv", b)->AddComponent<Text>();
      auto* cost = Widget("Cost", b);
      auto* price = cost->AddComponent<Text>();
      auto* badge = Widget("RvImage", b);
      auto* item = b->AddComponent<IncrementalItem>();
      // The item holds the object while the panel holds the Text on it, so switching the object
      // off for a video offer takes the price label away as well.
      item->cost = cost;
      item->RvImage = badge;
      item->button = button;
      items[i] = item;
      panel->incrementalItems.push_back(item);
      levels[i] = lv;
      prices[i] = price;
    }
    panel->_accuracyButton = buttons[0];
    panel->_coinsButton = buttons[1];
    panel->_offlineButton = buttons[2];
    panel->_accuracyLv = levels[0];
    panel->_accuracyCost = prices[0];
    panel->_coinsLv = levels[1];
    panel->_coinsCost = prices[1];
    panel->_offlineLv = levels[2];
    panel->_offlineCost = prices[2];
    scene->EndBuild();
    Frame();  // Starts: the panel hides, the advertising SDK initialises
  }
  void TearDown() override { LevelDataTest::TearDown(); }

  GameObject* Widget(const std::string& name, GameObject* parent) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    go->AddComponent<RectTransform>();
    return go;
  }
  void ShowPanel() {
    panel->Show();
    for (int i = 0; i < 30; ++i) Frame();  // the fade completes; input returns
  }
  std::vector<bool> Enabled() const {
    return {buttons[0]->interactable, buttons[1]->interactable, buttons[2]->interactable};
  }
  std::vector<bool> Badges() const { return {items[0]->IsRv(), items[1]->IsRv(), items[2]->IsRv()}; }
  // Answers the rewarded video showing now.
  void EndVideo(bool watched) {
    // Both answers act on a video already on show, so the button press has to come first.
    if (watched)
      sdk->FinishNow();
    else
      sdk->Skip();
    Frame();
  }

  AdsSimulatedProvider* sdk = nullptr;
  FakeLevelAccount* account = nullptr;
  IncrementalUI* panel = nullptr;
  Button* buttons[3] = {};
  IncrementalItem* items[3] = {};
  Text* levels[3] = {};
  Text* prices[3] = {};
};

// Each upgrade costs 50 at level 0, so 60 coins cover any one of them. After one purchase 10 are
// left, below both the new price of 55 and the 50 of the other two, and all three go off.
TEST_F(IncrementalUITest, SixtyCoinsEnableAllThreeAndOnePurchaseDisablesThem) {
  // A video is ready unless switched off here, and its offer would enable a button without coins.
  sdk->SetReady("rewardedVideo", false);
  account->SetCoins(60);
  ShowPanel();
  EXPECT_EQ(Enabled(), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(levels[0]->text, "lv 0");
  EXPECT_EQ(prices[0]->text, "50");
  EXPECT_EQ(Badges(), (std::vector<bool>{false, false, false}));
  EXPECT_TRUE(items[0]->cost->activeSelf());
  EXPECT_FALSE(items[0]->RvImage->activeSelf());

  buttons[0]->Press();
  EXPECT_EQ(account->Coins(), 10.0f);
  EXPECT_EQ(account->AccuracyLevel(), 1);
  EXPECT_EQ(BinaryPrefs::GetInt(Constants::AccuracyLevel, 0), 1);
  EXPECT_EQ(levels[0]->text, "lv 1");
  EXPECT_EQ(prices[0]->text, "55");
  EXPECT_EQ(prices[1]->text, "50");
  EXPECT_EQ(Enabled(), (std::vector<bool>{false, false, false}));
  buttons[1]->Press();  // disabled: nothing happens
  EXPECT_EQ(account->Coins(), 10.0f);
  EXPECT_EQ(account->CoinsLevel(), 0);
}

// Two guards are checked apart: the refresh that switches buttons off, and the purchase itself,
// which has to look at level and balance again because a click can reach a button that is still
// on.
TEST_F(IncrementalUITest, TopLevelAndStaleButtonsNeverOverdrawTheBalance) {
  sdk->SetReady("rewardedVideo", false);
  // At the top level the price stays capped, the button stays off, the label says so.
  account->SetAccuracyLevel(185);
  // Just under the int limit of 2147483647, so a lack of money cannot be what keeps the button
  // off.
  account->SetCoins(2.1e9f);
  ShowPanel();
  EXPECT_EQ(prices[0]->text, "MAX");
  EXPECT_FALSE(buttons[0]->interactable);
  EXPECT_TRUE(buttons[1]->interactable);
  // A click that comes anyway buys nothing.
  buttons[0]->interactable = true;
  buttons[0]->Press();
  EXPECT_EQ(account->AccuracyLevel(), 185);
  EXPECT_EQ(account->Coins(), 2.1e9f);

  // A button left on by an earlier refresh does not charge a balance that no longer covers it.
  account->SetCoins(60);
  panel->RefreshState();
  ASSERT_TRUE(buttons[1]->interactable);
  // SetCoins does not refresh the panel, so the button is still on from the 60 coins when a price
  // of 50 meets a balance of 20.
  account->SetCoins(20);
  buttons[1]->Press();
  EXPECT_EQ(account->Coins(), 20.0f);
  EXPECT_EQ(account->CoinsLevel(), 0);
  EXPECT_FALSE(buttons[1]->interactable) << "the refusal refreshes the panel";
  EXPECT_GE(BinaryPrefs::GetInt(Constants::Coins, 0), 0);
}

// Button states are a snapshot: coins credited later change nothing until RefreshState runs.
TEST_F(IncrementalUITest, PanelHidesTheBannerAndFollowsCoinsOnlyAtARefresh) {
  auto* ads = AdsManager::Instance();
  ads->ShowBanner();
  sdk->SetReady("rewardedVideo", false);
  ShowPanel();
  EXPECT_FALSE(sdk->bannerVisible());
  EXPECT_EQ(Enabled(), (std::vector<bool>{false, false, false}));
  account->SetCoins(500);  // credited while the panel is up
  EXPECT_EQ(Enabled(), (std::vector<bool>{false, false, false}));
  panel->RefreshState();
  EXPECT_EQ(Enabled(), (std::vector<bool>{true, true, true}));
}

// With 0 coins nothing is affordable, so an enabled button can only come from the offer. The same
// badge is pressed twice: a skipped video leaves it open, a watched one raises that item by a
// level.
TEST_F(IncrementalUITest, VideoOfferIsOneClickableBadgeThatUpgradesWithoutCharging) {
  ShowPanel();  // 0 coins, a video ready
  int offer = panel->videoOffer();
  // Stops the test when there is no offer, since the value indexes the arrays below.
  ASSERT_GE(offer, 0);
  std::vector<bool> badges(3, false), enabled(3, false);
  badges[offer] = enabled[offer] = true;
  EXPECT_EQ(Badges(), badges);
  EXPECT_EQ(Enabled(), enabled);
  EXPECT_FALSE(items[offer]->cost->activeSelf());
  EXPECT_TRUE(items[offer]->RvImage->activeSelf());

  // An aborted video changes nothing and the badge stays.
  buttons[offer]->Press();
  EXPECT_EQ(sdk->showing(), "rewardedVideo");
  EndVideo(false);
  EXPECT_EQ(account->Coins(), 0.0f);
  EXPECT_EQ(account->AccuracyLevel() + account->CoinsLevel() + account->OfflineLevel(), 0);
  EXPECT_TRUE(items[offer]->IsRv());

  // A completed one upgrades for free and draws a new offer.
  int draws = account->coinWrites;
  buttons[offer]->Press();
  EndVideo(true);
  int levelsNow[] = {account->AccuracyLevel(), account->CoinsLevel(), account->OfflineLevel()};
  EXPECT_EQ(levelsNow[offer], 1);
  EXPECT_EQ(levelsNow[0] + levelsNow[1] + levelsNow[2], 1);
  EXPECT_EQ(account->Coins(), 0.0f);
  // Writes are counted besides the balance, because a charge that is paid back would also end at 0
  // coins.
  EXPECT_EQ(account->coinWrites, draws) << "no charge at all";
  EXPECT_EQ(levels[offer]->text, "lv 1");
  EXPECT_GE(panel->videoOffer(), 0) << "a new offer is drawn";
}

// A refresh alone draws an offer, with the panel still hidden. Equality with {0, 1, 2} proves both
// that each item gets a turn within 40 refreshes and that none of them ended without an offer, as
// a negative value would be in the set.
TEST_F(IncrementalUITest, OfferMovesBetweenItemsAcrossRefreshes) {
  std::set<int> seen;
  for (int i = 0; i < 40; ++i) {
    panel->RefreshState();
    seen.insert(panel->videoOffer());
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
}

}  // namespace
