#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"

float Canvas::scaleFactor() const {
  // Blend of the width and height ratios in log space, so that a window twice
  // as wide and half as tall keeps the same scale at 0.5.
  float w = static_cast<float>(Screen::width()) / std::max(1.0f, referenceResolution.x);
  float h = static_cast<float>(Screen::height()) / std::max(1.0f, referenceResolution.y);
  float m = Mathf::Clamp01(matchWidthOrHeight);
  return std::pow(2.0f, std::log2(w) * (1.0f - m) + std::log2(h) * m);
}

Vector2 Canvas::size() const {
  float s = scaleFactor();
  return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

std::vector<Canvas*> Canvas::AllInOrder() {
  std::vector<Canvas*> out;
  for (Canvas* c : FindObjectsOfType<Canvas>()) {
    if (!c->enabled()) continue;
    // A canvas inside another canvas is only a part of it.
    bool nested = false;
    for (GameObject* p = c->gameObject()->parentObject(); p; p = p->parentObject())
      if (p->GetComponent<Canvas>()) nested = true;
    if (!nested) out.push_back(c);
  }
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}
