#pragma once
#include <string>

class AudioClip;

// The sound device (SDL2_mixer). Without a sound card SDL's dummy driver is
// used; SDL_AUDIODRIVER=disk with SDL_DISKAUDIOFILE writes what is mixed to a
// file. Headless runs never open it: sources then only keep time.
class AudioDevice {
 public:
  static bool Open();
  static void Close();
  static bool isOpen();
  // Counts the openings, so that a source can tell its channel is from an older one.
  static int generation();
  static const std::string& driver();
  // 0..1, for every source.
  static void SetMasterVolume(float v);
  static float masterVolume();

  // Clips register so that their chunks go before the device does.
  static void Register(AudioClip* clip);
  static void Unregister(AudioClip* clip);
  static constexpr int kChannels = 16;
};
