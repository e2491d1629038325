/*
 * Decides whether a widget accepts input, from its own flags and the canvas groups above it, and
 * tints its graphic to match. The list of groups is cached and rebuilt when the scene or its
 * structure version changes; the groups' flags are read afresh on each call.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/CanvasGroup.h"

bool Selectable::IsInteractable() const {
  if (!interactable || !isActiveAndEnabled()) return false;
  const GameObject* self = gameObject();
  const Scene* scene = self ? self->scene() : nullptr;
  if (!scene || groupsScene_ != scene || groupsVersion_ != scene->structureVersion()) {
    // Components and parents change only with the scene's structure.
    groups_.clear();
    int level = 0;
    for (const GameObject* g = self; g; g = g->parentObject(), ++level)
      for (auto& c : g->components())
        if (auto* group = detail::ComponentCast<CanvasGroup>(c.get())) groups_.push_back({group, level});
    groupsScene_ = scene;
    groupsVersion_ = scene ? scene->structureVersion() : 0;
  }
  bool stop = false;
  int level = 0;
  for (const GroupAbove& above : groups_) {
    if (above.level != level) {
      // Tested only when the level changes, so groups on the same object as an ignoring one still
      // count: one at level 1 shuts out level 2, not its neighbours.
      if (stop) break;
      level = above.level;
    }
    if (above.group->isDestroying()) continue;
    if (!above.group->interactable) return false;
    if (above.group->ignoreParentGroups) stop = true;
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
