// The level scene's achievements panel: the same rows as the classic scene's
// (claimable first, then locked), opened from the main menu. A claim here
// pays 50 diamonds, the classic variant's coins.
#include "game/controllers/AchievementRules.h"
#include "game/scenes/AchievementsList.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/SceneKit.h"
#include "game/ui/AchievementsUI.h"
#include "game/ui/FloatingText.h"
#include "platform/core/Scene.h"
#include "platform/services/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace GameScenes {

using namespace SceneKit;
using namespace SceneKit::Palette;

void BuildLevelAchievements(Scene& scene, Transform* canvas, Transform* menu) {
  scene.CreateGameObject("AchievementRules")->AddComponent<AchievementRules>();

  GameObject* root = Stretch(scene, "AchievementsUI", canvas)->gameObject();
  // A dim backdrop that keeps presses off the court while the list is open.
  root->AddComponent<Image>()->color = {0, 0, 0, 0.55f};
  Ref<GameObject> panel(root);

  AchievementsList list = BuildAchievementsList(scene, root->transform(), [panel] {
    if (GameObject* go = panel.get()) go->SetActive(false);
  });
  Transform* b = list.box;

  // The rising reward, drawn over the list.
  Text* rising = Label(scene, "FloatingText", b, {0.5f, 0.5f}, {0, 0}, {700, 100}, "+50", 80, TextAnchor::MiddleCenter,
                       kGold, true);
  auto* reward = rising->gameObject()->AddComponent<FloatingText>();
  reward->text = rising;

  auto* ui = root->AddComponent<AchievementsUI>();
  ui->container = list.content;
  ui->itemPrefeb = list.rowTemplate;
  ui->scrollRect = list.scroll;
  ui->redDot = list.redDot;
  ui->reward = reward;

  Button* open = MakeButton(scene, "AchievementsButton", menu, {0, 0}, {175, 545}, {290, 110},
                            Localization::Get("Achievements"), Color::Hex(0x3C5A99), [panel] {
                              if (GameObject* go = panel.get()) {
                                go->transform()->SetAsLastSibling();
                                go->SetActive(true);
                              }
                            });
  if (Text* caption = open->GetComponentInChildren<Text>(true)) caption->fontSize = 36;
  root->SetActive(false);
}

}  // namespace GameScenes
