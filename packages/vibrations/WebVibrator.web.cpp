/*
 * Plays vibrations through the browser's navigator.vibrate. The Create calls only store a pattern
 * in effect_, which VibrateEffect sends later, so one of them has to come first; the other calls
 * send at once. Repeat arguments are ignored.
 */
#include "packages/vibrations/WebVibrator.h"

#include <emscripten.h>

#include "packages/vibrations/Vibrations.h"

namespace {
void Vibrate(const std::vector<std::int64_t>& pattern) {
  // The script reads 32-bit cells from HEAP32, so the 64-bit times are narrowed into ints first.
  std::vector<int> ms(pattern.begin(), pattern.end());
  EM_ASM(
      {
        if (!navigator.vibrate) return;
        var p = [];
        for (var i = 0; i < $1; ++i) p.push(HEAP32[($0 >> 2) + i]);
        try { navigator.vibrate(p); } catch (e) {}
      },
      ms.data(), static_cast<int>(ms.size()));
}
}  // namespace

// {0, 20, 20, 80} becomes {20, 20, 80}, while {30, 20} becomes {0, 30, 20}, so pulses stay pulses.
// Negative times after the first entry become 0.
std::vector<std::int64_t> WebVibrator::BrowserPattern(const std::vector<std::int64_t>& pattern) {
  std::vector<std::int64_t> out;
  if (pattern.empty()) return out;
  std::size_t from = 0;
  if (pattern[0] <= 0)
    from = 1;  // no pause first: start with the pulse
  else
    out.push_back(0);
  for (std::size_t i = from; i < pattern.size(); ++i) out.push_back(pattern[i] < 0 ? 0 : pattern[i]);
  return out;
}

void WebVibrator::VibrateRaw(std::int64_t milliseconds) { Vibrate({milliseconds}); }
void WebVibrator::VibratePattern(const std::vector<std::int64_t>& pattern, int) { Vibrate(BrowserPattern(pattern)); }
void WebVibrator::CreateOneShot(std::int64_t milliseconds, int) { effect_ = {milliseconds}; }
void WebVibrator::CreateWaveform(const std::vector<std::int64_t>& pattern, int) { effect_ = BrowserPattern(pattern); }
void WebVibrator::CreateWaveform(const std::vector<std::int64_t>& pattern, const std::vector<int>&, int) {
  effect_ = BrowserPattern(pattern);
}
void WebVibrator::VibrateEffect() { Vibrate(effect_); }
// A single zero-length vibration stops the one in progress.
void WebVibrator::Cancel() { Vibrate({0}); }
void WebVibrator::DefaultVibrate() { Vibrate({Vibrations::MediumDuration}); }
