/*
 * Shows a praise word on the canvas at the spot where a world point beside the shooter appears on
 * screen. ShowPositive fixes that point, activates one word and starts a timed sequence, which
 * switches the words' parent on and off. While the parent is active, the point is projected again
 * each frame, so the word follows camera movement but not later movement of the shooter.
 */
#include "game/controllers/ReinforcementController.h"

#include <algorithm>

#include "game/controllers/PlayerController.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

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
    // The rotation must be set before the position, which is offset along this object's own right
    // axis.
    t->set_rotation(Quat::LookRotation(-shooter->transform()->right(), Vec3::up));
    t->set_position(shooter->transform()->position() + offset + distance * -t->right());
  }
  // Hides a word still on screen, so the newly chosen one stays unseen until its delay has passed.
  if (_animationParent) _animationParent->SetActive(false);
  PlaceOnCanvas();
  for (auto& word : _positiveReinforcement)
    if (word) word->SetActive(false);
  currentWord = Random::Range(0, static_cast<int>(_positiveReinforcement.size()));
  if (GameObject* word = _positiveReinforcement[static_cast<std::size_t>(currentWord)].get()) word->SetActive(true);

  // Left running, the old sequence would hide the new word early: with its hide due at 3.5 s, a
  // word appearing at 2.5 s would last 1 s instead of 3.
  if (CurrentCo) StopSequence(CurrentCo);
  CurrentCo = StartSequence(DelayThenShow(delay));
}

Sequence ReinforcementController::DelayThenShow(float delay) {
  co_await Wait(delay);
  // The camera may have moved during the delay, and LateUpdate places nothing while the parent is
  // inactive.
  PlaceOnCanvas();
  if (_animationParent) _animationParent->SetActive(true);
  co_await Wait(kShowSeconds);
  if (_animationParent) _animationParent->SetActive(false);
  CurrentCo = {};
}

void ReinforcementController::LateUpdate() {
  if (_animationParent && _animationParent->activeInHierarchy()) PlaceOnCanvas();
}

void ReinforcementController::PlaceOnCanvas() {
  Camera* camera = Camera::main();
  if (!camera) return;
  const Vector3 screen = camera->WorldToScreenPoint(transform()->position());
  if (screen.z <= 0.0f) return;  // behind the camera: keep the last place
  for (auto& ref : _positiveReinforcement) {
    GameObject* word = ref.get();
    if (!word) continue;
    RectTransform* rt = word->GetComponent<RectTransform>();
    Canvas* canvas = word->GetComponentInParent<Canvas>();
    if (!rt || !canvas || canvas->scaleFactor() <= 0.0f) continue;
    // Dividing by the scale factor turns screen pixels into canvas units: at a factor of 2 on a
    // canvas 960 wide, pixel 1440 becomes 720, which is 240 right of the centre.
    const float k = canvas->scaleFactor();
    const Vector2 size = canvas->size();
    // Relative to the canvas centre, where the words are anchored; the whole
    // word stays on the canvas.
    Vector2 p{screen.x / k - size.x * 0.5f, screen.y / k - size.y * 0.5f};
    // On a canvas 960 wide, a word 200 wide may move 380 either way. A word wider than the canvas
    // gets a limit of 0 and is centred; a negative limit would give clamp reversed bounds.
    const float maxX = std::max(0.0f, (size.x - rt->sizeDelta.x) * 0.5f);
    const float maxY = std::max(0.0f, (size.y - rt->sizeDelta.y) * 0.5f);
    p.x = std::clamp(p.x, -maxX, maxX);
    p.y = std::clamp(p.y, -maxY, maxY);
    rt->anchoredPosition = p;
  }
}
