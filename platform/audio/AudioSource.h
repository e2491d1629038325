#pragma once
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

// Plays clips on its object. With no sound device it still keeps time, so
// isPlaying() reads the same in headless runs.
class AudioSource : public ComponentT<AudioSource> {
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1.0f;
  bool loop = false;
  bool playOnAwake = false;
  bool mute = false;

  void Play();
  void Stop();
  // Plays `clip` over whatever this source plays, without replacing `clip`.
  void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
  bool isPlaying() const;
  // Clips started by this source since it was made (tests, diagnostics).
  int playCount() const { return playCount_; }
  const std::shared_ptr<AudioClip>& lastPlayed() const { return lastPlayed_; }

  void OnEnable() override;
  void OnDisable() override { Stop(); }

 private:
  int StartClip(const std::shared_ptr<AudioClip>& c, float vol, bool looping);
  int channel_ = -1;
  int deviceGeneration_ = 0;
  float endsAt_ = -1.0f;  // unscaled time; < 0 when stopped, huge when looping
  int playCount_ = 0;
  std::shared_ptr<AudioClip> lastPlayed_;
};
