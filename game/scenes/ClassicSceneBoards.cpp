/*
 * Builds two overlays of the classic scene, the leaderboard and the achievements list, and ties
 * them to the match manager. Each builder first adds its rules component to the scene, then lays
 * out the widgets, gives the UI component its row container and model row, and stores the panel in
 * the manager. Both panels are left inactive, and their buttons act through the manager.
 */
#include "game/scenes/ClassicSceneBoards.h"

#include "game/controllers/AchievementRules.h"
#include "game/controllers/HoopGameManager.h"
#include "game/controllers/RankManager.h"
#include "game/scenes/AchievementsList.h"
#include "game/scenes/SceneKit.h"
#include "game/ui/AchievementsUI.h"
#include "game/ui/FloatingText.h"
#include "game/ui/RankItem.h"
#include "game/ui/RankUI.h"
#include "platform/core/Scene.h"
#include "platform/services/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace GameScenes {

using namespace SceneKit;
using namespace SceneKit::Palette;

namespace {

// A column of fixed-size rows from the top of `parent`.
RectTransform* Column(Scene& scene, const char* name, Transform* parent, Vector2 pos, Vector2 size, float spacing) {
  RectTransform* rt = Widget(scene, name, parent, {0.5f, 0.5f}, pos, size);
  auto* layout = rt->gameObject()->AddComponent<VerticalLayoutGroup>();
  layout->spacing = spacing;
  // Rows are packed from the top, and with expansion off below, a short list leaves its free space
  // at the bottom instead of spreading out.
  layout->childAlignment = TextAnchor::UpperCenter;
  layout->childForceExpandWidth = false;
  layout->childForceExpandHeight = false;
  return rt;
}
}  // namespace

void BuildLeaderboard(Scene& scene, Transform* canvas, HoopGameManager& manager) {
  scene.CreateGameObject("RankManager")->AddComponent<RankManager>();

  Image* panel = Panel(scene, "RankUI", canvas, {0.5f, 0.5f}, {0, 60}, {920, 1220}, kListPanel, 40);
  Transform* p = panel->transform();
  Label(scene, "Title", p, {0.5f, 0.5f}, {0, 500}, {840, 120}, Localization::Get("Leaderboard"), 84,
        TextAnchor::MiddleCenter, kGold, true);
  Label(scene, "Subtitle", p, {0.5f, 0.5f}, {0, 410}, {840, 70}, Phrase("You won!"), 52, TextAnchor::MiddleCenter,
        kMuted);

  const Vector2 rowSize{840, 112};
  // Six rows of 112 and the five gaps of 14 between them make 742. Around the panel's middle that
  // reaches from 371 to -371, just clear of the subtitle's lower edge at 375 and the claim
  // button's upper edge at -405. The six is the same as `showRankCount` below, so change them
  // together.
  RectTransform* rows = Column(scene, "Rows", p, {0, 0}, {840, 6 * 112 + 5 * 14.0f}, 14);

  // The row template lives beside the rows: the panel rewrites the container's children by position.
  Image* row = Panel(scene, "RankRow", p, {0.5f, 0.5f}, {0, 0}, rowSize, kRow, 24);
  auto* item = row->gameObject()->AddComponent<RankItem>();
  Transform* r = row->transform();
  item->rankText =
      Label(scene, "Rank", r, {0, 0.5f}, {80, 0}, {120, 100}, "1", 52, TextAnchor::MiddleCenter, kGold, true);
  item->nameText =
      Label(scene, "Name", r, {0, 0.5f}, {400, 0}, {480, 100}, "YOU", 52, TextAnchor::MiddleLeft, Color::White(), true);
  item->scoreText = Label(scene, "Score", r, {1, 0.5f}, {-110, 0}, {180, 100}, "0", 52, TextAnchor::MiddleRight,
                          Color::White(), true);
  row->gameObject()->MarkAsTemplate();
  row->gameObject()->SetActive(false);

  auto* ui = panel->gameObject()->AddComponent<RankUI>();
  ui->container = rows->gameObject();
  ui->itemPrefeb = row->gameObject();
  ui->showRankCount = 6;

  // The claim pays the win's reward, hides itself and restarts the match 2 s later.
  Button* claim = MakeButton(scene, "Claim", p, {0.5f, 0.5f}, {0, -480}, {560, 150}, Phrase("CLAIM +{0}", {"20"}),
                             kAccent, nullptr);
  // The press handler runs long after this function has returned, so the manager must live at
  // least as long as the button.
  HoopGameManager* m = &manager;
  // The handler needs the button's own object, which exists only after MakeButton returns; that is
  // why it is subscribed afterwards. The Ref gives null instead of a dangling pointer if the
  // object has been destroyed by then.
  Ref<GameObject> claimObject(claim->gameObject());
  claim->onClick.Subscribe([m, claimObject] { m->ClaimReward(claimObject.get()); });

  panel->gameObject()->SetActive(false);
  manager.rankUI = ui;
}

// Call this once `manager.redDot` is set: a marker assigned later is not raised above the new
// button.
void BuildAchievementsPanel(Scene& scene, Transform* canvas, HoopGameManager& manager, FloatingText* reward) {
  scene.CreateGameObject("AchievementRules")->AddComponent<AchievementRules>();
  HoopGameManager* m = &manager;

  // A panel object the manager already holds is filled in place, so references to it stay valid;
  // otherwise a full-screen one is made.
  GameObject* root = manager.achievementsUI.get();
  if (!root) root = Stretch(scene, "AchievementsUI", canvas)->gameObject();
  manager.achievementsUI = root;
  // A dim backdrop that keeps presses off the court while the list is open.
  auto* dim = root->AddComponent<Image>();
  dim->color = {0, 0, 0, 0.55f};

  // Closing goes through the same manager call as opening, so the manager learns of both.
  AchievementsList list = BuildAchievementsList(scene, root->transform(), [m] { m->ShowAchievementUI(false); });

  auto* ui = root->AddComponent<AchievementsUI>();
  ui->container = list.content;
  ui->itemPrefeb = list.rowTemplate;
  ui->scrollRect = list.scroll;
  ui->redDot = list.redDot;
  ui->reward = reward;

  // The button that opens the panel; the manager's red marker sits on its corner
  // and the open panel covers both.
  MakeButton(scene, "AchievementsButton", canvas, {0, 1}, {230, -250}, {380, 96}, Localization::Get("Achievements"),
             Color::Hex(0x3C5A99), [m] { m->ShowAchievementUI(true); });
  // Later siblings are drawn on top, so the order of these two steps matters: the marker is raised
  // over the button just made, then the panel over both. Swapped, the marker would show through
  // the open list.
  if (GameObject* marker = manager.redDot.get()) marker->transform()->SetAsLastSibling();
  root->transform()->SetAsLastSibling();

  root->SetActive(false);
}

}  // namespace GameScenes
