/*
 * Sizes and places widgets by walking the object tree from the top down. At each active object the
 * size fitter runs first, then the layout group places its children, then the walk enters those
 * children, whose rectangles depend on what was just written. Wished sizes come from below
 * instead: PreferredSize and GroupPreferred call each other through nested groups. Results go
 * straight into the RectTransforms, where later steps read them back.
 */
#include "platform/ui/LayoutRebuilder.h"

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIWalker.h"

namespace {
// A disabled group counts as none: its object is measured like a plain widget and its children are
// not placed.
HorizontalOrVerticalLayoutGroup* GroupOf(const GameObject* go) {
  auto* g = go->GetComponent<HorizontalOrVerticalLayoutGroup>();
  return g && g->enabled() ? g : nullptr;
}

// Measuring and placing both use this list, so a hidden or ignored child takes neither room nor
// spacing.
std::vector<GameObject*> LayoutChildren(const GameObject* go) {
  std::vector<GameObject*> out;
  for (Transform* t : go->transform()->children()) {
    GameObject* c = t->gameObject();
    if (!c->activeSelf() || c->isDestroying() || !c->GetComponent<RectTransform>()) continue;
    if (auto* le = c->GetComponent<LayoutElement>(); le && le->ignoreLayout) continue;
    out.push_back(c);
  }
  return out;
}

float CurrentSize(const GameObject* go, int axis) {
  auto* rt = go->GetComponent<RectTransform>();
  if (!rt) return 0.0f;
  Rect parent{0, 0, 0, 0};
  if (GameObject* p = go->parentObject()) UIWalker::CanvasRect(p, parent);
  Rect r = rt->RectIn(parent);
  return axis == 0 ? r.width : r.height;
}

// Adds the children up along the main axis and takes the largest across it. A column of three
// children 20 high, with spacing 5 and padding 10 above and below, wants 60 + 10 + 20 = 90; an
// empty group wants its padding alone.
float GroupPreferred(const GameObject* go, const HorizontalOrVerticalLayoutGroup& g, int axis, float crossSize) {
  int main = g.isVertical() ? 1 : 0;
  bool control = axis == 0 ? g.childControlWidth : g.childControlHeight;
  float pad = axis == 0 ? g.padding.left + g.padding.right : g.padding.top + g.padding.bottom;
  float inner = crossSize >= 0 ? std::max(0.0f, crossSize - (g.padding.left + g.padding.right)) : -1.0f;
  auto children = LayoutChildren(go);
  float total = 0;
  for (GameObject* c : children) {
    float s = LayoutRebuilder::PreferredSize(c, axis, control, axis == 1 ? inner : -1.0f);
    total = axis == main ? total + s : std::max(total, s);
  }
  if (axis == main && children.size() > 1) total += g.spacing * static_cast<float>(children.size() - 1);
  return total + pad;
}

// Puts a child's rectangle at (x from the left, y from the top) of its parent
// with size (w, h), anchored at the parent's top-left corner.
void Place(GameObject* c, int axis, float offset, float size) {
  auto* rt = c->GetComponent<RectTransform>();
  if (axis == 0) {
    rt->anchorMin.x = rt->anchorMax.x = 0.0f;
    rt->sizeDelta.x = size;
    rt->anchoredPosition.x = offset + size * rt->pivot.x;
  } else {
    rt->anchorMin.y = rt->anchorMax.y = 1.0f;
    rt->sizeDelta.y = size;
    // Anchored positions grow upwards, so the distance from the top is negated: offset 10, size 40
    // and pivot 0.5 give -30, which puts the top edge 10 below the parent's.
    rt->anchoredPosition.y = -(offset + size * (1.0f - rt->pivot.y));
  }
}

void LayOut(GameObject* go, HorizontalOrVerticalLayoutGroup& g) {
  Rect own;
  if (!UIWalker::CanvasRect(go, own)) {
    auto* rt = go->GetComponent<RectTransform>();
    own = rt ? rt->RectIn({0, 0, 0, 0}) : Rect{};
  }
  auto children = LayoutChildren(go);
  if (children.empty()) return;
  int main = g.isVertical() ? 1 : 0;
  // The anchor is read as row * 3 + column: 5 gives column 2 and row 1, so alignX is 1 and alignY
  // 0.5.
  int col = static_cast<int>(g.childAlignment) % 3, row = static_cast<int>(g.childAlignment) / 3;
  float alignX = col * 0.5f, alignY = row * 0.5f;  // 0 = left/top
  // Cross axis first (a column's widths decide its texts' heights).
  for (int axis : {1 - main, main}) {
    bool control = axis == 0 ? g.childControlWidth : g.childControlHeight;
    bool expand = axis == 0 ? g.childForceExpandWidth : g.childForceExpandHeight;
    float start = axis == 0 ? g.padding.left : g.padding.top;
    float avail =
        (axis == 0 ? own.width - g.padding.left - g.padding.right : own.height - g.padding.top - g.padding.bottom);
    avail = std::max(0.0f, avail);
    float align = axis == 0 ? alignX : alignY;
    std::vector<float> sizes;
    for (GameObject* c : children) {
      float cross = axis == 1 ? CurrentSize(c, 0) : -1.0f;
      sizes.push_back(control ? LayoutRebuilder::PreferredSize(c, axis, true, cross) : CurrentSize(c, axis));
    }
    if (axis != main) {
      for (std::size_t i = 0; i < children.size(); ++i) {
        float s = control && expand ? avail : sizes[i];
        Place(children[i], axis, start + (avail - s) * align, s);
      }
      continue;
    }
    float total = g.spacing * static_cast<float>(children.size() - 1);
    for (float s : sizes) total += s;
    // With avail 300 and three children of 60 spaced 10 apart, free is 100: controlled, expanding
    // children grow by 33.3 each; otherwise a centred block starts 50 further in. Children that
    // overflow begin at the padding, whatever the alignment.
    float free = avail - total;
    float extra = 0, shift = 0;
    if (free > 0 && expand) {
      if (control)
        extra = free / static_cast<float>(children.size());
      else
        shift = 0;  // the children keep their sizes; the spacing stays
    }
    if (free > 0 && !(expand && control)) shift = free * align;
    float pos = start + shift;
    for (std::size_t i = 0; i < children.size(); ++i) {
      float s = sizes[i] + extra;
      Place(children[i], axis, pos, s);
      pos += s + g.spacing;
    }
  }
}

void Fit(GameObject* go) {
  auto* f = go->GetComponent<ContentSizeFitter>();
  auto* rt = go->GetComponent<RectTransform>();
  if (!f || !rt) return;
  if (f->horizontalFit == ContentSizeFitter::FitMode::PreferredSize)
    rt->sizeDelta.x = LayoutRebuilder::PreferredSize(go, 0, true);
  if (f->verticalFit == ContentSizeFitter::FitMode::PreferredSize) {
    // Read after the horizontal fit has been written, so that text wraps at its new width.
    float width = CurrentSize(go, 0);
    float h = LayoutRebuilder::PreferredSize(go, 1, true, width);
    // With stretched anchors the size is relative to the parent's.
    if (rt->anchorMin.y != rt->anchorMax.y) {
      Rect parent{0, 0, 0, 0};
      if (GameObject* p = go->parentObject()) UIWalker::CanvasRect(p, parent);
      // RectIn adds the anchors' span back: for height 50 in a parent 200 high with anchors 0 to
      // 1, sizeDelta must be 50 - 200 = -150.
      h -= parent.height * (rt->anchorMax.y - rt->anchorMin.y);
    }
    rt->sizeDelta.y = h;
  }
}

void RebuildTree(GameObject* go, int depth) {
  if (depth > 64) {
    Log::Warning("Layout nesting too deep under " + go->name());
    return;
  }
  if (!go->activeSelf()) return;
  Fit(go);
  if (auto* g = GroupOf(go)) LayOut(go, *g);
  for (Transform* t : go->transform()->children()) RebuildTree(t->gameObject(), depth + 1);
}
}  // namespace

