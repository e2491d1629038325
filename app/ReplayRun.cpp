/*
 * Ties one run of the game to a recording, either made or played back. Prepare rewrites the
 * options before the engine is configured, Begin creates a player or a recorder, FrameTime feeds
 * the loop and Finish settles the result. At most one of the two objects exists, and the later
 * methods choose their path by which one it is; with neither, they pass their input through.
 * Prepare assigns the caller's options only once everything has succeeded.
 */
#include "app/ReplayRun.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "game/GameConfig.h"
#include "platform/core/Application.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/replay/ReplayFile.h"
#include "platform/replay/ReplayHooks.h"
#include "platform/replay/ReplayPlayer.h"
#include "platform/replay/ReplayRecorder.h"
#include "platform/services/Localization.h"

namespace fs = std::filesystem;

namespace {
// A missing key reads as empty text, which the option checks treat as an option not given.
std::string Choice(const Recording& r, const std::string& key) {
  auto it = r.choices.find(key);
  return it == r.choices.end() ? std::string() : it->second;
}

// A new, empty folder for a replay's saved data, or "" (and `error`).
std::string FreshFolder(const std::string& asked, std::string& error) {
  std::error_code ec;
  if (!asked.empty()) {
    // An existing empty folder is normal here: the --data-dir check has already created it by this
    // time.
    if (fs::exists(asked, ec) && !fs::is_empty(asked, ec)) {
      error = "--data-dir " + asked + " is not empty; a replay restores its saved data only into a new folder";
      return "";
    }
    fs::create_directories(asked, ec);
    if (ec) error = "cannot create " + asked + ": " + ec.message();
    return ec ? "" : asked;
  }
  // mkdtemp replaces the six X's in place and creates the folder, so the string must be writable
  // and holds the final path afterwards.
  std::string templ = (fs::temp_directory_path(ec) / "backspin-replay-XXXXXX").string();
  if (ec || !::mkdtemp(templ.data())) {
    error = "cannot make a folder for the replay's saved data";
    return "";
  }
  return templ;
}

// The fields run from year to millisecond with fixed widths (7 ms becomes "007"), so sorting by
// name is sorting by time. UTC keeps that true when local clocks change.
std::string RingName() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t t = system_clock::to_time_t(now);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[64];
  std::strftime(buf, sizeof buf, "run-%Y%m%d-%H%M%S", &tm);
  auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  char full[80];
  std::snprintf(full, sizeof full, "%s-%03d.replay", buf, static_cast<int>(ms));
  return full;
}
}  // namespace

ReplayRun::ReplayRun() = default;
ReplayRun::~ReplayRun() {
  // Only the temporary folder made by Prepare is removed; one named with --data-dir stays. The
  // error_code form keeps a failed removal from throwing out of the destructor.
  if (!freshDir_.empty()) {
    std::error_code ec;
    fs::remove_all(freshDir_, ec);
  }
}

const std::vector<std::string>& ReplayRun::TakenFromFile() {
  static const std::vector<std::string> names{"--cohort", "--scene", "--seed",   "--autoplay", "--matches",    "--lang",
                                              "--size",   "--tap",   "--frames", "--record",   "--screenshot", "--at"};
  return names;
}

bool ReplayRun::Prepare(Options& o, std::string& error) {
  if (!o.record.empty()) {
    std::error_code ec;
    // A bare file name has an empty parent path, which would fail the folder test; making it
    // absolute first gives the current folder.
    fs::path parent = fs::absolute(o.record, ec).parent_path();
    if (ec || !fs::is_directory(parent, ec) || fs::is_directory(o.record, ec)) {
      error = "--record must name a file in an existing folder, got '" + o.record + "'";
      return false;
    }
  }
  if (o.replay.empty()) return true;
  std::string why;
  auto rec = Recording::Load(o.replay, why);
  if (!rec) {
    error = "cannot replay " + o.replay + ": " + why;
    return false;
  }
  // A different version is only a warning, since Finish still finds out whether the replay
  // drifted.
  if (rec->game != kGameVersion)
    Log::Warning("Replay: recorded by \"" + rec->game + "\", this is \"" + kGameVersion + "\"; it may drift");
  // Changes go into a copy, so a failure further down leaves `o` as the caller gave it.
  Options r = o;
  r.scene = Choice(*rec, "scene");
  r.cohort = Choice(*rec, "cohort");
  r.lang = Choice(*rec, "lang");
  r.autoplay = Choice(*rec, "autoplay");
  r.size = std::to_string(rec->screen.first) + "x" + std::to_string(rec->screen.second);
  r.seed.reset();
  r.seedText = Choice(*rec, "seed");
  // The checks return early on empty text, so the typed fields are reset by hand or they would
  // keep earlier values.
  r.matches = 1;
  r.matchesText = Choice(*rec, "matches");
  r.taps.clear();
  r.frames = -1;
  r.framesText.clear();
  r.screenshot.clear();
  r.atText.clear();
  // FreshFolder handles the folder, so the check inside Validate is turned off.
  r.dataDirSet = false;
  std::string report = Choice(*rec, "report");
  // Validate looks at neither the report nor the headless flag, so the recorded values of both are
  // checked here.
  if (!report.empty() && report != "json") {
    error = "cannot replay " + o.replay + ": the recorded report \"" + report + "\" is not valid";
    return false;
  }
  std::string headless = Choice(*rec, "headless");
  if (!headless.empty() && headless != "0" && headless != "1") {
    error = "cannot replay " + o.replay + ": the recorded headless \"" + headless + "\" is not valid";
    return false;
  }
  // Two separate things: the recorded report configures the game as it was, while the one asked
  // for now decides whether lines are printed.
  printReport_ = o.report;
  r.report = report;
  std::string invalid;
  if (!r.Validate(invalid)) {
    error = "cannot replay " + o.replay + ": the recorded choices do not hold: " + invalid;
    return false;
  }
  std::string dir = FreshFolder(o.dataDir, error);
  if (dir.empty()) return false;
  // Set before the files are written, so the destructor also clears the folder when a write fails.
  if (o.dataDir.empty()) freshDir_ = dir;
  for (const auto& f : rec->files)
    if (!Files::WriteAtomic(dir + "/" + f.name, f.bytes)) {
      error = "cannot restore the saved file " + f.name + " into " + dir;
      return false;
    }
  r.dataDir = dir;
  o = r;
  recording_ = std::make_unique<Recording>(std::move(*rec));
  return true;
}

