#pragma once
#include <cstdint>
#include <vector>

#include "packages/vibrations/AndroidVibratorApi.h"

// The browser's vibration (navigator.vibrate, where the browser has it) behind
// the vibrator calls the haptics service makes: the same effect table, the
// same durations. Browsers have no strength, so amplitudes are dropped; a
// pattern's leading pause is kept as a zero-length first pulse.
class WebVibrator : public AndroidVibratorApi {
 public:
  void VibrateRaw(std::int64_t milliseconds) override;
  void VibratePattern(const std::vector<std::int64_t>& pattern, int repeat) override;
  void CreateOneShot(std::int64_t milliseconds, int amplitude) override;
  void CreateWaveform(const std::vector<std::int64_t>& pattern, int repeat) override;
  void CreateWaveform(const std::vector<std::int64_t>& pattern, const std::vector<int>& amplitudes,
                      int repeat) override;
  void VibrateEffect() override;
  void Cancel() override;
  void DefaultVibrate() override;
  void LoadEffectClass() override {}

  // An on/off pattern as navigator.vibrate takes it (it starts with a pulse,
  // the vibrator's with a pause).
  static std::vector<std::int64_t> BrowserPattern(const std::vector<std::int64_t>& pattern);

 private:
  std::vector<std::int64_t> effect_;
};
