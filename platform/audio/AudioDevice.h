#pragma once
#include <cstdint>
#include <string>

class AudioClip;

// The sound device (SDL2_mixer). Without a sound card SDL's dummy driver is
// used; SDL_AUDIODRIVER=disk with SDL_DISKAUDIOFILE writes what is mixed to a
// file. Headless runs never open it: sources then only keep time.
class AudioDevice {
 public:
  static bool Open();
  static void Close();
  // For the end of the process: every sound stops and the device is paused,
  // not closed. Closing waits for SDL's audio thread, about three buffers
  // (some 60 ms), at each exit; the exit ends that thread anyway. isOpen() is
  // false after it, and a later Open() closes the device properly first.
  static void CloseForExit();
  static bool isOpen();
  // Counts the openings, so that a source can tell its channel is from an older one.
  static int generation();
  static const std::string& driver();
  // 0..1, for every source.
  static void SetMasterVolume(float v);
  static float masterVolume();
  // The gain a source's channel gets: the master volume times the mix bus's
  // headroom. The limiter on the mix makes the level up again.
  static float channelGain();
  // Stereo frames mixed since the device opened (the mixer's clock).
  static long long mixedFrames();

  // Mix bus: channels sum at kHeadroom (6 dB down), the sum is raised by
  // 1 / kHeadroom and a peak limiter keeps it under kCeiling of full scale.
  static constexpr float kHeadroom = 0.5f;
  static constexpr float kCeiling = 0.89f;  // about -1 dBFS
  // The limiter over interleaved stereo 16-bit samples, in place (the mixer's
  // post-mix step; also for tests).
  static void Limit(std::int16_t* samples, int count);

  // Clips register so that their chunks go before the device does.
  static void Register(AudioClip* clip);
  static void Unregister(AudioClip* clip);
  static constexpr int kChannels = 16;
};
