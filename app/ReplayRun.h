#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Options.h"

class ReplayRecorder;
class ReplayPlayer;
struct Recording;

inline constexpr const char* kGameVersion = "backspin 0.1";
// Windowed play keeps this many recent runs in the data folder's "replays".
inline constexpr int kRecentRuns = 5;

// --record FILE, --replay FILE, and the recordings of recent windowed runs.
class ReplayRun {
 public:
  ReplayRun();
  ~ReplayRun();

  // With --replay: reads the file strictly and puts the recorded choices into
  // `o`, with a fresh data folder holding the recorded saved data. False (and
  // `error`) when the file cannot be replayed; nothing of the player's is touched.
  bool Prepare(Options& o, std::string& error);
  // After the engine is configured, before the first scene loads: starts the
  // player, or copies the saved data and starts recording.
  void Begin(const Options& o);
  // The time step of the next frame: `measured` unless replaying; nullopt
  // ends the run.
  std::optional<float> FrameTime(float measured);
  bool replaying() const { return player_ != nullptr; }
  // After the run: writes the recording, or checks the replay. Returns the
  // exit code (3 when the replay drifted).
  int Finish(int rc, const Options& o);

  // Options a replay takes from its file (refused beside --replay).
  static const std::vector<std::string>& TakenFromFile();

 private:
  std::unique_ptr<Recording> recording_;
  std::unique_ptr<ReplayPlayer> player_;
  std::unique_ptr<ReplayRecorder> recorder_;
  std::string recordPath_;
  bool ring_ = false;
  std::string freshDir_;  // removed after the replay
  std::string printReport_;
};
