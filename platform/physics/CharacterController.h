#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

// A capsule moved by code (the shooters' jumps). Move() slides it against the
// static solid colliders of the world, keeping `skinWidth` away from them, and
// records whether it ended standing on ground. Other bodies do not collide
// with it.
class CharacterController : public ComponentT<CharacterController> {
 public:
  float radius = 0.3f;
  float height = 1.8f;         // full height, caps included
  Vector3 center{0, 0.9f, 0};  // capsule centre in the object's frame
  float skinWidth = 0.01f;
  float slopeLimit = 45.0f;  // degrees; steeper surfaces are walls

  enum CollisionFlags { None = 0, Sides = 1, Above = 2, Below = 4 };

  // Moves by `motion` (world space); returns which sides were touched.
  int Move(const Vector3& motion);
  bool isGrounded() const { return grounded_; }
  int collisionFlags() const { return flags_; }
  Vector3 velocity() const { return velocity_; }

 private:
  bool grounded_ = false;
  int flags_ = None;
  Vector3 velocity_{0, 0, 0};
  // The last sweep, asked and answered. A capsule standing on the ground asks
  // the same question every frame while the statics stay put.
  struct Memo {
    bool valid = false;
    Vector3 start{0, 0, 0}, motion{0, 0, 0};
    float radius = 0, cylinder = 0, skin = 0, cosLimit = 0;
    std::uint64_t statics = 0;
    Vector3 end{0, 0, 0};
    int flags = None;
    bool grounded = false;
  };
  Memo memo_;
};
