#include "game/controllers/AutoplayBot.h"

#include <algorithm>
#include <cmath>

#include "game/controllers/HoopGameManager.h"
#include "game/controllers/PlayerController.h"
#include "game/ui/SliderUpdater.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"

float AutoplayBot::HoldTarget(float ideal) {
  switch (mode) {
    case GameConfig::Autoplay::Random:
      return Random::Range(0.05f, 0.5f);
    case GameConfig::Autoplay::Skill: {
      // Normal noise from two uniforms; a one-frame-wide spread at skill 0.9.
      float u1 = std::max(1e-6f, Random::value()), u2 = Random::value();
      float n = std::sqrt(-2.0f * std::log(u1)) * std::cos(2.0f * Mathf::PI * u2);
      float sigma = 0.15f * (1.0f - Mathf::Clamp01(skill));
      return Mathf::Clamp(ideal + n * sigma, 0.02f, 0.49f);
    }
    default:
      return ideal;
  }
}

void AutoplayBot::Update() {
  PlayerController* player = PlayerController::Peek();
  SliderUpdater* meter = SliderUpdater::Instance();
  if (!player || !meter || !player->isActiveAndEnabled()) return;
  if (HoopGameManager* m = HoopGameManager::Instance(); m && m->MatchEnded()) return;
  Vector2 at{pressPoint.x * static_cast<float>(Screen::width()), pressPoint.y * static_cast<float>(Screen::height())};

  if (state_ == State::Waiting) {
    bool ready = player->ShootState() == 0 && player->ball && player->shots < player->MaxShots() && !player->isDefender;
    if (!ready) {
      readySince_ = -1.0f;
      return;
    }
    if (readySince_ < 0) readySince_ = Time::time();
    if (Time::time() - readySince_ < thinkTime) return;
    Input::Push({PointerEvent::Kind::Press, at});
    holdTarget_ = HoldTarget(meter->updateTimer);
    state_ = State::Holding;
    ++presses_;
    return;
  }

  // Holding: the shooter reads the meter before it moves on in the next frame,
  // so a release pushed now shoots with what the meter shows now.
  bool release = false;
  if (player->ShootState() != 1) {
    release = true;  // the press was not taken (or the shot went already)
  } else if (!meter->counting()) {
    release = true;  // the guided first shot froze the meter full: its prompt says release
  } else if (mode == GameConfig::Autoplay::Perfect) {
    release = meter->GetValue() >= 1.0f || meter->GetPressTime() >= 0.49f;
  } else if (player->IsShowingAdvancedTutorial()) {
    release = false;  // the guided first shot: hold, as its prompt asks, until the meter is full
  } else {
    release = meter->GetPressTime() + Time::deltaTime() * 0.5f >= holdTarget_;
  }
  if (release) {
    Input::Push({PointerEvent::Kind::Release, at});
    state_ = State::Waiting;
    readySince_ = -1.0f;
  }
}
