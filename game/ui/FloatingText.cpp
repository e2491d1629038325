/*
 * Raises and fades a label: Play returns it to the position recorded in Start and refills the
 * countdown, which Update then runs down before hiding the object.
 */
#include "game/ui/FloatingText.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

FloatingText::FloatingText() = default;
FloatingText::FloatingText(const FloatingText& other) = default;
FloatingText::~FloatingText() = default;

void FloatingText::Start() { oriPos = transform()->position(); }

void FloatingText::SetText(const std::string& t) {
  if (text) text->text = t;
}

void FloatingText::Play(const Vector3& /*position*/) {
  gameObject()->SetActive(true);
  transform()->set_position(oriPos);
  timeLeft = floatTime;
}

void FloatingText::Update() {
  if (timeLeft <= 0.0f)
    gameObject()->SetActive(false);
  else
    timeLeft -= Time::deltaTime();
  // Alpha follows the remaining share: 0.25 s left of 1 s gives 0.25. A zero floatTime would
  // divide by zero.
  if (Text* label = text.get()) label->color.a = floatTime > 0.0f ? timeLeft / floatTime : 0.0f;
  Vector3 p = transform()->position();
  transform()->set_position(Vector3{oriPos.x, p.y + floatSpeed, oriPos.z});
}
