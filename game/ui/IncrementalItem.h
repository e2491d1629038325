#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"

// One upgrade button of the upgrade panel: shows either the price or the
// video badge.
class IncrementalItem : public ComponentT<IncrementalItem> {
 public:
  Ref<GameObject> cost;     // the price display
  Ref<GameObject> RvImage;  // the video badge
  Ref<Button> button;

  bool IsRv() const { return isRv_; }
  // Price display exactly when not a video offer, badge exactly when one; a
  // video offer is always clickable (otherwise the button is left as it is).
  void SetRv(bool isRv);

 private:
  bool isRv_ = false;
};
