#pragma once
#include <optional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/replay/ReplayFile.h"
#include "platform/replay/ReplayHooks.h"

// Plays a recording back: the loop asks BeforeFrame() for each frame's time
// step (it hands over the recorded focus changes and scrolls first), the
// input layer gets the recorded pointer events in place of its sources, the
// game gets the recorded clock readings, and what the run produces (report
// lines, notes, the state checksum) is checked against the recording. At the
// first difference the replay stops: drifted() is set, with the frame and
// what differed, and the application is asked to quit.
class ReplayPlayer : public ReplayHooks::Listener {
 public:
  ReplayPlayer() = default;
  ~ReplayPlayer() override;
  ReplayPlayer(const ReplayPlayer&) = delete;
  ReplayPlayer& operator=(const ReplayPlayer&) = delete;

  // Hooks in; call before the first scene loads (with the screen size set).
  void Start(const Recording& recording);
  // The next frame's time step, or nullopt when the recording is over or the
  // replay drifted.
  std::optional<float> BeforeFrame();
  // After the loop (and Engine::Quit): checks the end, unhooks. True when the
  // replay matched the recording all the way.
  bool Finish();

  bool drifted() const { return driftFrame_ >= 0; }
  std::int64_t driftFrame() const { return driftFrame_; }
  const std::string& driftMessage() const { return drift_; }
  std::int64_t framesPlayed() const { return frame_; }

  void OnOutput(const std::string& kind, const std::string& text) override;
  std::int64_t OnClock(std::int64_t live) override;
  void OnFocus(bool) override {}
  void OnScroll(float) override {}
  bool live() const override { return false; }

 private:
  // The record that readings and outputs are checked against now.
  struct Slot {
    const std::vector<std::int64_t>* clock;
    const std::vector<ReplayOutput>* out;
  };
  Slot Current() const;
  void Drift(const std::string& what);
  void CheckConsumed();
  void Advance();
  void FrameInput(std::vector<PointerEvent>& events);
  void EndFrame();

  const Recording* rec_ = nullptr;
  std::size_t record_ = 0;  // index into frames; frames.size() = the end
  std::int64_t frame_ = 0;  // frames begun
  bool inFrame_ = false;
  std::size_t clockUsed_ = 0, outUsed_ = 0;
  std::int64_t driftFrame_ = -1;
  std::string drift_;
  bool active_ = false;
  bool endApplied_ = false;
  std::pair<int, int> screen_{0, 0};
  Engine::HookId endHook_ = 0;
};
