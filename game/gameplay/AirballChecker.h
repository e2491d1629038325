#pragma once
#include "platform/core/Component.h"

// A trigger volume that only a ball missing everything reaches.
class AirballChecker : public ComponentT<AirballChecker> {
 public:
  void OnTriggerEnter(Collider& other) override;
};
