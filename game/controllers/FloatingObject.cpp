/*
 * Moves the object in a straight line towards each path point in turn, stepping to the next index
 * on arrival within kArrival. At the end it wraps to the first point or clears _floating.
 */
#include "game/controllers/FloatingObject.h"

#include "game/controllers/ABTestController.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

void FloatingObject::Start() {
  _nextPathNode = 0;
  if (!ABTestController::AiMode1()) gameObject()->SetActive(false);
}

void FloatingObject::Update() {
  if (!_floating) return;
  if (_nextPathNode < 0 || _nextPathNode >= static_cast<int>(path.size()) ||
      !path[static_cast<std::size_t>(_nextPathNode)]) {
    Log::Warning("FloatingObject '" + name() + "': no point " + std::to_string(_nextPathNode) +
                 " on its path; it stops");
    _floating = false;
    return;
  }
  Vector3 target = path[static_cast<std::size_t>(_nextPathNode)]->position();
  Vector3 p = Vec3::MoveTowards(transform()->position(), target, speed * Time::deltaTime());
  transform()->set_position(p);
  if (Vec3::Distance(p, target) < kArrival) {
    // On a path of 3 points without loop the index is left at 3; setting _floating again without
    // resetting it makes Update warn and stop.
    if (++_nextPathNode >= static_cast<int>(path.size())) {
      if (loop)
        _nextPathNode = 0;
      else
        _floating = false;
    }
  }
}
