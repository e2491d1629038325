#pragma once
#include <cstdint>
#include <string>

#include "platform/core/EngineState.h"

// How this run was started (from the command line). Scenes read it to pick
// bot input and reporting; a player's run leaves it at the defaults.
struct GameConfig {
  enum class Autoplay { None, Perfect, Random, Skill };
  Autoplay autoplay = Autoplay::None;
  float skill = 0.0f;       // for Autoplay::Skill, 0..1
  int matches = 1;          // matches or levels to play before quitting (headless)
  bool reportJson = false;  // one JSON line per finished match or level on stdout
  bool headless = false;
  std::uint32_t seed = 0;
  bool seeded = false;
  int matchesFinished = 0;

  static GameConfig& Get() { return EngineState::Get<GameConfig>(); }
};
