#pragma once
#include <string>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/replay/ReplayFile.h"
#include "platform/replay/ReplayHooks.h"

// Records the running game: hooked into the input layer (each frame's time
// step and its pointer events as the game saw them after polling), the end of
// each frame (a state checksum every `checksumSeconds` of run time), the
// window's focus and scroll, and the game's outputs and clock readings.
class ReplayRecorder : public ReplayHooks::Listener {
 public:
  ReplayRecorder() = default;
  ~ReplayRecorder() override;
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;

  // Copies the saved files of `dataDir` (regular files directly in it) into
  // `start.files`; false with `error` when one cannot be read or is too big.
  static bool SnapshotSavedData(const std::string& dataDir, Recording& start, std::string& error);

  // Begins with `start` (version, choices, saved files; the screen is read
  // now) and hooks in. Call before the first scene loads.
  void Start(Recording start);
  // Unhooks and returns the recording's text, ended by `end` ("quit",
  // "closed", "frames"). Records are kept as text while recording, so a long
  // session costs about its file's size in memory.
  std::string Finish(const std::string& end);
  bool recording() const { return active_; }
  std::int64_t frames() const { return frame_; }

  void OnOutput(const std::string& kind, const std::string& text) override;
  std::int64_t OnClock(std::int64_t live) override;
  void OnFocus(bool hasFocus) override;
  void OnScroll(float pixels) override;
  bool live() const override { return true; }

 private:
  void BeginFrame(std::vector<PointerEvent>& events);
  void EndFrame();
  void Close();

  Recording rec_;                    // header, saved files and the end
  std::string text_;                 // the records written so far
  std::optional<ReplayFrame> last_;  // the last record closed, not yet written
  std::optional<float> lastDt_;      // the step last written
  ReplayFrame open_;                 // the record being filled
  std::vector<ReplayPreEvent> pre_;  // handed over before the next frame
  std::pair<int, int> screen_{0, 0};
  std::int64_t frame_ = 0;
  std::int64_t lastBucket_ = 0;
  bool active_ = false;
  bool full_ = false;
  Engine::HookId endHook_ = 0;
};
