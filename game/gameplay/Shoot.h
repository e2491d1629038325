#pragma once
#include "platform/core/Component.h"
#include "platform/math/Math.h"

// A stand-alone throwing game of its own: an aiming marker slides along x,
// holding "Fire1" throws a copy of `ball` whose impulse the marker bends, and
// after five throws the `gameOver` object appears. Not connected to the rest
// of the game.
class Shoot : public ComponentT<Shoot> {
 public:
  static constexpr float kMarkerLimit = 4.7f;
  static constexpr float kFloor = -16.0f;  // a thrown ball below this has landed
  static Vector3 DefaultThrow() { return {0.0f, 26.0f, 40.0f}; }

  Ref<GameObject> ball;              // template of the thrown balls
  Vector3 ballPos{0, 0, 0};          // where a thrown ball is created
  Ref<GameObject> arrow;             // the aiming marker
  Ref<GameObject> gameOver;          // template shown once the throws are used up
  Ref<GameObject> availableShotsGO;  // not read
  Ref<GameObject> meter;             // not read
  float arrowSpeed = 0.3f;           // marker step per physics step

  void Start() override;
  void FixedUpdate() override;

  int AvailableShots() const { return availableShots; }
  bool Thrown() const { return thrown; }
  GameObject* BallClone() const { return ballClone.get(); }
  const Vector3& ThrowSpeed() const { return throwSpeed; }

 private:
  void MoveMarker();
  void Throw();
  void Land();

  Vector3 throwSpeed = DefaultThrow();
  bool thrown = false;
  Ref<GameObject> ballClone;
  int availableShots = 5;
  bool right = true;
};
