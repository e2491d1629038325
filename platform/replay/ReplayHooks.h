#pragma once
#include <cstdint>
#include <string>

// The few calls through which a run can be recorded and replayed. The window
// hands over focus changes and wheel scrolls, the game its report lines,
// notes (a shot counted or refused) and its readings of the local clock. With
// nobody listening they pass straight through.
class ReplayHooks {
 public:
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void OnOutput(const std::string& kind, const std::string& text) = 0;
    // Returns the reading the run gets.
    virtual std::int64_t OnClock(std::int64_t live) = 0;
    virtual void OnFocus(bool hasFocus) = 0;
    virtual void OnScroll(float pixels) = 0;
    // False when the window's own focus and scroll must not reach the game.
    virtual bool live() const = 0;
  };
  static void SetListener(Listener* listener);
  static Listener* listener();

  // A report line of the run: printed on stdout (unless printing is off).
  static void Report(const std::string& line);
  static void SetPrintReports(bool on);
  // Something the run did that a replay must do again at the same frame.
  static void Note(const std::string& kind, const std::string& text);
  // The local clock as the run reads it (`live` is the real reading).
  static std::int64_t LocalClock(std::int64_t live);
  // From the window, between frames.
  static void Focus(bool hasFocus);
  static void Scroll(float pixels);
};
