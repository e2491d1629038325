#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"

bool Selectable::IsInteractable() const {
  if (!interactable || !isActiveAndEnabled()) return false;
  for (const GameObject* g = gameObject(); g; g = g->parentObject()) {
    bool stop = false;
    for (auto& c : g->components()) {
      auto* group = c->isDestroying() ? nullptr : detail::ComponentCast<CanvasGroup>(c.get());
      if (!group) continue;
      if (!group->interactable) return false;
      if (group->ignoreParentGroups) stop = true;
    }
    if (stop) break;
  }
  return true;
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::ApplyTint() {
  Graphic* g = targetGraphic.get();
  if (!g) return;
  g->tint = !IsInteractable() ? colors.disabled : pressed_ ? colors.pressed : colors.normal;
}