// The first source that applies wins: a LayoutElement size (0 counts as set), an enabled group,
// then enabled text.
float LayoutRebuilder::PreferredSize(const GameObject* go, int axis, bool controlled, float crossSize) {
  if (auto* le = go->GetComponent<LayoutElement>()) {
    float v = axis == 0 ? le->preferredWidth : le->preferredHeight;
    if (v >= 0) return v;
  }
  if (auto* g = GroupOf(go)) return GroupPreferred(go, *g, axis, crossSize >= 0 ? crossSize : CurrentSize(go, 0));
  if (auto* t = go->GetComponent<Text>(); t && t->enabled()) {
    if (axis == 0) return t->preferredWidth();
    float w = crossSize >= 0 ? crossSize : CurrentSize(go, 0);
    return t->Layout(w, 0.0f).height;
  }
  // A controlled widget with nothing to measure wishes for 0, because its current size may be what
  // a group gave it earlier and would feed back into the layout.
  return controlled ? 0.0f : CurrentSize(go, axis);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
  if (!rect) return;
  Rebuild(rect->gameObject());
}

void LayoutRebuilder::Rebuild(GameObject* object) {
  if (object) RebuildTree(object, 0);
}

// RebuildTree also descends through objects without a group, which is why a group higher up counts
// even when plain objects lie between.
void HorizontalOrVerticalLayoutGroup::LateUpdate() {
  // Only the outermost group of a nest rebuilds, once for all of it.
  for (GameObject* p = gameObject()->parentObject(); p; p = p->parentObject())
    if (GroupOf(p)) return;
  LayoutRebuilder::Rebuild(gameObject());
}
