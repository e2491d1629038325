#pragma once

class GameObject;
class RectTransform;

// Immediate layout of layout groups and size fitters.
class LayoutRebuilder {
 public:
  // Lays out `rect`'s object and everything below it now.
  static void ForceRebuildLayoutImmediate(RectTransform* rect);
  static void Rebuild(GameObject* object);
  // Preferred size of a widget along x (axis 0) or y (axis 1), canvas units;
  // `crossSize` is the width to assume when measuring wrapped text's height.
  static float PreferredSize(const GameObject* object, int axis, bool controlled, float crossSize = -1.0f);
};
