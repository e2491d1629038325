/*
 * Switches a ball's money-ball skin and reads its index back from its name.
 */
#include "game/gameplay/BasketBall.h"

#include <charconv>

void BasketBall::SetMoneyBall(bool isMoneyBall) {
  if (GameObject* skin = ballSkin.get()) skin->SetActive(isMoneyBall);
}

bool BasketBall::IndexFromName(const std::string& name, int& index) {
  if (name.empty()) return false;
  const char* first = name.data();
  const char* last = first + name.size();
  int value = 0;
  auto [end, ec] = std::from_chars(first, last, value);
  // The whole name must parse; on "12a" the caller's index keeps its old value.
  if (ec != std::errc() || end != last) return false;
  index = value;
  return true;
}
