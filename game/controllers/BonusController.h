#pragma once
#include "packages/tech/SingletonMB.h"
#include "platform/core/Sequence.h"
#include "platform/math/Math.h"

class Collider;
class ParticleSystem;

// The bonus ring: slides back and forth 4 m along the world's z axis, centred
// where it was placed, one sweep every `speed` seconds. A ball through it in
// the classic match sets off confetti (and, for the player's balls under the
// haptics-and-rewards experiment, a pulse); the ring then rests for 3 s. A hit
// scores nothing.
class BonusController : public SingletonMB<BonusController> {
 public:
  static constexpr float kHalfSweep = 2.0f;  // m either side of the placement
  static constexpr float kRestTime = 3.0f;   // s without a ring after a hit

  Ref<GameObject> _ring;
  Ref<ParticleSystem> _confetti;
  float speed = 2.0f;  // s for one sweep from one end to the other

  BonusController() = default;
  BonusController(const BonusController& other) = default;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;

  // State read by tests.
  const Vector3& StartPos() const { return _startPos; }
  const Vector3& EndPos() const { return _endPos; }
  float Timer() const { return _timer; }
  bool IsMovingRight() const { return _isMovingRight; }
  bool Armed() const;
  int Hits() const { return hits; }

 private:
  Sequence HitCO();

  Ref<Collider> _collider;
  Vector3 _startPos{0, 0, 0};
  Vector3 _endPos{0, 0, 0};
  float _timer = 0.0f;
  bool _isMovingRight = true;
  int hits = 0;
};
