#pragma once
#include <memory>

#include "platform/core/Component.h"

class AudioClip;

// A solid body whose contacts sound through the classic manager (which
// respects the sound setting).
class CollisionHandler : public ComponentT<CollisionHandler> {
 public:
  std::shared_ptr<AudioClip> collisionAudio;

  void OnCollisionEnter(Collision& collision) override;
};
