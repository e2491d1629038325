/*
 * Routes haptic requests to the chosen backend, which drops them, records them or turns them into
 * Android vibrator calls. The backend, the records and the cached values live in one State kept by
 * EngineState. Haptic maps a kind to a one-shot or a prepared waveform and passes it to an
 * AndroidVibrate overload. Those overloads check canVibrate and, where an effect is possible, pick
 * the legacy call below API level 26. On the effect path the class is loaded first, then the
 * effect is created, then VibrateEffect plays it, and that order must hold.
 */
#include "packages/vibrations/Vibrations.h"

#include <cctype>
#include <cstdlib>
#include <string>

#include "platform/core/Application.h"
#include "platform/core/EngineState.h"
#include "platform/core/Log.h"

namespace {
enum class Backend { None, Recorder, Android };

struct Waveform {
  std::vector<std::int64_t> pattern;
  std::vector<int> amplitudes;
};

struct State {
  Backend backend = Backend::None;
  std::shared_ptr<AndroidVibratorApi> api;
  std::vector<Vibrations::Record> recorded;
  // -1 means not read yet; 0 is the settled value for a level that could not be read.
  int sdkVersion = -1;
  bool effectClassLoaded = false;
  bool built = false;
  Waveform success, warning, failure, light, medium, heavy;
};
State& S() { return EngineState::Get<State>(); }

// These values repeat the initialisers in the header, so a default changed there has to be changed
// here as well.
[[maybe_unused]] const bool kSettingsRestored = EngineState::AddRestore([] {
  Vibrations::canVibrate = true;
  Vibrations::LightDuration = 20;
  Vibrations::MediumDuration = 40;
  Vibrations::HeavyDuration = 80;
  Vibrations::LightAmplitude = 40;
  Vibrations::MediumAmplitude = 120;
  Vibrations::HeavyAmplitude = 255;
});

// Built once from the durations and strengths as they are at first use.
void BuildWaveforms() {
  auto& s = S();
  // Once built, the waveforms ignore changes to the durations and strengths, while Selection and
  // Vibrate() go on reading the current values.
  if (s.built) return;
  s.built = true;
  const auto L = Vibrations::LightDuration, M = Vibrations::MediumDuration, H = Vibrations::HeavyDuration;
  const int l = Vibrations::LightAmplitude, m = Vibrations::MediumAmplitude, h = Vibrations::HeavyAmplitude;
  // Entries alternate pause and pulse, starting with a pause, and each strength belongs to the
  // entry at the same index. With the default settings success is {0, 20, 20, 80} with {0, 40, 0,
  // 255}: 20 ms at 40, a 20 ms gap, then 80 ms at 255.
  s.success = {{0, L, L, H}, {0, l, 0, h}};
  s.warning = {{0, H, L, M}, {0, h, 0, m}};
  s.failure = {{0, M, L, M, L, H, L, L}, {0, m, 0, m, 0, h, 0, l}};
  s.light = {{0, L}, {0, l}};
  s.medium = {{0, M}, {0, m}};
  s.heavy = {{0, H}, {0, h}};
}

// The effect class is looked up once, on the first call that needs it.
void EnsureEffectClass(AndroidVibratorApi* api) {
  if (S().effectClassLoaded) return;
  api->LoadEffectClass();
  S().effectClassLoaded = true;
}

// Null unless Android is the backend, which is how the sending calls below become no-ops
// elsewhere.
AndroidVibratorApi* Api() {
  auto& s = S();
  return s.backend == Backend::Android ? s.api.get() : nullptr;
}
}  // namespace

// Accepts the three characters after the first dash only if they are digits with optional blanks
// around them. "API-33 (x)" yields "33 " and so 33; "API-9a" yields -1, as does a text that ends
// at the dash.
int Vibrations::ParseApiLevel(const std::string& os) {
  auto dash = os.find('-');
  if (dash == std::string::npos) return -1;
  std::string digits = os.substr(dash + 1, 3);
  std::size_t i = 0;
  while (i < digits.size() && std::isspace(static_cast<unsigned char>(digits[i]))) ++i;
  std::size_t j = i;
  while (j < digits.size() && std::isdigit(static_cast<unsigned char>(digits[j]))) ++j;
  std::size_t k = j;
  while (k < digits.size() && std::isspace(static_cast<unsigned char>(digits[k]))) ++k;
  if (j == i || k != digits.size()) return -1;
  return std::atoi(digits.substr(i, j - i).c_str());
}

int Vibrations::AndroidSDKVersion() {
  auto& s = S();
  if (s.sdkVersion == -1) {
    s.sdkVersion = ParseApiLevel(Application::operatingSystem());
    // An unreadable level stays -1 and would be read again: settle on the
    // legacy path instead, once.
    if (s.sdkVersion == -1) {
      Log::Warning("Vibrations: no API level in the operating-system text; using the legacy vibrate calls");
      s.sdkVersion = 0;
    }
  }
  return s.sdkVersion;
}

