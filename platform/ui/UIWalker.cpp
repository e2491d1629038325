/*
 * Computes widget rectangles in two ways that share ChildRect: Walk goes down from each canvas and
 * reports nodes to a callback, while CanvasRect climbs from one object to its outermost canvas and
 * then works the rectangles out on the way back down. Rectangles stay in canvas units through the
 * nesting and are multiplied by the canvas scale only for results in window pixels. Only Walk
 * gathers the group state.
 */
#include "platform/ui/UIWalker.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace {
struct GroupState {
  float alpha = 1.0f;
  bool interactable = true, blocks = true;
};

GroupState Apply(const GroupState& parent, const GameObject* go) {
  GroupState s = parent;
  for (auto& c : go->components()) {
    auto* g = c->isDestroying() ? nullptr : detail::ComponentCast<CanvasGroup>(c.get());
    if (!g) continue;
    // Drops what was inherited and also what earlier groups on this object added. Under a parent
    // alpha of 0.5, a group of 0.8 gives 0.4, or 0.8 if it ignores its parents.
    if (g->ignoreParentGroups) s = GroupState{};
    s.alpha *= g->alpha;
    s.interactable = s.interactable && g->interactable;
    s.blocks = s.blocks && g->blocksRaycasts;
  }
  return s;
}

void Visit(GameObject* go, Canvas* canvas, const Rect& parentRect, float scale, const GroupState& parentGroup,
           int& depth, const std::function<bool(const UINode&)>& visit) {
  // Templates are never shown (their copies are).
  if (!go->activeSelf() || go->isTemplate() || go->isDestroying()) return;
  Rect r = UIWalker::ChildRect(go, parentRect);
  GroupState g = Apply(parentGroup, go);
  UINode node{go,       canvas,  {r.x * scale, r.y * scale, r.width * scale, r.height * scale},
              scale,    g.alpha, g.interactable,
              g.blocks, depth++};
  if (!visit(node)) return;
  // Children get the unscaled r; passing the node's rectangle would apply the canvas scale twice.
  for (Transform* child : go->transform()->children()) Visit(child->gameObject(), canvas, r, scale, g, depth, visit);
}
}  // namespace

Rect UIWalker::ChildRect(const GameObject* child, const Rect& parent) {
  auto* rt = child->GetComponent<RectTransform>();
  if (!rt) return parent;
  Rect r = rt->RectIn(parent);
  const Transform* t = child->transform();
  Vector3 s = t->localScale();
  Vector3 p = t->localPosition();
  // Scale about the pivot, then offset.
  Vector2 pivot{r.x + r.width * rt->pivot.x, r.y + r.height * rt->pivot.y};
  // For x 100, width 200 and pivot 0.5, a scale of 0.5 holds 200 fixed and gives x 150, width 100.
  r.x = pivot.x + (r.x - pivot.x) * s.x + p.x;
  r.y = pivot.y + (r.y - pivot.y) * s.y + p.y;
  r.width *= s.x;
  r.height *= s.y;
  // A negative scale mirrors the rectangle, so its origin moves to the other edge: x 300, width
  // -200 becomes x 100, width 200.
  if (r.width < 0) {
    r.x += r.width;
    r.width = -r.width;
  }
  if (r.height < 0) {
    r.y += r.height;
    r.height = -r.height;
  }
  return r;
}

void UIWalker::Walk(const std::function<bool(const UINode&)>& visit) {
  // Shared by the whole walk, so the numbers keep rising from one canvas to the next.
  int depth = 0;
  for (Canvas* canvas : Canvas::AllInOrder()) {
    GameObject* root = canvas->gameObject();
    Vector2 size = canvas->size();
    float scale = canvas->scaleFactor();
    Rect canvasRect{0, 0, size.x, size.y};
    GroupState g = Apply(GroupState{}, root);
    UINode node{root,     canvas, {0, 0, size.x * scale, size.y * scale}, scale, g.alpha, g.interactable,
                g.blocks, depth++};
    if (!visit(node)) continue;
    for (Transform* child : root->transform()->children())
      Visit(child->gameObject(), canvas, canvasRect, scale, g, depth, visit);
  }
}

bool UIWalker::CanvasRect(const GameObject* object, Rect& out) {
  if (!object || !object->activeInHierarchy()) return false;
  // Path from the canvas down to the object.
  std::vector<const GameObject*> chain;
  const Canvas* canvas = nullptr;
  for (const GameObject* g = object; g; g = g->parentObject()) {
    if (auto* c = g->GetComponent<Canvas>()) {
      canvas = c;
      // Keep walking: the outermost canvas lays everything out.
      chain.push_back(g);
      continue;
    }
    chain.push_back(g);
  }
  if (!canvas) return false;
  // Drop objects above the outermost canvas.
  while (!chain.empty() && !chain.back()->GetComponent<Canvas>()) chain.pop_back();
  if (chain.empty()) return false;
  const Canvas* root = chain.back()->GetComponent<Canvas>();
  Vector2 size = root->size();
  Rect r{0, 0, size.x, size.y};
  // Starts one below the canvas, whose own rectangle is its size at the origin; for the canvas
  // itself the loop does not run.
  for (auto it = chain.rbegin() + 1; it != chain.rend(); ++it) r = ChildRect(*it, r);
  out = r;
  return true;
}

bool UIWalker::ScreenRect(const GameObject* object, Rect& out) {
  Rect r;
  if (!CanvasRect(object, r)) return false;
  // The last canvas found on the way up is the outermost, the one CanvasRect measured against.
  const Canvas* root = nullptr;
  for (const GameObject* g = object; g; g = g->parentObject())
    if (auto* c = g->GetComponent<Canvas>()) root = c;
  float s = root ? root->scaleFactor() : 1.0f;
  out = {r.x * s, r.y * s, r.width * s, r.height * s};
  return true;
}
