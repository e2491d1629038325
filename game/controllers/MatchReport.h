#pragma once
#include <string>

#include "platform/core/Component.h"

class HoopGameManager;

// Headless runs: prints one JSON line per finished classic match, then starts
// the next match (as the result screen's button would) or quits once the
// requested number of matches is played.
class MatchReport : public ComponentT<MatchReport> {
 public:
  float restartDelay = 3.5f;  // after the match end: the result screen is up by then

  void OnEnable() override;
  void OnDisable() override;

  // The JSON line of a finished match.
  static std::string Describe(const HoopGameManager& manager);

 private:
  Sequence NextCO();
  std::uint64_t token_ = 0;
  bool subscribed_ = false;
};
