#pragma once
#include <optional>
#include <string>

// Presses named widgets at given moments of a run, through the real pointer
// path (the event system sees a press on the widget's centre and a release on
// the next frame). The --tap option of the executable; tools use it to bring
// up panels for pictures.
//
// A target is an active object's name, or a path "Parent/Child/..." whose
// first part is an active object and whose later parts are children by name.
class ScriptedTaps {
 public:
  struct Tap {
    std::string target;
    float seconds = 0.0f;  // unscaled seconds since the start of the run
  };
  // "NAME@SECONDS"; nullopt if the text is not of that form.
  static std::optional<Tap> Parse(const std::string& text);
  static void Add(Tap tap);
  // Hooks the taps into the frame before input is read (once).
  static void Install();
  static int pending();
};
