#pragma once
#include "platform/core/Component.h"

// A solid body that missed balls reach (floor, catch zone): every contact of a
// shot ball is reported as a miss to the classic match manager, which counts
// only the first one of a ball still in flight.
class MissBallChecker : public ComponentT<MissBallChecker> {
 public:
  void OnCollisionEnter(Collision& collision) override;
};