void ReplayRun::Begin(const Options& o) {
#ifdef __EMSCRIPTEN__
  // The browser's main loop outlives Run(): nothing may hook in from here.
  (void)o;
  return;
#endif
  if (recording_) {
    // Configure has just set this from the present command line. The game has to see the recorded
    // value, while Run still picks window or no window from the options.
    GameConfig::Get().headless = Choice(*recording_, "headless") == "1";
    ReplayHooks::SetPrintReports(printReport_ == "json");
    player_ = std::make_unique<ReplayPlayer>();
    player_->Start(*recording_);
    return;
  }
  // Windowed play keeps its recent runs unless told where to record.
  bool windowed = !o.headless && o.screenshot.empty();
  if (o.record.empty() && !windowed) return;
  Recording start;
  start.game = kGameVersion;
  start.choices["scene"] = o.scene;
  start.choices["cohort"] = o.cohort;
  // The language in force, not the option: without --lang it came from the system and the option
  // is empty.
  start.choices["lang"] = Localization::currentLanguage();
  start.choices["autoplay"] = o.autoplay;
  if (o.seed) start.choices["seed"] = std::to_string(*o.seed);
  start.choices["matches"] = std::to_string(o.matches);
  start.choices["report"] = o.report;
  start.choices["headless"] = o.headless || !o.screenshot.empty() ? "1" : "0";
  const std::string& data = Application::persistentDataPath();
  std::string error;
  // Taken before the first scene loads, so it holds the data the run started from. On failure no
  // recorder exists and Finish returns the exit code unchanged.
  if (!ReplayRecorder::SnapshotSavedData(data, start, error)) {
    Log::Warning("Replay: not recording this run: " + error);
    return;
  }
  if (o.record.empty()) {
    ring_ = true;
    recordPath_ = data + "/replays/" + RingName();
  } else {
    recordPath_ = o.record;
  }
  recorder_ = std::make_unique<ReplayRecorder>();
  recorder_->Start(std::move(start));
}

std::optional<float> ReplayRun::FrameTime(float measured) {
  if (!player_) return measured;
  return player_->BeforeFrame();
}

int ReplayRun::Finish(int rc, const Options& o) {
  if (player_) {
    bool matched = player_->Finish();
    // Drift replaces the exit code, even one that already reported a failure.
    if (!matched) {
      std::fprintf(stderr, "backspin: %s\n", player_->driftMessage().c_str());
      return 3;
    }
    Log::Info("Replay: " + std::to_string(player_->framesPlayed()) + " frames matched the recording");
    return rc;
  }
  if (!recorder_) return rc;
  // The first match wins: a run with --frames that asked to quit is stored as "quit".
  const char* end = Application::quitRequested() ? "quit" : o.frames >= 0 ? "frames" : "closed";
  const std::int64_t frames = recorder_->frames();
  const std::string text = recorder_->Finish(end);
  recorder_.reset();
  // The folder for recent runs may not exist yet; the one for --record was checked in Prepare.
  if (ring_) {
    std::error_code ec;
    fs::create_directories(fs::path(recordPath_).parent_path(), ec);
  }
  if (!Files::WriteAtomic(recordPath_, text)) {
    Log::Error("Replay: could not write the recording " + recordPath_);
    // Losing an automatic recording does not fail the run. Losing one asked for by name gives 1,
    // unless the run already failed with its own code.
    return ring_ ? rc : (rc ? rc : 1);
  }
  if (ring_) {
    const std::string dir = fs::path(recordPath_).parent_path().string();
    auto runs = Files::List(dir, ".replay");
    // With seven files and five to keep, the first two in the list go. Adding on the left avoids
    // an unsigned size - 5 wrapping round when there are fewer than five.
    for (std::size_t i = 0; i + kRecentRuns < runs.size(); ++i) Files::Delete(dir + "/" + runs[i]);
  } else {
    Log::Info("Replay: recorded " + std::to_string(frames) + " frames to " + recordPath_);
  }
  return rc;
}
