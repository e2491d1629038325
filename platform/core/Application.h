#pragma once
#include <string>

#include "platform/core/Event.h"

// Process-wide application services: where data lives, focus and quit
// notifications, the target frame rate and the operating-system text.
class Application {
 public:
  // The persistent data directory. Set from the command line, else
  // $XDG_DATA_HOME/backspin, else ~/.local/share/backspin. Created on first use.
  static const std::string& persistentDataPath();
  static void SetPersistentDataPath(const std::string& path);

  // Raised with false when the application loses focus and true when it regains it.
  static Event<bool> focusChanged;
  // Raised once when the application quits normally (before objects are destroyed).
  static Event<> quitting;

  static void NotifyFocus(bool hasFocus);  // called by the main loop
  static void NotifyQuit();                // called by the main loop, once
  static bool isFocused();
  static bool isQuitting();

  // Asks the main loop to stop at the end of the frame.
  static void Quit();
  static bool quitRequested();

  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);

  // "Android OS 10 / API-29 (...)" on a phone; here the kernel's description.
  static const std::string& operatingSystem();
  static void SetOperatingSystem(const std::string& text);
};
