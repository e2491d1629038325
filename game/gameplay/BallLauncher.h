#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/physics/Cloth.h"

class Rigidbody;
class Transform;

// Turns a shot's accuracy into a real flight: the one velocity that lifts the
// ball `h` above its release point and brings it down through `target` under
// `gravity`. A weaker (or over-powered) shot aims off to the side and flies
// lower (higher), in proportion to its distance from 1.0; the physics world
// alone decides the make.
class BallLauncher : public ComponentT<BallLauncher> {
 public:
  struct LaunchData {
    Vector3 initialVelocity{0, 0, 0};
    float timeToTarget = 0.0f;
    LaunchData(const Vector3& velocity, float seconds) : initialVelocity(velocity), timeToTarget(seconds) {}
  };

  Ref<Rigidbody> ball;     // ball of the latest launch
  Ref<Transform> target;   // aim point in the hoop
  // When set, the net reacts to each launched ball (the classic court; the
  // level manager hands its net the ball itself).
  Ref<Cloth> net;
  float h = 3.0f;          // apex above the release point of a perfect shot (m)
  float gravity = -18.0f;  // used for the solution and set on the world (m/s²)
  bool debugPath = false;

  // `rotation` is the shooter's right-hand direction (the spin axis).
  void Launch(Rigidbody* ball, const Vector3& rotation, float accrucy, float pressTime);
  LaunchData CalculateLaunchData(float accrucy) const;
  void DrawPath() const;

  void Update() override;

  // Seconds a launched ball lives.
  static constexpr float kBallLifetime = 5.0f;

 private:
  // e = accuracy − 1; sx, sz the signs of the sideways offsets.
  LaunchData Solve(const Vector3& from, const Vector3& to, float e, float sx, float sz) const;
};
