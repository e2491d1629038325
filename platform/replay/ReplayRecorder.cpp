/*
 * Turns a live run into recording text, one record at a time. Readings, outputs and frame data
 * gather in open_; Close() moves it to last_, which becomes text once the next record cannot be
 * merged into it or Finish() runs. Start() must come first, since it installs the input filter,
 * the end-of-frame hook and the listener that drive the rest. The first record, index 0, holds
 * what happens before frame 1. What arrives after EndFrame() lands in the next frame's record, or
 * in the end record if no frame follows.
 */
#include "platform/replay/ReplayRecorder.h"

#include <cmath>
#include <cstring>

#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/replay/StateChecksum.h"

namespace {
ReplayPointer::Kind ToReplay(PointerEvent::Kind k) {
  switch (k) {
    case PointerEvent::Kind::Press:
      return ReplayPointer::Kind::Press;
    case PointerEvent::Kind::Release:
      return ReplayPointer::Kind::Release;
    default:
      return ReplayPointer::Kind::Move;
  }
}
// Compared as bits because a merged frame keeps only the earlier record's step: 0.0 and -0.0 are
// equal under ==, yet must stay apart here.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
}  // namespace

ReplayRecorder::~ReplayRecorder() {
  // The input filter and the frame hook capture this, so they must be removed before the object
  // goes.
  if (active_) Finish("closed");
}

bool ReplayRecorder::SnapshotSavedData(const std::string& dataDir, Recording& start, std::string& error) {
  for (const std::string& name : Files::List(dataDir)) {
    // Half-written temporaries are not saved data.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0) continue;
    if (!IsPlainFileName(name)) {
      Log::Warning("Replay: the saved file \"" + name + "\" has a name a replay cannot carry; left out");
      continue;
    }
    // Checked before the read, so exactly kMaxSavedFiles files pass and one more fails the whole
    // snapshot. On failure start.files keeps what was copied so far.
    if (start.files.size() >= Recording::kMaxSavedFiles) {
      error = "the data folder holds more than " + std::to_string(Recording::kMaxSavedFiles) + " files";
      return false;
    }
    auto bytes = Files::ReadAll(dataDir + "/" + name);
    if (!bytes) {
      error = "cannot read the saved file " + name;
      return false;
    }
    if (bytes->size() > Recording::kMaxSavedFileBytes) {
      error = "the saved file " + name + " is larger than a replay can carry";
      return false;
    }
    start.files.push_back({name, std::move(*bytes)});
  }
  return true;
}

void ReplayRecorder::Start(Recording start) {
  rec_ = std::move(start);
  rec_.frames.clear();
  rec_.screen = screen_ = {Screen::width(), Screen::height()};
  // Taken while rec_ still has the saved files; they are cleared right after, so their bytes are
  // not held for the whole run.
  text_ = rec_.HeadLines();
  rec_.files.clear();
  last_.reset();
  lastDt_.reset();
  open_ = ReplayFrame{};
  pre_.clear();
  frame_ = 0;
  lastBucket_ = 0;
  full_ = false;
  active_ = true;
  Input::SetFrameFilter([this](std::vector<PointerEvent>& events) { BeginFrame(events); });
  // Last of the frame, after the renderer and the deferred destroys.
  endHook_ = Engine::AddHook(
      Engine::Stage::EndOfFrame, [this] { EndFrame(); }, 1000);
  ReplayHooks::SetListener(this);
}

