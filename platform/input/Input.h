#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.h"

// One pointer event delivered to the input layer by a source (SDL, a script).
// Positions are in pixels, origin bottom-left (y up), as the game expects.
struct PointerEvent {
  enum class Kind { Press, Release, Move };
  Kind kind = Kind::Move;
  Vector2 position{0, 0};
};

// Where pointer events come from. The main loop polls the source once a frame.
class InputSource {
 public:
  virtual ~InputSource() = default;
  // Appends the events of this frame (game time `now`, unscaled seconds since start).
  virtual void Poll(float now, std::vector<PointerEvent>& out) = 0;
};

// Timed presses and releases at positions, for tests and bots.
class ScriptedInput : public InputSource {
 public:
  void PressAt(float time, Vector2 position);
  void ReleaseAt(float time, Vector2 position);
  void MoveAt(float time, Vector2 position);
  // A press at `time` held for `duration` seconds.
  void Tap(float time, float duration, Vector2 position);
  void Poll(float now, std::vector<PointerEvent>& out) override;
  bool finished() const { return next_ >= events_.size(); }
  void Clear();

 private:
  struct Timed {
    float time;
    PointerEvent event;
  };
  void Add(float time, PointerEvent e);
  std::vector<Timed> events_;
  std::size_t next_ = 0;
};

// The pointer as the game reads it: mouse button 0, the first touch, or "Fire1".
class Input {
 public:
  static bool GetMouseButtonDown(int button);  // pressed this frame
  static bool GetMouseButton(int button);      // held
  static bool GetMouseButtonUp(int button);    // released this frame
  static Vector3 mousePosition();              // pixels, z = 0
  static bool GetButton(const std::string& name);
  static bool GetButtonDown(const std::string& name);
  static bool GetButtonUp(const std::string& name);
  static int touchCount();

  // Direct feeding (a source, or a test within one frame).
  static void SetSource(std::shared_ptr<InputSource> source);
  static std::shared_ptr<InputSource> source();
  static void Push(const PointerEvent& e);
  // Called once a frame by the loop: clears the per-frame flags, polls the source
  // and applies the queued events.
  static void BeginFrame(float now);
  // Sees, and may replace, each frame's events after polling and before they
  // apply: a recording keeps what the game saw, a replay feeds it back.
  using FrameFilter = std::function<void(std::vector<PointerEvent>&)>;
  static void SetFrameFilter(FrameFilter filter);
};

// The window (or the headless virtual screen) in pixels.
class Screen {
 public:
  static int width();
  static int height();
  static float dpi();
  static void SetSize(int width, int height);
  static void SetDpi(float dpi);
};
