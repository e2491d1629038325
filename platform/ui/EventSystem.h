#pragma once
#include <vector>

#include "platform/math/Math.h"

class GameObject;
class Graphic;
class PointerHandler;

// Routes the pointer to the widgets: a press goes to the topmost widget under
// it (last drawn), and to the first handler (button, toggle, slider, scroll
// view) on that widget's object or above it; a release over the same handler
// without a drag in between is a click. Groups that do not block hits let the
// press through to what lies behind; groups that do not accept input swallow it.
// Runs once a frame right after the input poll, headless or not.
class EventSystem {
 public:
  struct Hit {
    GameObject* object;
    Graphic* graphic;
    Rect rect;  // window pixels
    bool interactable;
    float scale;
  };

  // Every widget under `screenPos`, topmost first.
  static std::vector<Hit> RaycastAll(Vector2 screenPos);
  // Is any widget under the position? (The game's IsPointerOverUIObject.)
  static bool IsPointerOverAnyWidget(Vector2 screenPos);
  // Same, at the pointer's position this frame.
  static bool IsPointerOverGameObject();

  // The frame's pointer work (hooked after Input::BeginFrame).
  static void Process();
  // Mouse wheel at the pointer (window loop).
  static void Scroll(float pixels);
  // The object pressed and not yet released, or null.
  static GameObject* pressedObject();
  // Did the pointer's latest press land on a widget? The press and its release
  // (even in the same frame, after the widget has hidden itself) belong to the UI.
  static bool PressBeganOverWidget();
  // Smallest touch target, in density-independent pixels (1/160 inch).
  static constexpr float kMinTouchDp = 48.0f;
  // Pointer travel (pixels) that turns a press into a drag.
  static constexpr float kDragThreshold = 10.0f;
};
