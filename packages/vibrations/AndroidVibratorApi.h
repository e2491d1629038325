#pragma once
#include <cstdint>
#include <vector>

// The calls the haptics service makes into Android's vibrator service. A phone
// build implements it over JNI; tests record the calls.
class AndroidVibratorApi {
 public:
  virtual ~AndroidVibratorApi() = default;
  // vibrator.vibrate(long) through the prepared "(J)V" method handle.
  virtual void VibrateRaw(std::int64_t milliseconds) = 0;
  // vibrator.vibrate(long[] pattern, int repeat) (before API level 26).
  virtual void VibratePattern(const std::vector<std::int64_t>& pattern, int repeat) = 0;
  // VibrationEffect.createOneShot / createWaveform, kept as the current effect.
  virtual void CreateOneShot(std::int64_t milliseconds, int amplitude) = 0;
  virtual void CreateWaveform(const std::vector<std::int64_t>& pattern, int repeat) = 0;
  virtual void CreateWaveform(const std::vector<std::int64_t>& pattern, const std::vector<int>& amplitudes,
                              int repeat) = 0;
  // vibrator.vibrate(effect) with the current effect.
  virtual void VibrateEffect() = 0;
  virtual void Cancel() = 0;
  // The engine's plain device vibration.
  virtual void DefaultVibrate() = 0;
  // Looks up "android.os.VibrationEffect" (once; the service keeps it).
  virtual void LoadEffectClass() = 0;
};
