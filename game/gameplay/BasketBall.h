#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

// The ball's own component: switches its money-ball look. A ball is named by
// its index in its rack; IndexFromName reads that index back.
class BasketBall : public ComponentT<BasketBall> {
 public:
  Ref<GameObject> ballSkin;  // the money-ball look

  void SetMoneyBall(bool isMoneyBall);

  // The decimal index a ball object is named by; false for any other name.
  static bool IndexFromName(const std::string& name, int& index);
};
