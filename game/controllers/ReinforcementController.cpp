#include "game/controllers/ReinforcementController.h"

#include "game/controllers/PlayerController.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

void ReinforcementController::Start() {
  if (_animationParent) _animationParent->SetActive(false);
}

void ReinforcementController::ShowPositive(float delay) {
  if (_positiveReinforcement.empty()) {
    Log::Warning("ReinforcementController: no praise words to show");
    return;
  }
  if (PlayerController* shooter = PlayerController::Peek()) {
    Transform* t = transform();
    t->set_rotation(Quat::LookRotation(-shooter->transform()->right(), Vec3::up));
    t->set_position(shooter->transform()->position() + offset + distance * -t->right());
  }
  if (_animationParent) _animationParent->SetActive(false);
  for (auto& word : _positiveReinforcement)
    if (word) word->SetActive(false);
  currentWord = Random::Range(0, static_cast<int>(_positiveReinforcement.size()));
  if (GameObject* word = _positiveReinforcement[static_cast<std::size_t>(currentWord)].get()) word->SetActive(true);

  if (CurrentCo) StopSequence(CurrentCo);
  CurrentCo = StartSequence(DelayThenShow(delay));
}

Sequence ReinforcementController::DelayThenShow(float delay) {
  co_await Wait(delay);
  if (_animationParent) _animationParent->SetActive(true);
  co_await Wait(kShowSeconds);
  if (_animationParent) _animationParent->SetActive(false);
  CurrentCo = {};
}
