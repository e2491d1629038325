#pragma once
#include "platform/math/Math.h"

class Collider;
class Rigidbody;

struct RaycastHit {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  Vector3 point{0, 0, 0};
  Vector3 normal{0, 0, 0};
  float distance = 0.0f;
};

// World-wide physics settings and queries. The world is stepped once per
// fixed step (Time::fixedDeltaTime), after FixedUpdate; contact callbacks
// follow the step.
class Physics {
 public:
  // Applies to every body from the next step. Default (0, −9.81, 0).
  static Vector3 gravity();
  static void set_gravity(const Vector3& g);

  // Closest solid collider hit by the ray (triggers with includeTriggers).
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = 1e6f,
                      bool includeTriggers = false);

  // Steps the world once by `step` seconds (tools; the engine does it itself).
  static void Simulate(float step);

  // Half-step compensation of set velocities (on by default; off only to
  // measure what it corrects).
  static bool halfStepCompensation();
  static void set_halfStepCompensation(bool on);

  // Number of bodies and colliders in the world.
  static int bodyCount();

  // Hooks the world step into the engine's fixed step. Called once at start-up.
  static void Install();
};
