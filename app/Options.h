#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Options {
  std::string cohort;
  bool cohortSet() const { return !cohort.empty(); }
  std::string scene;
  std::string dataDir;
  std::string assetsDir;
  bool headless = false;
  long frames = -1;  // none: until the run asks to quit
  std::string autoplay;
  int matches = 1;
  std::optional<std::uint64_t> seed;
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

  // The numbers as typed; the checks (app/OptionChecks.cpp) parse them whole
  // into the fields above.
  std::string framesText, atText, matchesText, seedText;
  bool dataDirSet = false;

  // Checks every option and their combinations and fills the derived values.
  bool Validate(std::string& error);
};

// Sets the engine up from the options and runs the game; returns the exit code.
int Run(const Options& options);
