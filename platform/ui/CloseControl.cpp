/*
 * Presses a marked close button by testing what the pointer would hit at its centre, so a button
 * lying under another panel is passed over.
 */
#include "platform/ui/CloseControl.h"

#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UIWalker.h"

namespace {
// An object counts as within itself. Parents are climbed because the hit may be a child, such as a
// label drawn over the button.
bool Within(const GameObject* object, const GameObject* ancestor) {
  for (; object; object = object->parentObject())
    if (object == ancestor) return true;
  return false;
}
}  // namespace

bool CloseControl::PressTopmost() {
  for (CloseControl* mark : FindObjectsOfType<CloseControl>()) {
    GameObject* go = mark->gameObject();
    Button* button = go ? go->GetComponent<Button>() : nullptr;
    if (!button || !button->enabled() || !button->IsInteractable()) continue;
    Rect r{};
    if (!UIWalker::ScreenRect(go, r)) continue;
    auto hits = EventSystem::RaycastAll(r.center());
    // Covered by another panel, or faded out: not the one on top.
    if (hits.empty() || !Within(hits.front().object, go)) continue;
    // Returns right after one press, since the click's handlers may close panels whose marks are
    // still in the list.
    button->Press();
    return true;
  }
  return false;
}
