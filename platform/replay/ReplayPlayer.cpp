/*
 * Replays a Recording by feeding its steps, input and clock readings to the engine and comparing
 * what the run produces. Each frame passes through BeforeFrame (step, screen size, events before
 * the frame), FrameInput (pointer events) and EndFrame (checksum and leftovers), in that order.
 * `record_` and `frame_` mark the place, and `clockUsed_` and `outUsed_` count what the current
 * record has given out. The first difference is kept as the drift and asks the application to
 * quit; Finish gives the verdict.
 */
#include "platform/replay/ReplayPlayer.h"

#include <cinttypes>
#include <cstdio>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/replay/StateChecksum.h"
#include "platform/ui/EventSystem.h"

namespace {
PointerEvent::Kind ToPointer(ReplayPointer::Kind k) {
  switch (k) {
    case ReplayPointer::Kind::Press:
      return PointerEvent::Kind::Press;
    case ReplayPointer::Kind::Release:
      return PointerEvent::Kind::Release;
    default:
      return PointerEvent::Kind::Move;
  }
}
std::string Hex(std::uint64_t v) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016" PRIx64, v);
  return buf;
}
// Only for messages; comparisons use the full text.
std::string Shorten(const std::string& s) { return s.size() > 2000 ? s.substr(0, 2000) + "..." : s; }

void Apply(const std::vector<ReplayPreEvent>& pre) {
  for (const auto& e : pre) {
    if (e.kind == ReplayPreEvent::Kind::Focus)
      Engine::SetFocus(e.value != 0.0f);
    else
      EventSystem::Scroll(e.value);
  }
}
}  // namespace

ReplayPlayer::~ReplayPlayer() {
  // The filter and the hook capture `this`, so they must be gone before the object is.
  if (active_) {
    Input::SetFrameFilter(nullptr);
    Engine::RemoveHook(endHook_);
    if (ReplayHooks::listener() == this) ReplayHooks::SetListener(nullptr);
  }
}

void ReplayPlayer::Start(const Recording& recording) {
  // Only the address is kept: the recording must stay alive and unchanged while it is played.
  rec_ = &recording;
  record_ = 0;
  frame_ = 0;
  inFrame_ = false;
  clockUsed_ = outUsed_ = 0;
  driftFrame_ = -1;
  drift_.clear();
  endApplied_ = false;
  screen_ = recording.screen;
  active_ = true;
  Input::SetFrameFilter([this](std::vector<PointerEvent>& events) { FrameInput(events); });
  endHook_ = Engine::AddHook(
      Engine::Stage::EndOfFrame, [this] { EndFrame(); }, 1000);
  ReplayHooks::SetListener(this);
}

ReplayPlayer::Slot ReplayPlayer::Current() const {
  // Past the last record, readings and outputs are matched against those of the shutdown.
  if (record_ >= rec_->frames.size()) return {&rec_->endClock, &rec_->endOut};
  const ReplayFrame& f = rec_->frames[record_];
  return {&f.clock, &f.out};
}

void ReplayPlayer::Drift(const std::string& what) {
  // Later differences mostly follow from the first, so only that one is kept.
  if (drifted()) return;
  driftFrame_ = frame_;
  drift_ = "Replay drifted at frame " + std::to_string(frame_) + ": " + what;
  Application::Quit();
}

// Called before leaving a record: anything recorded but not yet asked for or produced is a drift.
// Surplus readings and outputs are caught at once in OnClock and OnOutput.
void ReplayPlayer::CheckConsumed() {
  Slot s = Current();
  if (clockUsed_ < s.clock->size()) Drift("the run read the local clock fewer times than recorded");
  if (outUsed_ < s.out->size())
    Drift("the run did not produce the recorded " + (*s.out)[outUsed_].kind +
          " line\n  recorded: " + Shorten((*s.out)[outUsed_].text));
}

// Moves on to the record that holds the frame after `frame_`.
void ReplayPlayer::Advance() {
  clockUsed_ = outUsed_ = 0;
  if (record_ >= rec_->frames.size()) return;
  const ReplayFrame& f = rec_->frames[record_];
  // A run stays current until its last frame is done: with index 2 and repeat 3, frame_ 3 stays
  // and frame_ 4 moves on.
  if (f.index == 0 || frame_ + 1 >= f.index + f.repeat) ++record_;
}