bool Vibrations::Android() { return S().backend == Backend::Android && S().api; }

void Vibrations::Haptic(HapticTypes type, bool defaultToRegularVibrate) {
  auto& s = S();
  if (s.backend == Backend::Recorder) {
    // Kinds 0 to 6 are recorded with either flag value; None and out-of-range kinds only when the
    // flag is set. canVibrate plays no part here.
    if (type != HapticTypes::None && static_cast<int>(type) >= 0 && static_cast<int>(type) <= 6)
      s.recorded.push_back({type, defaultToRegularVibrate});
    else if (defaultToRegularVibrate)
      s.recorded.push_back({type, true});
    return;
  }
  AndroidVibratorApi* api = Api();
  if (!api) return;
  // The flag takes precedence over the kind, so even None vibrates when it is set.
  if (defaultToRegularVibrate) {
    api->DefaultVibrate();
    return;
  }
  BuildWaveforms();
  switch (type) {
    case HapticTypes::Selection:
      AndroidVibrate(LightDuration, LightAmplitude);
      break;
    case HapticTypes::Success:
      // A repeat of -1 plays the waveform once; an index of 0 or more would loop from that entry.
      AndroidVibrate(s.success.pattern, s.success.amplitudes, -1);
      break;
    case HapticTypes::Warning:
      AndroidVibrate(s.warning.pattern, s.warning.amplitudes, -1);
      break;
    case HapticTypes::Failure:
      AndroidVibrate(s.failure.pattern, s.failure.amplitudes, -1);
      break;
    case HapticTypes::LightImpact:
      AndroidVibrate(s.light.pattern, s.light.amplitudes, -1);
      break;
    case HapticTypes::MediumImpact:
      AndroidVibrate(s.medium.pattern, s.medium.amplitudes, -1);
      break;
    case HapticTypes::HeavyImpact:
      AndroidVibrate(s.heavy.pattern, s.heavy.amplitudes, -1);
      break;
    default:
      break;  // None and unknown kinds do nothing
  }
}

void Vibrations::Vibrate() { AndroidVibrate(MediumDuration); }

void Vibrations::AndroidVibrate(std::int64_t ms) {
  AndroidVibratorApi* api = Api();
  if (!api || !canVibrate) return;
  api->VibrateRaw(ms);
}

void Vibrations::AndroidVibrate(std::int64_t ms, int amplitude) {
  AndroidVibratorApi* api = Api();
  if (!api || !canVibrate) return;
  if (AndroidSDKVersion() < 26) {
    // VibrationEffect arrived with level 26, so below it the strength is dropped and only the
    // duration is used.
    api->VibrateRaw(ms);
    return;
  }
  EnsureEffectClass(api);
  api->CreateOneShot(ms, amplitude);
  api->VibrateEffect();
}

void Vibrations::AndroidVibrate(const std::vector<std::int64_t>& pattern, int repeat) {
  AndroidVibratorApi* api = Api();
  if (!api || !canVibrate) return;
  if (AndroidSDKVersion() < 26) {
    api->VibratePattern(pattern, repeat);
    return;
  }
  EnsureEffectClass(api);
  api->CreateWaveform(pattern, repeat);
  api->VibrateEffect();
}

void Vibrations::AndroidVibrate(const std::vector<std::int64_t>& pattern, const std::vector<int>& amplitudes,
                                int repeat) {
  AndroidVibratorApi* api = Api();
  if (!api || !canVibrate) return;
  if (AndroidSDKVersion() < 26) {
    // The legacy call takes no strengths, so only the timing survives.
    api->VibratePattern(pattern, -1);
    return;
  }
  EnsureEffectClass(api);
  api->CreateWaveform(pattern, amplitudes, repeat);
  api->VibrateEffect();
}

void Vibrations::AndroidCancelVibrations() {
  // canVibrate is not checked, so a running vibration can still be stopped after it is turned off.
  if (AndroidVibratorApi* api = Api()) api->Cancel();
}

void Vibrations::UseNoBackend() {
  S().backend = Backend::None;
  S().api.reset();
}
void Vibrations::UseRecorder() {
  S().backend = Backend::Recorder;
  S().api.reset();
}
// State shares ownership of the api until another backend is chosen. A null api is accepted:
// Android() then returns false and the vibrate calls do nothing.
void Vibrations::UseAndroid(std::shared_ptr<AndroidVibratorApi> api) {
  S().backend = Backend::Android;
  S().api = std::move(api);
}
// Refers to the live list, so later recorded calls and ClearRecorded() change what the caller
// sees.
const std::vector<Vibrations::Record>& Vibrations::Recorded() { return S().recorded; }
void Vibrations::ClearRecorded() { S().recorded.clear(); }
