/*
 * Sweeps the ring between two end points worked out once from its placement, and runs a hit as a
 * sequence alongside that sweep. Start must have run before Update, which interpolates between
 * those ends. The collider's enabled flag doubles as the hit state: HitCO switches it off,
 * OnTriggerEnter asks Armed before starting another, and the sequence switches it on again.
 */
#include "game/controllers/BonusController.h"

#include <string>

#include "game/controllers/ABTestController.h"
#include "game/controllers/HoopGameManager.h"
#include "packages/vibrations/Vibrations.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/ParticleSystem.h"

void BonusController::Start() {
  _collider = GetComponent<Collider>();
  if (!_collider) Log::Warning("BonusController: no trigger collider on " + gameObject()->name());
  const Vector3 p = transform()->position();
  _startPos = p + Vector3(0, 0, -kHalfSweep);
  _endPos = p + Vector3(0, 0, kHalfSweep);
  // Written as a negated test so that NaN is replaced too; Update divides by this value.
  if (!(speed > 0.0f)) {
    Log::Warning("BonusController: sweep time " + std::to_string(speed) + " s is not positive; using 2 s");
    speed = 2.0f;
  }
}

void BonusController::Update() {
  const float dt = Time::deltaTime();
  if (_isMovingRight) {
    _timer += dt;
    if (_timer >= speed) {
      _timer = speed;
      _isMovingRight = false;
    }
  } else {
    _timer -= dt;
    if (_timer <= 0.0f) {
      _timer = 0.0f;
      _isMovingRight = true;
    }
  }
  // The timer stays within 0 and speed, so the fraction stays within 0 and 1: at speed 2 and timer
  // 0.5 the ring is 1 m short of the centre.
  transform()->set_position(_startPos + (_endPos - _startPos) * (_timer / speed));
}

void BonusController::OnTriggerEnter(Collider& other) {
  if (!HoopGameManager::Instance()) return;  // the level variant: the ring only sweeps
  if (!Armed()) return;                      // a second ball in the same step
  if (other.CompareTag("playerBall") && ABTestController::HapticsRewardsWording() &&
      PlayerPrefs::GetInt("HapticActive", 1) == 1)
    Vibrations::Haptic(HapticTypes::Success, false);
  StartSequence(HitCO());
}

bool BonusController::Armed() const {
  const Collider* c = _collider.get();
  return c && c->enabled();
}

Sequence BonusController::HitCO() {
  ++hits;
  if (Collider* c = _collider.get()) c->set_enabled(false);
  if (GameObject* ring = _ring.get()) ring->SetActive(false);
  if (ParticleSystem* ps = _confetti.get()) ps->Play();
  co_await Wait(kRestTime);
  if (GameObject* ring = _ring.get()) ring->SetActive(true);
  if (Collider* c = _collider.get()) c->set_enabled(true);
}