std::optional<float> ReplayPlayer::BeforeFrame() {
  if (!active_ || drifted()) return std::nullopt;
  // The frame to come lives in the record after the start.
  std::size_t next = record_ == 0 ? 1 : record_;
  if (next >= rec_->frames.size()) {
    // endPre must reach the engine once, however often this is called after the last frame.
    if (!endApplied_) {
      endApplied_ = true;
      Apply(rec_->endPre);
    }
    return std::nullopt;
  }
  const ReplayFrame& f = rec_->frames[next];
  if (frame_ + 1 == f.index && f.screen) screen_ = *f.screen;
  // The recorded size holds whatever size a replay's own window has.
  Screen::SetSize(screen_.first, screen_.second);
  // `frame_` is still the previous frame here; FrameInput raises it later. The test limits these
  // events to a record's first frame.
  if (frame_ + 1 == f.index) Apply(f.pre);
  return f.dt;
}

void ReplayPlayer::FrameInput(std::vector<PointerEvent>& events) {
  // Live pointer events are dropped even after a drift.
  events.clear();
  if (!active_ || drifted()) return;
  // Outputs and readings made before the first frame belong to the start record, so it is closed
  // here and not in EndFrame.
  if (record_ == 0) {  // the start record ends with the first frame
    CheckConsumed();
    Advance();
  }
  ++frame_;
  inFrame_ = true;
  if (record_ >= rec_->frames.size()) {
    Drift("the run went on past the recorded " + std::to_string(rec_->frameCount()) + " frames");
    return;
  }
  const ReplayFrame& f = rec_->frames[record_];
  if (frame_ == f.index)
    for (const auto& e : f.input) events.push_back({ToPointer(e.kind), {e.x, e.y}});
}

void ReplayPlayer::EndFrame() {
  // `inFrame_` skips an end of frame that had no FrameInput before it.
  if (!active_ || !inFrame_ || drifted()) return;
  inFrame_ = false;
  if (record_ >= rec_->frames.size()) return;
  const ReplayFrame& f = rec_->frames[record_];
  if (f.checksum) {
    std::uint64_t now = StateChecksum::Compute();
    if (now != *f.checksum) Drift("the state checksum is " + Hex(now) + ", the recording has " + Hex(*f.checksum));
  }
  CheckConsumed();
  // Moving on now makes whatever happens between frames count towards the next record, as the
  // format wants.
  Advance();
}

void ReplayPlayer::OnOutput(const std::string& kind, const std::string& text) {
  if (!active_ || drifted()) return;
  Slot s = Current();
  if (outUsed_ >= s.out->size()) {
    Drift("the run produced a " + kind + " line the recording does not have\n  replayed: " + Shorten(text));
    return;
  }
  // Outputs must match in order, kind and exact text.
  const ReplayOutput& want = (*s.out)[outUsed_++];
  if (want.kind != kind || want.text != text)
    Drift("the " + want.kind + " line differs\n  recorded: " + Shorten(want.text) +
          "\n  replayed: " + Shorten(kind == want.kind ? text : kind + ": " + text));
}

std::int64_t ReplayPlayer::OnClock(std::int64_t live) {
  if (!active_ || drifted()) return live;
  Slot s = Current();
  if (clockUsed_ >= s.clock->size()) {
    Drift("the run read the local clock more often than recorded");
    return live;
  }
  // The run gets the recorded reading, so anything it derives from the clock comes out as it did
  // then.
  return (*s.clock)[clockUsed_++];
}

bool ReplayPlayer::Finish() {
  // A second call changes nothing and repeats the verdict.
  if (!active_) return !drifted();
  if (!drifted()) {
    // The broadest difference is tested first, so a run that stopped early is reported as such and
    // not as a missing line. Endings other than "quit" do not require a quit request.
    if (frame_ < rec_->frameCount())
      Drift("the run ended after " + std::to_string(frame_) + " of the recorded " + std::to_string(rec_->frameCount()) +
            " frames");
    else if (rec_->end == "quit" && !Application::quitRequested())
      Drift("the recorded run asked to quit here; the replay did not");
    else
      CheckConsumed();
  }
  Input::SetFrameFilter(nullptr);
  Engine::RemoveHook(endHook_);
  if (ReplayHooks::listener() == this) ReplayHooks::SetListener(nullptr);
  active_ = false;
  return !drifted();
}
