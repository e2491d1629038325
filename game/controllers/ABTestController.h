#pragma once
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/EngineState.h"

// The player's experiment cohort and the per-experiment answers. Each flag is
// true exactly when the cohort name equals the flag's own name (case-sensitive),
// evaluated afresh on every read.
class ABTestController : public ComponentT<ABTestController> {
 public:
  // The cohort name; unset unless something sets it before the flags are read.
  static inline std::optional<std::string> test;

  static bool ContreAdFrequency() { return Is("ContreAdFrequency"); }
  static bool SimplifiedUI() { return Is("SimplifiedUI"); }
  static bool ImprovedTutorial() { return Is("ImprovedTutorial"); }
  static bool HapticsRewardsWording() { return Is("HapticsRewardsWording"); }
  static bool AiMode1() { return Is("AiMode1"); }
  static bool AiMode2() { return Is("AiMode2"); }
  static bool NewProgression() { return Is("NewProgression"); }
  static bool NewProgressionWithAds() { return Is("NewProgressionWithAds"); }
  static bool NewMissions() { return Is("NewMissions"); }
  static bool IncrementalSystem() { return Is("IncrementalSystem"); }

 private:
  static bool Is(const char* name) { return test.has_value() && *test == name; }
  [[maybe_unused]] static inline const bool restored_ = EngineState::AddRestore([] { test.reset(); });
};
