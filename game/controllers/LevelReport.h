#pragma once
#include <string>

#include "platform/core/Component.h"

class GameManager;

// Headless runs of the level scene: prints one JSON line per finished level,
// then plays on as a player would (continue on the result screen, wait for
// the next court) or quits once the requested number of levels is played.
class LevelReport : public ComponentT<LevelReport> {
 public:
  float reportDelay = 0.2f;    // after the game end: the result screen has raised the level
  float continueDelay = 3.5f;  // the goals are ticked and the bar filled by then
  float quitTimeout = 6.0f;    // waiting for the next court before quitting

  void OnEnable() override;
  void OnDisable() override;

  // The JSON line of a finished level; `levelPlayed` is the level before the result.
  static std::string Describe(GameManager& manager, int levelPlayed);

 private:
  Sequence NextCO(int levelPlayed);
  std::uint64_t token_ = 0;
  bool subscribed_ = false;
};
