/*
 * Tests the achievements panel on a small object tree built by hand instead of a loaded scene.
 * SetUp fills the shared achievement list, builds one row as a template and wires up a closed
 * panel; opening the panel turns the unclaimed entries into rows. The tests read those rows back
 * as plain text, press their buttons and check the list, the saved file and the balance that was
 * paid. Preferences and the save folder are wiped before and after each test, because both outlive
 * the objects.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "game/controllers/AchievementManager.h"
#include "game/controllers/AchievementRules.h"
#include "game/controllers/GameManager.h"
#include "game/controllers/HoopGameManager.h"
#include "game/data/GameEvent.h"
#include "game/ui/AchievementItem.h"
#include "game/ui/AchievementsUI.h"
#include "game/ui/FloatingText.h"
#include "platform/core/CoreFixture.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/GameEvents.h"
#include "platform/services/Localization.h"

namespace fs = std::filesystem;

namespace {
// Points is not set here; the first test expects 50 in each unclaimed entry once the panel has
// been opened.
Achievement Make(const std::string& id, GoalTypes goal, int target, int current, bool unlocked, bool claimed = false) {
  Achievement a;
  a.AchievementID = id;
  a.goalTypes = goal;
  a.ProgressTarget = target;
  a.ProgressCurrent = current;
  a.UnlockedStatus = unlocked;
  a.claimed = claimed;
  return a;
}

// Holds what a row shows, so a whole panel can be compared with one expected list through the
// defaulted equality.
struct Row {
  std::string id, desc, progress, reward, button;
  bool clickable;
  bool operator==(const Row&) const = default;
};
// Lets the test framework print a readable row when a comparison fails. It has to stay in Row's
// namespace to be found.
std::ostream& operator<<(std::ostream& os, const Row& r) {
  return os << "{" << r.id << ", \"" << r.desc << "\", " << r.progress << ", " << r.reward << ", " << r.button << ", "
            << (r.clickable ? "clickable" : "not clickable") << "}";
}
}  // namespace

class AchievementsUITest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    PlayerPrefs::DeleteAll();
    fs::remove_all(AchievementStoreBase::SaveFolder());

    GameObject::Create("rules")->AddComponent<AchievementRules>();
    // The mix matters: U1 and U2 can be claimed, C1 is already claimed and must not show, and L1,
    // L2 and N are locked. The two groups are interleaved so that sorting shows, and N has a goal
    // without a description.
    AchievementManager::Instance().AchievementsList = {
        Make("L1", GoalTypes::points, 20, 0, false),      Make("U1", GoalTypes::pointsInRow, 10, 10, true),
        Make("C1", GoalTypes::perfect, 3, 3, true, true), Make("L2", GoalTypes::shots, 100, 75, false),
        Make("U2", GoalTypes::moneyInGame, 3, 3, true),   Make("N", GoalTypes::noUse, 5, 0, false),
    };

    GameObject* row = GameObject::Create("row");
    auto* item = row->AddComponent<AchievementItem>();
    auto child = [&](const char* name) {
      GameObject* go = GameObject::Create(name);
      go->transform()->SetParent(row->transform(), false);
      return go;
    };
    item->slider = child("slider")->AddComponent<Slider>();
    item->progressText = child("progress")->AddComponent<Text>();
    item->button = child("button")->AddComponent<Button>();
    item->rewardText = child("reward")->AddComponent<Text>();
    item->desc = child("desc")->AddComponent<Text>();
    item->buttonText = child("buttonText")->AddComponent<Text>();
    // Marked once its parts are attached and wired; the panel gets this row as its itemPrefeb
    // below.
    row->MarkAsTemplate();

    panel = GameObject::Create("achievementsUI");
    // Kept inactive while its fields are filled in. Activating it, as Open does, is what brings up
    // the rows, and by then the container and the template must be set.
    panel->SetActive(false);
    container = GameObject::Create("container");
    container->transform()->SetParent(panel->transform(), false);
    ui = panel->AddComponent<AchievementsUI>();
    ui->container = container;
    ui->itemPrefeb = row;
    GameObject* floating = GameObject::Create("reward");
    floating->transform()->SetParent(panel->transform(), false);
    ui->reward = floating->AddComponent<FloatingText>();
    ui->reward->text = floating->AddComponent<Text>();
    floating->SetActive(false);
    ui->redDot = GameObject::Create("redDot");
    ui->redDot->SetActive(false);
  }
  void TearDown() override {
    PlayerPrefs::DeleteAll();
    fs::remove_all(AchievementStoreBase::SaveFolder());
    CoreTest::TearDown();
  }
  // The list has to be in its final state for the test before this call; the rows are read after
  // one frame.
  void Open() {
    panel->SetActive(true);
    Frames(1);
  }
  std::vector<Row> Rows() const {
    std::vector<Row> out;
    for (Transform* t : container->transform()->children()) {
      // Rows no longer needed stay in the container as inactive children, so counting children
      // would give too many. The order of the children is the order of the list on screen.
      if (!t->gameObject()->activeSelf()) continue;
      auto* ai = t->gameObject()->GetComponent<AchievementItem>();
      out.push_back({ai->item.AchievementID, ai->desc->text, ai->progressText->text, ai->rewardText->text,
                     ai->buttonText->text, ai->button->interactable});
    }
    return out;
  }
  // Returns null when no visible row has the id. The tests use the result directly, so they ask
  // only for rows that are on show.
  AchievementItem* RowOf(const std::string& id) const {
    for (Transform* t : container->transform()->children()) {
      auto* ai = t->gameObject()->GetComponent<AchievementItem>();
      if (t->gameObject()->activeSelf() && ai->item.AchievementID == id) return ai;
    }
    return nullptr;
  }

  GameObject* panel = nullptr;
  GameObject* container = nullptr;
  AchievementsUI* ui = nullptr;
};

TEST_F(AchievementsUITest, ClaimableFirstThenLockedAndNeverClaimed) {
  Open();
  const std::vector<Row> expected = {
      {"U1", "Make 10 shots in a row", "10/10", "x50", "Claim", true},
      {"U2", "Make 3 money balls in a game", "3/3", "x50", "Claim", true},
      {"L1", "Make 20 points in a game", "0/20", "x50", "Locked", false},
      {"L2", "Shoot 100 times in total", "75/100", "x50", "Locked", false},
      {"N", "", "0/5", "x50", "Locked", false},
  };
  EXPECT_EQ(Rows(), expected);
  // 75 of 100 fills the slider to 0.75.
  EXPECT_FLOAT_EQ(RowOf("L2")->slider->value(), 0.75f);
  EXPECT_FLOAT_EQ(RowOf("U1")->slider->value(), 1.0f);
  EXPECT_EQ(RowOf("L2")->points, 50);
  // Looks at the manager's own entries, not at the rows, to see that the amount reached the shared
  // list as well.
  for (const Achievement& a : AchievementManager::Instance().AchievementsList)
    if (!a.claimed) {
      EXPECT_EQ(a.Points, 50) << a.AchievementID;
    }

  // New unlocks join the claimable rows, in list order, on the next refresh; the rows are reused.
  GameEvents::Raise(GameEvent(25, 22, 0, 0, 0, 0));  // L1 reaches 20 points, L2 100 shots
  ui->Refresh();
  std::vector<std::string> ids, buttons;
  for (const Row& r : Rows()) {
    ids.push_back(r.id);
    buttons.push_back(r.button);
  }
  // L1 now stands before U1 because claimable rows keep the order of the list, not the order in
  // which they were unlocked.
  EXPECT_EQ(ids, (std::vector<std::string>{"L1", "U1", "L2", "U2", "N"}));
  EXPECT_EQ(buttons, (std::vector<std::string>{"Claim", "Claim", "Claim", "Claim", "Locked"}));
  // Five rows were made on opening, and the refresh added none.
  EXPECT_EQ(container->transform()->childCount(), 5);
}

TEST_F(AchievementsUITest, ClaimPaysFiftyCoinsShowsTheRewardAndLeavesTheList) {
  Open();
  auto* manager = GameObject::Create("manager")->AddComponent<HoopGameManager>();  // never ticked: no match set-up
  LogCapture cap;
  RowOf("U1")->button->Press();
  EXPECT_TRUE(cap.Contains("claim:U1"));
  EXPECT_EQ(manager->coins, 50);
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 50);
  EXPECT_TRUE(AchievementManager::Instance().Find("U1")->claimed);
  EXPECT_EQ(ui->reward->text->text, "+50");
  EXPECT_TRUE(ui->reward->gameObject()->activeSelf());
  // Saved at once, claimed flag included.
  auto saved = nlohmann::json::parse(*Files::ReadAll(AchievementManager::Instance().SaveFilePath()));
  // Index 1 is U1's place in the list set up above: the file keeps that order, not the panel's.
  EXPECT_EQ(saved["achievements"][1]["AchievementID"], "U1");
  EXPECT_EQ(saved["achievements"][1]["claimed"], true);

  std::vector<std::string> ids;
  for (const Row& r : Rows()) ids.push_back(r.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"U2", "L1", "L2", "N"}));
  EXPECT_EQ(container->transform()->childCount(), 5) << "the spare row is only hidden";

  // Locked rows cannot be claimed; a claimed one is never paid twice.
  RowOf("L1")->button->Press();
  RowOf("U2")->button->Press();
  // Only U2 adds to the first 50; the press on the locked L1 pays nothing.
  EXPECT_EQ(manager->coins, 100);
  EXPECT_FALSE(AchievementManager::Instance().Find("L1")->claimed);
  // The size is checked first so that the index is valid. With U1 and U2 claimed, L1, L2 and N
  // remain.
  EXPECT_TRUE(Rows().size() == 3u && Rows()[0].id == "L1");
}

TEST_F(AchievementsUITest, LevelVariantIsPaidInDiamondsInstead) {
  Open();
  // Both managers exist here, and the reward must go to the level's one alone: the classic coins
  // stay at 0.
  auto* manager = GameObject::Create("manager")->AddComponent<HoopGameManager>();
  auto* level = GameObject::Create("GameManager")->AddComponent<GameManager>();
  // Written after both managers were created, so the payment has to build on the stored value: 7 +
  // 50 = 57.
  PlayerPrefs::SetInt("coins", 7);
  RowOf("U2")->button->Press();
  EXPECT_EQ(level->Diamonds(), 57) << "50 diamonds, stored as \"coins\"";
  EXPECT_EQ(PlayerPrefs::GetInt("coins", 0), 57);
  EXPECT_EQ(manager->coins, 0);
  EXPECT_TRUE(AchievementManager::Instance().Find("U2")->claimed);
}

// With nobody to pay, the claim must still mark the entry and bring the next claimable row to the
// front.
TEST_F(AchievementsUITest, ClaimWithoutAnyManagerStillClaims) {
  Open();
  RowOf("U1")->button->Press();
  EXPECT_TRUE(AchievementManager::Instance().Find("U1")->claimed);
  EXPECT_EQ(Rows().front().id, "U2");
}

TEST_F(AchievementsUITest, NewAchievementLightsTheMarkerAndFrenchRowsAreLocalised) {
  // Called while the panel is still closed: the marker must light without it.
  ui->NewAchievement();
  EXPECT_TRUE(ui->redDot->activeSelf());
  // Set before opening, as the row texts are filled in then.
  Localization::SetLanguage("fr");
  Open();
  EXPECT_EQ(Rows()[0].desc, "Réussis 10 tirs d'affilée");
  EXPECT_EQ(Rows()[0].button, "Récupérer");
  // Row 3 is L2, after U1, U2 and L1, so both a claimable and a locked row are checked in French.
  EXPECT_EQ(Rows()[3].desc, "Tire 100 fois au total");
  EXPECT_EQ(Rows()[3].button, "Verrouillé");
}