void ReplayRecorder::BeginFrame(std::vector<PointerEvent>& events) {
  if (!active_ || full_) return;
  if (frame_ == 0) Close();  // the start record ends with the first frame
  if (frame_ >= Recording::kMaxFrames) {
    Log::Warning("Replay: the recording is full; the rest of the run is not recorded");
    // From here on frames, outputs and clock readings are not stored, and frame_ keeps the number
    // of recorded frames for the end line.
    full_ = true;
    return;
  }
  ++frame_;
  open_.index = frame_;
  open_.dt = Time::unscaledDeltaTime();
  open_.pre = std::move(pre_);
  pre_.clear();
  std::pair<int, int> screen{Screen::width(), Screen::height()};
  if (screen != screen_) open_.screen = screen_ = screen;
  // With Move A, Move B, Press, Move C only A is skipped: B is followed by a press and C by
  // nothing.
  for (std::size_t i = 0; i < events.size(); ++i) {
    // A move straight before another move changes nothing the game sees.
    if (events[i].kind == PointerEvent::Kind::Move && i + 1 < events.size() &&
        events[i + 1].kind == PointerEvent::Kind::Move)
      continue;
    if (open_.input.size() >= Recording::kMaxEventsPerFrame) break;
    open_.input.push_back({ToReplay(events[i].kind), events[i].position.x, events[i].position.y});
  }
}

void ReplayRecorder::EndFrame() {
  if (!active_ || full_ || frame_ == 0) return;
  // The first frame to end in a later bucket gets a checksum. With checksumSeconds at 2, frames
  // ending at 1.9, 2.1 and 7.0 fall in buckets 0, 1 and 3: the last two get one each, and the
  // skipped bucket gets none.
  auto bucket = static_cast<std::int64_t>(std::floor(Time::unscaledTime() / rec_.checksumSeconds));
  if (bucket > lastBucket_) {
    lastBucket_ = bucket;
    open_.checksum = StateChecksum::Compute();
  }
  Close();
}

void ReplayRecorder::Close() {
  // Consecutive plain() frames with the same step share one record and raise its repeat count. The
  // index tests keep the start record out of any merge.
  if (last_ && open_.index > 0 && open_.plain() && last_->index > 0 && last_->plain() &&
      SameBits(last_->dt, open_.dt)) {
    ++last_->repeat;
  } else {
    if (last_) text_ += Recording::FrameLine(*last_, lastDt_);
    last_ = std::move(open_);
  }
  open_ = ReplayFrame{};
}

std::string ReplayRecorder::Finish(const std::string& end) {
  if (active_) {
    if (frame_ == 0) Close();  // no frame ran: the start record still stands
    rec_.end = end;
    // Focus, scroll, readings and outputs that no closed frame took go into the end record.
    rec_.endPre = std::move(pre_);
    pre_.clear();
    rec_.endClock = std::move(open_.clock);
    rec_.endOut = std::move(open_.out);
    open_ = ReplayFrame{};
    if (last_) text_ += Recording::FrameLine(*last_, lastDt_);
    last_.reset();
    text_ += rec_.EndLine(frame_);
    Input::SetFrameFilter(nullptr);
    Engine::RemoveHook(endHook_);
    // If another listener has taken over since Start(), it stays in place.
    if (ReplayHooks::listener() == this) ReplayHooks::SetListener(nullptr);
    active_ = false;
  }
  // A second call finds active_ false and returns the same text unchanged.
  return text_;
}

void ReplayRecorder::OnOutput(const std::string& kind, const std::string& text) {
  if (full_ || open_.out.size() >= Recording::kMaxEventsPerFrame) return;
  open_.out.push_back({kind, text.substr(0, Recording::kMaxOutputBytes)});
}

std::int64_t ReplayRecorder::OnClock(std::int64_t live) {
  if (!full_ && open_.clock.size() < Recording::kMaxEventsPerFrame) open_.clock.push_back(live);
  // The game gets the live value whether or not it was stored, so recording does not alter what it
  // sees.
  return live;
}

void ReplayRecorder::OnFocus(bool hasFocus) {
  if (pre_.size() < Recording::kMaxEventsPerFrame)
    pre_.push_back({ReplayPreEvent::Kind::Focus, hasFocus ? 1.0f : 0.0f});
}

void ReplayRecorder::OnScroll(float pixels) {
  if (pre_.size() < Recording::kMaxEventsPerFrame) pre_.push_back({ReplayPreEvent::Kind::Scroll, pixels});
}
