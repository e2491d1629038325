#pragma once
#include <string>
#include <vector>

// Holds what the process writes to standard error while alive. Libraries
// print their own complaints there when a device they probe is missing (the
// sound library per absent card, the Wayland client without a runtime
// directory); opening the window and the sound device runs inside one of
// these so that the player's terminal stays clean and the lines go to the log.
// Nothing may write to the engine's log while a capture is open.
class StderrCapture {
 public:
  StderrCapture();
  ~StderrCapture();
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;

  // Restores standard error and returns the lines written meanwhile (without
  // their line breaks; empty lines dropped). Later calls return nothing.
  std::vector<std::string> Finish();
  // Finish, then each line to the log as an information line after `prefix`.
  void FinishToLog(const std::string& prefix);

 private:
  int saved_ = -1;
  void* file_ = nullptr;  // FILE* of the temporary file
};
