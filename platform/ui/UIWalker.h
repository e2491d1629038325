#pragma once
#include <functional>

#include "platform/math/Math.h"

class Canvas;
class GameObject;
class RectTransform;

// Visits the widgets of every canvas in drawing order (parents before
// children, siblings in order, canvases by sorting order), with each object's
// rectangle in window pixels and the effect of the fading groups above it.
//
// A widget's rectangle comes from its RectTransform inside its parent's; the
// object's Transform adds an offset (localPosition, canvas units) and a scale
// about the pivot (localScale), so that tweens of position and scale move
// widgets. An object without a RectTransform takes its parent's rectangle.
struct UINode {
  GameObject* object;
  Canvas* canvas;
  Rect rect;            // window pixels
  float scale;          // window pixels per canvas unit
  float alpha;          // product of the group opacities
  bool interactable;    // every group above accepts input
  bool blocksRaycasts;  // every group above blocks pointer hits
  int depth;            // drawing order index
};

class UIWalker {
 public:
  // Return false from `visit` to skip the node's children.
  static void Walk(const std::function<bool(const UINode&)>& visit);
  // The rectangle of one object, in window pixels (walks up to its canvas);
  // false if it is not under an active canvas.
  static bool ScreenRect(const GameObject* object, Rect& out);
  // Same, in the canvas units of its canvas.
  static bool CanvasRect(const GameObject* object, Rect& out);
  // The child's rectangle inside `parent` (canvas units).
  static Rect ChildRect(const GameObject* child, const Rect& parent);
};
