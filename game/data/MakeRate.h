#pragma once
#include <array>
#include <string>
#include <vector>

// Statistics of reported classic matches (one JSON line each, with the
// per-ball "balls" list): the mean score and the make rate by accuracy band.
struct MakeRate {
  struct Band {
    float low = 0, high = 0;  // accuracy in [low, high)
    int shots = 0;
    int makes = 0;
    float rate() const { return shots ? static_cast<float>(makes) / static_cast<float>(shots) : 0.0f; }
  };
  int matches = 0;
  long totalScore = 0;
  std::vector<Band> bands;

  MakeRate();
  // Adds one report line; false (and logged) when it is not a classic report.
  bool Add(const std::string& jsonLine);
  float meanScore() const { return matches ? static_cast<float>(totalScore) / static_cast<float>(matches) : 0.0f; }
  // Make rate of the shots whose accuracy lies in [low, high).
  Band Range(float low, float high) const;
  std::string Table() const;

 private:
  struct Shot {
    float accuracy;
    bool made;
  };
  std::vector<Shot> shots_;
};
