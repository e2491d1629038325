#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

class Text;

// A short rising, fading text (rewards). Idle and hidden until Play; it always
// starts from where it stood when the scene started.
class FloatingText : public ComponentT<FloatingText> {
 public:
  float floatTime = 1.0f;    // seconds shown
  float floatSpeed = 10.0f;  // rise per frame, whatever the frame time
  float timeLeft = 0.0f;
  Ref<Text> text;
  Vector3 oriPos{0, 0, 0};

  FloatingText();
  FloatingText(const FloatingText& other);
  ~FloatingText() override;

  void Start() override;
  void Update() override;

  void SetText(const std::string& t);
  // The position is not used: the text rises from its recorded start.
  void Play(const Vector3& position = Vector3{0, 0, 0});
};
