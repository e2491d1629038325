#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

// The game's sounds, synthesised once on first use so that no sound files
// ship: "swish" (the ball through the net), "bounce" (on the floor), "rim"
// (a clank on the hoop), "coin" (a chime) and "click" (a button).
class SynthClips {
 public:
  static std::shared_ptr<AudioClip> Get(const std::string& name);
  static const std::vector<std::string>& Names();
  static std::shared_ptr<AudioClip> Swish();
  static std::shared_ptr<AudioClip> Bounce();
  static std::shared_ptr<AudioClip> Rim();
  static std::shared_ptr<AudioClip> Coin();
  static std::shared_ptr<AudioClip> Click();
  static constexpr int kRate = 44100;
};
