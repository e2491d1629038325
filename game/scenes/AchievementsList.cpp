/*
 * Lays out the achievements box and returns the handles its user needs to fill it. The content
 * sits inside a viewport that scrolls it, while a hidden model row, with its widgets already
 * assigned to an AchievementItem, waits beside them. No achievement is read here: the list stays
 * empty until other code puts copies of the row into `content`.
 */
#include "game/scenes/AchievementsList.h"

#include "game/scenes/SceneKit.h"
#include "game/ui/AchievementItem.h"
#include "platform/core/Scene.h"
#include "platform/services/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace GameScenes {

using namespace SceneKit;
using namespace SceneKit::Palette;

// The returned pointers own nothing and are valid only as long as the objects of the box exist.
AchievementsList BuildAchievementsList(Scene& scene, Transform* root, std::function<void()> onClose) {
  AchievementsList list;
  Image* box = Panel(scene, "Box", root, {0.5f, 0.5f}, {0, 0}, {1000, 1800}, kListPanel, 40);
  Transform* b = box->transform();
  list.box = b;
  Label(scene, "Title", b, {0.5f, 1}, {0, -80}, {760, 110}, Localization::Get("Achievements"), 76,
        TextAnchor::MiddleCenter, kGold, true);
  // `onClose` is moved away here, so it must not be used further down.
  MakeButton(scene, "Close", b, {1, 1}, {-80, -80}, {100, 100}, "X", Color::Hex(0xFF6B6B), std::move(onClose));
  Image* dot = Panel(scene, "RedDot", b, {0.5f, 1}, {300, -50}, {30, 30}, Color::Hex(0xFF3B30), 15);
  // The dot is only a marker: it must not catch presses meant for what lies under it.
  dot->raycastTarget = false;
  dot->gameObject()->SetActive(false);
  list.redDot = dot->gameObject();

  // The list: every row fits the viewport as authored (21 rows); longer lists scroll.
  RectTransform* viewport = Widget(scene, "Viewport", b, {0.5f, 0.5f}, {0, -60}, {940, 1580});
  RectTransform* content = Widget(scene, "Content", viewport->transform(), {0.5f, 1}, {0, 0}, {940, 1580});
  // With anchor and pivot both at the top edge, the content keeps its top in place and extends
  // downwards whatever its height.
  content->pivot = {0.5f, 1};
  auto* layout = content->gameObject()->AddComponent<VerticalLayoutGroup>();
  layout->spacing = 8;
  layout->childAlignment = TextAnchor::UpperCenter;
  // Rows keep their own size; spare room in a short list is not shared out among them.
  layout->childForceExpandWidth = false;
  layout->childForceExpandHeight = false;
  content->gameObject()->AddComponent<ContentSizeFitter>();
  auto* scroll = viewport->gameObject()->AddComponent<ScrollRect>();
  scroll->content = content;
  scroll->viewport = viewport;
  list.content = content->gameObject();
  list.scroll = scroll;

  // Row template: the panel clones it for each achievement.
  Image* row = Panel(scene, "AchievementRow", b, {0.5f, 0.5f}, {0, 0}, {940, 68}, kRow, 18);
  // The model row hangs under the box and not under the content, so the layout group does not
  // place it as a list entry.
  Transform* r = row->transform();
  auto* item = row->gameObject()->AddComponent<AchievementItem>();
  item->desc =
      Label(scene, "Desc", r, {0, 0.5f}, {320, 10}, {600, 44}, "", 27, TextAnchor::MiddleLeft, Color::White(), true);
  // A second line would run into the progress bar: the text box ends 12 below the row's middle and
  // the bar starts at 13.
  item->desc->wrap = false;
  item->slider = MakeSlider(scene, "Progress", r, {0, 0.5f}, {220, -20}, {400, 14}, Color::Hex(0x16213A), kGold);
  item->progressText =
      Label(scene, "Count", r, {0, 0.5f}, {510, -16}, {160, 36}, "0/0", 26, TextAnchor::MiddleRight, kMuted);
  item->rewardText =
      Label(scene, "Reward", r, {1, 0.5f}, {-260, 0}, {110, 50}, "x50", 32, TextAnchor::MiddleCenter, kGold, true);
  // Made without a press handler: a claim does nothing until other code subscribes one.
  item->button = MakeButton(scene, "ClaimButton", r, {1, 0.5f}, {-105, 0}, {180, 54}, "", kAccent, nullptr);
  // MakeButton creates the label itself, so it has to be looked up among the button's children.
  item->buttonText = item->button->gameObject()->GetComponentInChildren<Text>(true);
  row->gameObject()->MarkAsTemplate();
  row->gameObject()->SetActive(false);
  list.rowTemplate = row->gameObject();
  return list;
}

}  // namespace GameScenes
