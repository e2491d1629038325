/*
 * Builds the leaderboard and achievements panels on a bare canvas, without loading the whole
 * classic scene. Each test calls one builder, which hangs its panel under the canvas and stores a
 * reference to it in the manager, then activates the panel, runs a frame and reads the rows.
 * Preferences and the achievement save folder are wiped before and after each test, because both
 * would otherwise carry progress from one test into the next.
 */
#include <filesystem>
#include <string>

#include "game/controllers/AchievementManager.h"
#include "game/controllers/AchievementRules.h"
#include "game/controllers/HoopGameManager.h"
#include "game/controllers/RankManager.h"
#include "game/scenes/ClassicSceneBoards.h"
#include "game/scenes/SceneKit.h"
#include "game/ui/AchievementItem.h"
#include "game/ui/AchievementsUI.h"
#include "game/ui/RankItem.h"
#include "game/ui/RankUI.h"
#include "platform/core/CoreFixture.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/GameEvents.h"
#include "platform/ui/Button.h"

// The two panels as the classic scene builds them, wired to its manager.
class ClassicSceneBoardsTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    PlayerPrefs::DeleteAll();
    std::filesystem::remove_all(AchievementStoreBase::SaveFolder());
    canvas = SceneKit::MakeCanvas(*scene, "Canvas")->transform();
    // The manager's own set-up is not run here: its object stays inactive.
    GameObject* holder = GameObject::Create("HoopGameManager");
    holder->SetActive(false);
    manager = holder->AddComponent<HoopGameManager>();
  }
  void TearDown() override {
    PlayerPrefs::DeleteAll();
    std::filesystem::remove_all(AchievementStoreBase::SaveFolder());
    CoreTest::TearDown();
  }
  Transform* canvas = nullptr;
  HoopGameManager* manager = nullptr;
};

TEST_F(ClassicSceneBoardsTest, LeaderboardShowsSixRowsEndingWithThePlayer) {
  GameScenes::BuildLeaderboard(*scene, canvas, *manager);
  ASSERT_TRUE(manager->rankUI);
  EXPECT_NE(scene->FindObjectOfType<RankManager>(), nullptr);
  GameObject* panel = manager->rankUI->gameObject();
  // The builder must leave the panel hidden, so that the activation further down is what shows it.
  EXPECT_FALSE(panel->activeSelf());

  Frames(1);  // the board is loaded before the first win
  // Put the player 10th so that the window ends with "YOU".
  RankList board;
  // Scores fall from 300 to 271. Index 9 is "YOU" with 291, which is place 10 when counted from
  // one.
  for (int i = 0; i < 30; ++i) board.ranks.push_back({i == 9 ? "YOU" : "R" + std::to_string(i), 300 - i});
  // Replaced after the frame that loads the board and before the panel opens, so that the rows
  // show this list and not the loaded one.
  RankManager::rankList = board;
  panel->SetActive(true);
  Frames(1);
  Transform* rows = manager->rankUI->container->transform();
  // An ASSERT, because GetChild(5) below needs all six rows.
  ASSERT_EQ(rows->childCount(), 6);
  auto* last = rows->GetChild(5)->gameObject()->GetComponent<RankItem>();
  EXPECT_EQ(last->nameText->text, "YOU");
  EXPECT_EQ(last->rankText->text, "10");
  EXPECT_NE(panel->transform()->Find("Claim"), nullptr);
}

TEST_F(ClassicSceneBoardsTest, AchievementsPanelListsTheAuthoredListAndCloses) {
  GameScenes::BuildAchievementsPanel(*scene, canvas, *manager, nullptr);
  GameObject* panel = manager->achievementsUI.get();
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_NE(scene->FindObjectOfType<AchievementRules>(), nullptr);
  const size_t authored = AchievementManager::Instance().AchievementsList.size();
  // With an empty list the row count below would match at zero and there would be no first row to
  // read.
  ASSERT_GT(authored, 0u);

  // Calls the button's press directly, with no pointer events, so this checks the wiring made by
  // the builder and not hit testing.
  canvas->Find("AchievementsButton")->gameObject()->GetComponent<Button>()->Press();
  EXPECT_TRUE(panel->activeSelf());
  Frames(1);
  auto* ui = panel->GetComponent<AchievementsUI>();
  Transform* rows = ui->container->transform();
  ASSERT_EQ(static_cast<size_t>(rows->childCount()), authored);
  auto* first = rows->GetChild(0)->gameObject()->GetComponent<AchievementItem>();
  EXPECT_EQ(first->desc->text, "Make 10 points in a game");
  EXPECT_EQ(first->buttonText->text, "Locked");
  // With no saved progress the first row is locked, and a locked row must not take a claim.
  EXPECT_FALSE(first->button->interactable);

  panel->transform()->Find("Box/Close")->gameObject()->GetComponent<Button>()->Press();
  EXPECT_FALSE(panel->activeSelf());
}
