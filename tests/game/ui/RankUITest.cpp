/*
 * Checks which six rows of a ranking of 30 the panel shows, and that it reuses them. A test puts a
 * board into the static RankManager::rankList, activates the panel and runs one frame, which
 * builds the rows from the template; later activations and Refresh rewrite those rows in place.
 * The fixture does not reset the static list, so each test assigns it before the panel goes
 * active.
 */
#include <string>
#include <vector>

#include "game/controllers/RankManager.h"
#include "game/ui/RankItem.h"
#include "game/ui/RankUI.h"
#include "platform/core/CoreFixture.h"
#include "platform/core/Transform.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {
// 30 entries on falling scores with "YOU" at 1-based rank `rank` (0: no player).
RankList BoardWithPlayerAt(int rank) {
  RankList list;
  for (int i = 0; i < 30; ++i)
    list.ranks.push_back({i + 1 == rank ? "YOU" : "R" + std::to_string(i + 1), 1000 - 10 * i});
  return list;
}
}  // namespace

class RankUITest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    PlayerPrefs::DeleteAll();

    GameObject* row = GameObject::Create("row");
    auto* item = row->AddComponent<RankItem>();
    item->rankText = GameObject::Create("rank")->AddComponent<Text>();
    item->nameText = GameObject::Create("name")->AddComponent<Text>();
    item->scoreText = GameObject::Create("score")->AddComponent<Text>();
    // The texts become children of the row, so that they belong to the template the panel builds
    // its rows from.
    for (Text* t : {item->rankText.get(), item->nameText.get(), item->scoreText.get()})
      t->transform()->SetParent(row->transform(), false);
    row->MarkAsTemplate();
    rowTemplate = row;
    MakePanel();
  }
  // A fresh inactive panel, as the scene holds it before a win.
  void MakePanel() {
    panel = GameObject::Create("rankUI");
    // Switched off before RankUI is added and wired, so the tests choose the board first and then
    // trigger the first activation.
    panel->SetActive(false);
    container = GameObject::Create("container");
    container->transform()->SetParent(panel->transform(), false);
    ui = panel->AddComponent<RankUI>();
    ui->container = container;
    ui->itemPrefeb = rowTemplate;
  }
  void TearDown() override {
    PlayerPrefs::DeleteAll();
    CoreTest::TearDown();
  }

  // (rank, name) of every shown row, in order.
  std::vector<std::pair<std::string, std::string>> Rows() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (Transform* child : container->transform()->children()) {
      auto* item = child->gameObject()->GetComponent<RankItem>();
      out.emplace_back(item->rankText->text, item->nameText->text);
    }
    return out;
  }
  std::vector<std::string> ShownRanks() const {
    std::vector<std::string> out;
    for (auto& [rank, name] : Rows()) out.push_back(rank);
    return out;
  }

  GameObject* rowTemplate = nullptr;
  GameObject* panel = nullptr;
  GameObject* container = nullptr;
  RankUI* ui = nullptr;
};

// The window is six rows with the player last: rank 7 gives 2 to 7. Up to rank 6, or with no
// player on the board, it stays at 1 to 6.
TEST_F(RankUITest, WindowEndsWithThePlayerOrShowsTheTop) {
  struct Case {
    int playerRank;
    std::vector<std::string> ranks;
  };
  const Case cases[] = {
      {7, {"2", "3", "4", "5", "6", "7"}}, {30, {"25", "26", "27", "28", "29", "30"}},
      {6, {"1", "2", "3", "4", "5", "6"}}, {4, {"1", "2", "3", "4", "5", "6"}},
      {0, {"1", "2", "3", "4", "5", "6"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.playerRank);
    // A new panel for every case, because rows are built only on a panel's first activation.
    MakePanel();
    RankManager::rankList = BoardWithPlayerAt(c.playerRank);
    panel->SetActive(true);
    Frames(1);  // first activation: the enable step finds no rows, the first frame builds them
    EXPECT_EQ(ShownRanks(), c.ranks);
    if (c.playerRank == 7) {
      EXPECT_EQ(Rows().back(), std::make_pair(std::string("7"), std::string("YOU")));
    }
    // Later boards are shown by rewriting the same rows.
    panel->SetActive(false);
    // The second board puts the player at another rank than the first, past the sixth, so the last
    // row must be YOU. No frame runs after the activation: the enable step alone rewrites the
    // rows.
    RankManager::rankList = BoardWithPlayerAt(c.playerRank == 7 ? 12 : 7);
    panel->SetActive(true);
    EXPECT_EQ(container->transform()->childCount(), 6);
    EXPECT_EQ(Rows().back().second, "YOU");
    Object::DestroyImmediate(panel);
  }
}

// Rank 9 holds 1000 - 10 * 8 = 920. With 20 more the player ties with rank 7 on 940 and stays
// behind it, so the new rank is 8 and the window 3 to 8.
TEST_F(RankUITest, RowValuesAreBareNumbersAndRefreshFollowsAClaim) {
  RankManager::rankList = BoardWithPlayerAt(9);
  panel->SetActive(true);
  Frames(1);
  // Kept across the Refresh on purpose: the same row object must show the new values.
  auto* last = container->transform()->GetChild(5)->gameObject()->GetComponent<RankItem>();
  EXPECT_EQ(last->rankText->text, "9");
  EXPECT_EQ(last->nameText->text, "YOU");
  EXPECT_EQ(last->scoreText->text, "920");
  // A claim adds 20: 940 passes the rival on 930 (rank 8).
  RankManager::UpdatePlayerScore(20);
  ui->Refresh();
  EXPECT_EQ(ShownRanks(), (std::vector<std::string>{"3", "4", "5", "6", "7", "8"}));
  EXPECT_EQ(last->nameText->text, "YOU");
  EXPECT_EQ(last->scoreText->text, "940");
}

// 40 rows are asked of 30 entries. The build and the Refresh both meet the mismatch, yet the
// warning is expected once.
TEST_F(RankUITest, MoreRowsThanTheBoardHoldsAreCutToTheBoard) {
  RankManager::rankList = BoardWithPlayerAt(3);
  ui->showRankCount = 40;
  LogCapture cap;
  panel->SetActive(true);
  Frames(1);
  ui->Refresh();
  EXPECT_EQ(container->transform()->childCount(), 30);
  EXPECT_EQ(Rows().back().first, "30");
  EXPECT_EQ(cap.Count("RankUI: showRankCount 40 does not fit a board of 30"), 1);
}
