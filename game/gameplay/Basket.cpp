#include "game/gameplay/Basket.h"

#include "platform/audio/AudioSource.h"

void Basket::Play() {
  // The basket's own source; it does not consult the sound setting.
  if (auto* source = GetComponent<AudioSource>()) source->Play();
}

void Basket::OnCollisionEnter(Collision& /*collision*/) { Play(); }

void Basket::OnTriggerEnter(Collider& /*other*/) { Play(); }
