/*
 * Switches an upgrade button between price and video badge, and remembers which is showing.
 */
#include "game/ui/IncrementalItem.h"

void IncrementalItem::SetRv(bool isRv) {
  isRv_ = isRv;
  if (GameObject* c = cost.get()) c->SetActive(!isRv);
  if (GameObject* badge = RvImage.get()) badge->SetActive(isRv);
  if (isRv)
    if (Button* b = button.get()) b->interactable = true;
}
