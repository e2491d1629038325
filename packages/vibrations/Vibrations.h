#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "packages/vibrations/AndroidVibratorApi.h"
#include "packages/vibrations/HapticTypes.h"

// Short vibrations for shots, makes, a full meter and bonus hits. Callers check
// the player's "HapticActive" setting first; the service itself does not.
//
// Backends: none (desktop; every call does nothing), a recorder (tests and bots
// read which haptics were asked for) and Android (through AndroidVibratorApi).
class Vibrations {
 public:
  static inline bool canVibrate = true;
  static inline std::int64_t LightDuration = 20;
  static inline std::int64_t MediumDuration = 40;
  static inline std::int64_t HeavyDuration = 80;
  static inline int LightAmplitude = 40;
  static inline int MediumAmplitude = 120;
  static inline int HeavyAmplitude = 255;

  static void Haptic(HapticTypes type, bool defaultToRegularVibrate = false);
  static void Vibrate();
  static void AndroidVibrate(std::int64_t milliseconds);
  static void AndroidVibrate(std::int64_t milliseconds, int amplitude);
  static void AndroidVibrate(const std::vector<std::int64_t>& pattern, int repeat);
  static void AndroidVibrate(const std::vector<std::int64_t>& pattern, const std::vector<int>& amplitudes, int repeat);
  static void AndroidCancelVibrations();
  // The API level: the three characters after the first "-" of the
  // operating-system text, read once.
  static int AndroidSDKVersion();
  static bool Android();
  static bool iOS() { return false; }
  static bool HapticsSupported() { return Android(); }

  // Backends.
  static void UseNoBackend();
  static void UseRecorder();
  static void UseAndroid(std::shared_ptr<AndroidVibratorApi> api);

  struct Record {
    HapticTypes type;
    bool defaultToRegularVibrate;
  };
  // What Haptic() was asked for while the recorder is the backend.
  static const std::vector<Record>& Recorded();
  static void ClearRecorded();

  // Parses an API level out of an operating-system text; -1 when there is none.
  static int ParseApiLevel(const std::string& osText);
};
