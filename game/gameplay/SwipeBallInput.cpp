/*
 * Measures a swipe between its start and its end and passes it to the shooter as a flick.
 * OnStartMove stores the time and position that OnEndMove compares with, and the moves between are
 * ignored. The length test comes before the time test, so a drag under the minimum ends silently
 * however long it took.
 */
#include "game/gameplay/SwipeBallInput.h"

#include <algorithm>
#include <cmath>

#include "game/controllers/PlayerController.h"
#include "game/gameplay/ClassicShotHooks.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

void SwipeBallInput::OnStartMove(float _Pos) {
  startFlickTimer = Time::time();
  startFlickPosition = _Pos;
}

void SwipeBallInput::OnMove(float /*_Offset*/) {}

float SwipeBallInput::FlickOf(float distance, float screenHeight) {
  // Written as a negation so that a NaN height is refused too.
  if (!(screenHeight > 0.0f)) {
    Log::Warning("SwipeBallInput: no screen height; the flick is 0");
    return 0.0f;
  }
  // On a screen 2000 high, 750 pixels are 0.375 of the height; divided by 0.6 that is 0.625, and
  // 1.6 times it gives 1.0. From 1200 pixels on the clamp holds the result at 1.6.
  const float t = std::clamp(distance / screenHeight / kFullSwipe, 0.0f, 1.0f);
  return kMaxFlick * t;
}

void SwipeBallInput::OnEndMove(float _Pos) {
  const float height = static_cast<float>(Screen::height());
  if (minFlickSwipe > 0.0f && std::fabs(_Pos - startFlickPosition) < minFlickSwipe * height) return;
  // Compared in double: a swipe of exactly 0.4 s must not fail on float rounding.
  if (static_cast<double>(Time::time()) - static_cast<double>(startFlickTimer) > kMaxSwipeTime + 1e-5) {
    if (ClassicShotHooks* manager = ClassicShotHooks::Find()) manager->ShowTooSlow();
    return;
  }
  const float v = FlickOf(_Pos - startFlickPosition, height);
  if (PlayerController* player = PlayerController::Instance())
    player->FlickBall(v);
  else
    Log::Warning("SwipeBallInput: no shooter for the flick");
}
