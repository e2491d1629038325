#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class AudioClip;

// A part of the basket with its own audio source: sounds on every contact and
// entry, whatever the sound setting.
class Basket : public ComponentT<Basket> {
 public:
  Ref<GameObject> score;              // read by nothing
  std::shared_ptr<AudioClip> basket;  // read by nothing

  void OnCollisionEnter(Collision& collision) override;
  void OnTriggerEnter(Collider& other) override;

 private:
  void Play();
};
