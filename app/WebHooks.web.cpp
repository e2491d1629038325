// What the browser build adds to the program: the phone's vibrator through the
// browser, and a state line the page (and its tests) can read.
#include <emscripten.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/controllers/HoopGameManager.h"
#include "packages/vibrations/Vibrations.h"
#include "packages/vibrations/WebVibrator.h"
#include "platform/core/Application.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

namespace {
struct WebBackends {
  WebBackends() {
    // No API level: the plain vibrate calls, which are what a browser has.
    Application::SetOperatingSystem("Web browser");
    Vibrations::UseAndroid(std::make_shared<WebVibrator>());
  }
} webBackends;
}  // namespace

// {"frame":N,"time":S,"scene":"Classic","shots":N,"best":N,"focused":true}; shots and
// best are -1 outside the classic scene.
extern "C" EMSCRIPTEN_KEEPALIVE const char* backspin_state() {
  static std::string text;
  nlohmann::ordered_json j;
  j["frame"] = Time::frameCount();
  j["time"] = Time::time();
  Scene* scene = SceneManager::GetActiveScene();
  j["scene"] = scene ? scene->name() : "";
  HoopGameManager* m = HoopGameManager::Instance();
  j["shots"] = m ? m->shoots : -1;
  j["best"] = m ? m->highScore() : -1;
  j["focused"] = Application::isFocused();
  text = j.dump();
  return text.c_str();
}
