#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Options {
  std::string cohort;
  bool cohortSet() const { return !cohort.empty(); }
  std::string scene;
  std::string dataDir;
  std::string assetsDir;
  bool headless = false;
  long frames = -1;
  std::string autoplay;
  int matches = 1;
  std::int64_t seed = -1;
  std::string report;
  std::string screenshot;
  float at = 0.0f;
  std::string size = "540x960";
  std::string lang;
  bool verbose = false;
  std::vector<std::string> taps;  // "NAME@SECONDS"
  std::string record;             // write a replay of the run here
  std::string replay;             // play this recording back

  int width = 540;
  int height = 960;

  // Checks the combinations and fills the derived values.
  bool Validate(std::string& error);
};

// Sets the engine up from the options and runs the game; returns the exit code.
int Run(const Options& options);
