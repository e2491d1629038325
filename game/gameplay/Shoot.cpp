/*
 * Runs a small throwing game from the physics step: the marker moves, a held button may throw,
 * then the flying ball is checked for landing. `thrown` keeps it to one ball at a time: Throw sets
 * it, and Land clears it and restores the default impulse for the next throw.
 */
#include "game/gameplay/Shoot.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

// Gravity belongs to the whole physics world, so every other body under gravity falls at this rate
// too.
void Shoot::Start() { Physics::set_gravity({0.0f, -20.0f, 0.0f}); }

void Shoot::FixedUpdate() {
  MoveMarker();
  if (Input::GetButton("Fire1") && !thrown && availableShots > 0) Throw();
  Land();
}

void Shoot::MoveMarker() {
  Transform* t = arrow ? arrow->transform() : nullptr;
  if (!t) return;
  Vector3 p = t->position();
  if (right) {
    // Either end can be overshot by less than one step: from 4.6 a step of 0.3 leads to 4.9, and
    // the next call turns the marker back to 4.6.
    if (p.x < kMarkerLimit) {
      p.x += arrowSpeed;
    } else {
      right = false;
      p.x -= arrowSpeed;
    }
  } else {
    p.x -= arrowSpeed;
    if (p.x <= -kMarkerLimit) right = true;
  }
  t->set_position(p);
}

void Shoot::Throw() {
  GameObject* original = ball.get();
  // Checked before the shot is counted, so a missing template costs no throw.
  if (!original) {
    Log::Warning("Shoot: no ball to throw");
    return;
  }
  availableShots -= 1;
  thrown = true;
  GameObject* copy = Object::Instantiate(original);
  copy->SetActive(true);
  copy->transform()->set_position(ballPos);
  copy->transform()->set_rotation(transform()->rotation());
  ballClone = copy;
  const float x = arrow ? arrow->transform()->position().x : 0.0f;
  // The marker changes the strength, not the sideways aim: at x = 2 the default (0, 26, 40)
  // becomes (0, 28, 42), at x = -2 it becomes (0, 24, 38).
  throwSpeed.y += x;
  throwSpeed.z += x;
  if (auto* body = copy->GetComponent<Rigidbody>())
    body->AddForce(throwSpeed, ForceMode::Impulse);
  else
    Log::Warning("Shoot: the thrown ball has no Rigidbody");
  if (auto* source = GetComponent<AudioSource>()) source->Play();
}

void Shoot::Land() {
  GameObject* flying = ballClone.get();
  if (!flying || flying->transform()->position().y >= kFloor) return;
  Object::Destroy(flying);
  ballClone = nullptr;
  thrown = false;
  throwSpeed = DefaultThrow();
  // The end is shown when the last ball has landed, not when it is thrown.
  if (availableShots > 0) return;
  if (GameObject* marker = arrow.get())
    if (auto* mr = marker->GetComponent<MeshRenderer>()) mr->set_enabled(false);
  if (GameObject* over = gameOver.get()) {
    GameObject* shown = Object::Instantiate(over);
    shown->SetActive(true);
    shown->transform()->set_position({0.31f, 0.2f, 0.0f});
    shown->transform()->set_rotation(transform()->rotation());
  }
}
