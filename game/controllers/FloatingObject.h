#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

// A scene decoration that glides through its points in order, looping or
// stopping at the last. Only the side-by-side one-on-one layout keeps it.
class FloatingObject : public ComponentT<FloatingObject> {
 public:
  std::vector<Ref<Transform>> path;
  bool loop = false;
  float speed = 1.0f;  // units per second
  int _nextPathNode = 0;
  bool _floating = true;

  static constexpr float kArrival = 0.001f;

  void Start() override;
  void Update() override;
};
