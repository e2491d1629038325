#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

// Timed sequences: coroutines run by the engine across frames.
//
//   Sequence Door::OpenCO() {
//     co_await Wait(1.5f);              // seconds of game time
//     co_await NextFrame();
//     co_await WaitUntil([&] { return ready; });
//     co_await OtherStepsCO();          // runs another sequence to its end
//   }
//   auto handle = StartSequence(OpenCO());
class Sequence {
 public:
  enum class WaitKind { None, Time, Frame, Until, Child };
  struct promise_type {
    WaitKind kind = WaitKind::None;
    float resumeAt = 0;
    int suspendFrame = 0;
    std::function<bool()> predicate;
    std::coroutine_handle<promise_type> child;
    std::coroutine_handle<promise_type> parent;

    Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : h_(h) {}
  Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  ~Sequence() {
    if (h_) h_.destroy();
  }
  Handle release() { return std::exchange(h_, {}); }
  bool valid() const { return static_cast<bool>(h_); }

  // co_await of a sequence runs it as a child; the parent continues when it ends.
  bool await_ready() const noexcept { return !h_; }
  void await_suspend(Handle parent);
  void await_resume() const noexcept {}

 private:
  Handle h_;
};

struct SequenceHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const SequenceHandle&) const = default;
};

namespace detail {
struct WaitAwaiter {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};
struct FrameAwaiter {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};
struct UntilAwaiter {
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h);
  void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes at the first frame after this one whose game time is at least now + seconds.
inline detail::WaitAwaiter Wait(float seconds) { return {seconds}; }
inline detail::FrameAwaiter NextFrame() { return {}; }
// Checked once a frame, from the next frame on.
inline detail::UntilAwaiter WaitUntil(std::function<bool()> predicate) { return {std::move(predicate)}; }
inline detail::UntilAwaiter WaitWhile(std::function<bool()> predicate) {
  return {[p = std::move(predicate)] { return !p(); }};
}

class Behaviour;

// Runs every live sequence once a frame (after Update).
class SequenceRunner {
 public:
  static SequenceHandle Start(Behaviour* owner, Sequence sequence);
  static void Stop(const SequenceHandle& handle);
  static void StopAll(const Behaviour* owner);
  static bool IsRunning(const SequenceHandle& handle);
  static void Tick();
  static int Count();
};
