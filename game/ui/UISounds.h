#pragma once
#include <memory>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

// The interface's own sounds, in both scenes: the click of every button and
// the chime of every coin payment. Like the managers' sounds they are silent
// while the player's "SoundActive" setting is off.
class UISounds : public ComponentT<UISounds> {
 public:
  std::shared_ptr<AudioClip> click;
  std::shared_ptr<AudioClip> coin;
  Ref<AudioSource> source;

  // The chime for coins paid to the player (rewards, a level's coins, offline
  // earnings). Nothing when the scene has no UISounds.
  static void PlayCoin();

  UISounds() = default;
  UISounds(const UISounds& other) : click(other.click), coin(other.coin), source(other.source) {}
  ~UISounds() override;

  void OnEnable() override;
  void OnDisable() override;
  void PlayClick();

 private:
  void Play(const std::shared_ptr<AudioClip>& clip);
  Event<>::Token clickToken_ = 0;
};
