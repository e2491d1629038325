// Backspin: opens the window and plays, or runs headless for tests and bots.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "app/Messages.h"
#include "app/Options.h"
#include "app/ReplayRun.h"

int main(int argc, char** argv) {
  // The parser writes straight into these fields through references. Numeric options land in the
  // text fields, so that Validate can parse them strictly and word its own errors.
  Options options;
  CLI::App cli{
      "Backspin: a 3D basketball shooting game.\n"
      "Hold the screen to fill the power meter, release to jump and shoot."};
  // Passed as a function, so the driver probe runs only when the version is asked for.
  cli.set_version_flag("--version", VersionText);
  cli.add_option("--cohort", options.cohort, "Experiment cohort name, set before the start-up scene runs");
  cli.add_option("--scene", options.scene, "Scene to open directly, skipping the start-up loader (Classic, Levels)");
  // The callback notes that the option was given, which an empty value alone would not show.
  cli.add_option("--data-dir", options.dataDir, "Directory for saved data (default $XDG_DATA_HOME/backspin)")
      ->each([&](const std::string&) { options.dataDirSet = true; });
  cli.add_option("--assets", options.assetsDir, "Directory of the data assets (default: next to the executable)");
  cli.add_flag("--headless", options.headless, "Run without a window at a fixed frame time");
  cli.add_option("--frames", options.framesText, "Stop after N frames, 1 or more (default: when the run asks to quit)");
  cli.add_option("--autoplay", options.autoplay, "Bot input: perfect, random, or a skill in 0..1");
  cli.add_option("--matches", options.matchesText, "Matches or levels to play in a row, at least 1 (with --autoplay)");
  cli.add_option("--seed", options.seedText, "Seed of the random service, 0 to 18446744073709551615");
  // The parser itself limits the values here, and Validate has no check for this option.
  cli.add_option("--report", options.report, "Print one line per finished match or level: json")
      ->check(CLI::IsMember({"json"}));
  cli.add_option("--screenshot", options.screenshot, "Render the moment given by --at to this PNG file and exit");
  cli.add_option("--at", options.atText, "Game seconds into the run for --screenshot, 0 to 3600");
  cli.add_option("--size", options.size, "Window size WIDTHxHEIGHT, each 64 to 8192 (default 540x960)");
  cli.add_option("--lang", options.lang, "Language code of the texts (en, fr)");
  cli.add_option("--tap", options.taps,
                 "Press the named widget at a moment of the run, NAME@SECONDS (repeatable; a path Parent/Child works)");
  cli.add_flag("--verbose", options.verbose, "Print development log lines");
  cli.add_option("--record", options.record, "Record the run to this replay file");
  cli.add_option("--replay", options.replay,
                 "Play a recorded run back (headless or in a window) and check it against the recording");
  // The macro returns from main on a parse error, and also after --help or --version, so nothing
  // below runs then.
  CLI11_PARSE(cli, argc, argv);
  std::string error;
  // Counts whether an option was typed, not what it holds, so --size 540x960 is refused too
  // although it equals the default. This comes before Validate, which may create the data folder.
  if (!options.replay.empty())
    for (const std::string& name : ReplayRun::TakenFromFile())
      if (cli.count(name)) {
        std::fprintf(stderr, "backspin: %s cannot be given with --replay: the recording holds the run's choices\n",
                     name.c_str());
        return 2;
      }
  // For a replay this covers only the present command line; Prepare validates the recorded choices
  // in a second pass. Both failures exit with 2.
  if (!options.Validate(error)) {
    std::fprintf(stderr, "backspin: %s\n", error.c_str());
    return 2;
  }
  return Run(options);
}
