// The browser's window: a WebGL2 context on the page's canvas, frames driven by
// the browser's animation frames, touch and mouse as the pointer.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Application.h"
#include "platform/app/WebStorage.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/app/WindowedRun.h"
#include "platform/ui/WindowKeys.h"
#include "platform/ui/EventSystem.h"

namespace {
constexpr const char* kCanvas = "#canvas";

struct WebLoop {
  WindowOptions options;
  std::function<void()> afterFrame;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
  int width = 0, height = 0;  // drawing-buffer pixels
  double cssWidth = 1, cssHeight = 1;
  double last = 0;            // ms of the previous frame
  bool hidden = false;
  bool fingerDown = false;
  int finger = 0;
  bool audioTried = false;
  bool software = false;      // a software rasteriser behind WebGL
  int frames = 0;
  double frameMsSum = 0;
  int frameMsCount = 0;
};
// Never destroyed: the browser calls back into it after main() has returned.
WebLoop& L() {
  static WebLoop* l = new WebLoop;
  return *l;
}

// The canvas fills the viewport (the page's CSS); its drawing buffer follows
// the CSS size times the device pixel ratio.
void UpdateSize() {
  auto& l = L();
  double cw = 0, ch = 0;
  emscripten_get_element_css_size(kCanvas, &cw, &ch);
  if (cw < 1 || ch < 1) return;
  double ratio = std::max(1.0, emscripten_get_device_pixel_ratio());
  int w = static_cast<int>(std::lround(cw * ratio)), h = static_cast<int>(std::lround(ch * ratio));
  l.cssWidth = cw;
  l.cssHeight = ch;
  if (w == l.width && h == l.height) return;
  l.width = w;
  l.height = h;
  emscripten_set_canvas_element_size(kCanvas, w, h);
  Screen::SetSize(w, h);
  // Past twice the CSS size the 3D pass gains little a phone's eye can see and
  // costs the square of it: draw it at two device pixels per CSS pixel at most,
  // one on a software rasteriser (as the desktop halves it there).
  double perCss = l.software ? 1.0 : 2.0;
  float scale = l.options.renderScale > 0 ? l.options.renderScale : static_cast<float>(std::min(1.0, perCss / ratio));
  Renderer::set_renderScale(scale);
}

// Page coordinates of the canvas (CSS pixels, y down) to pointer pixels (y up).
Vector2 ToPointer(double x, double y) {
  auto& l = L();
  float px = static_cast<float>(x * l.width / std::max(1.0, l.cssWidth));
  float py = static_cast<float>(l.height - y * l.height / std::max(1.0, l.cssHeight));
  return {px, py};
}

// Browsers let sound start only inside a user's gesture.
void StartAudioOnGesture() {
  auto& l = L();
  if (l.audioTried || !l.options.audio) return;
  l.audioTried = true;
  AudioDevice::Open();
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void*) {
  auto& l = L();
  StartAudioOnGesture();
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    // The first finger down is the pointer until it lifts.
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART && !l.fingerDown) {
      l.fingerDown = true;
      l.finger = t.identifier;
    } else if (!l.fingerDown || t.identifier != l.finger) {
      continue;
    }
    Vector2 p = ToPointer(static_cast<double>(t.targetX), static_cast<double>(t.targetY));
    PointerEvent::Kind kind = PointerEvent::Kind::Move;
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) kind = PointerEvent::Kind::Press;
    if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
      kind = PointerEvent::Kind::Release;
      l.fingerDown = false;
    }
    Input::Push({kind, p});
  }
  // Handled: no scrolling, no zoom, and no copies of the touch as mouse events.
  return EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void*) {
  if (type != EMSCRIPTEN_EVENT_MOUSEMOVE && e->button != 0) return EM_FALSE;
  // A held key is a finger on the field: the mouse must not move it away.
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE && WindowKeys::holdingPointer()) return EM_FALSE;
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) StartAudioOnGesture();
  Vector2 p = ToPointer(static_cast<double>(e->targetX), static_cast<double>(e->targetY));
  PointerEvent::Kind kind = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? PointerEvent::Kind::Press
                            : type == EMSCRIPTEN_EVENT_MOUSEUP ? PointerEvent::Kind::Release
                                                               : PointerEvent::Kind::Move;
  Input::Push({kind, p});
  return EM_TRUE;
}

// The desktop's keys (space or Enter hold a finger on the field, Escape
// closes the top panel); the browser keeps F11 for itself.
EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void*) {
  const std::string code = e->code;
  SDL_Keycode sym = code == "Space"         ? SDLK_SPACE
                    : code == "Enter"       ? SDLK_RETURN
                    : code == "NumpadEnter" ? SDLK_KP_ENTER
                    : code == "Escape"      ? SDLK_ESCAPE
                                            : SDLK_UNKNOWN;
  if (sym == SDLK_UNKNOWN) return EM_FALSE;
  if (type == EMSCRIPTEN_EVENT_KEYDOWN) StartAudioOnGesture();
  SDL_KeyboardEvent key{};
  key.type = type == EMSCRIPTEN_EVENT_KEYDOWN ? SDL_KEYDOWN : SDL_KEYUP;
  key.repeat = e->repeat ? 1 : 0;
  key.keysym.sym = sym;
  return WindowKeys::Handle(key, nullptr) ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnWheel(int, const EmscriptenWheelEvent* e, void*) {
  // A wheel notch is about 100 CSS pixels of deltaY, down positive.
  EventSystem::Scroll(static_cast<float>(-e->deltaY * 0.6));
  return EM_TRUE;
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void*) {
  UpdateSize();
  return EM_FALSE;
}

// A hidden tab is a phone's app sent to the background: the game loses focus
// (the stores write what they hold) and its time stands still until it returns.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  auto& l = L();
  bool hidden = e->hidden != 0;
  if (hidden == l.hidden) return EM_FALSE;
  l.hidden = hidden;
  Engine::SetFocus(!hidden);
  if (hidden) WebStorage::Save();
  l.last = emscripten_get_now();
  return EM_FALSE;
}

void TickOnce(float dt, bool draw) {
  Renderer::set_drawing(draw);
  Engine::Tick(dt);
}

void Frame() {
  auto& l = L();
  if (Application::quitRequested()) {
    Engine::Quit();
    EM_ASM({ Module.backspinStopped = true; });
    WebStorage::Save();
    emscripten_cancel_main_loop();
    return;
  }
  UpdateSize();
  double now = emscripten_get_now();
  if (l.hidden) {
    l.last = now;
    return;
  }
  // A fixed-step run (the page's autoplay) plays 1/60 s frames for up to 50 ms
  // of each animation frame and draws the last: the same frames as a headless
  // run, so the same match, only faster (a software rasteriser draws slowly).
  if (EM_ASM_INT({ return Module.backspinFixedStep ? 1 : 0; })) {
    int ticks = 0;
    while (ticks < 240 && emscripten_get_now() - now < 50.0 && !Application::quitRequested()) {
      TickOnce(kFixedFrameTime, false);
      ++ticks;
    }
    // As a headless run, no frame after the game has asked to quit.
    if (!Application::quitRequested()) TickOnce(kFixedFrameTime, true);
  } else {
    // Below 10 frames a second (a stalled tab, a busy machine) game time runs
    // slower than the clock rather than in leaps: a held press keeps its length.
    float dt = static_cast<float>(std::clamp((now - l.last) / 1000.0, 0.0, 0.1));
    TickOnce(dt, true);
  }
  l.last = now;
  ++l.frames;
  double spent = emscripten_get_now() - now;
  l.frameMsSum += spent;
  if (++l.frameMsCount == 60) {
    EM_ASM({ Module.backspinFrameMs = $0; }, l.frameMsSum / 60.0);
    l.frameMsSum = 0;
    l.frameMsCount = 0;
  }
  if (l.frames == 1) EM_ASM({ if (Module.onBackspinFirstFrame) Module.onBackspinFirstFrame(); });
  if (l.afterFrame) l.afterFrame();
  if (l.options.maxFrames >= 0 && l.frames >= l.options.maxFrames) Application::Quit();
}

void* GetProc(const char* name) { return emscripten_webgl_get_proc_address(name); }

bool Open() {
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  attrs.alpha = EM_FALSE;
  attrs.depth = EM_TRUE;
  attrs.antialias = EM_FALSE;
  attrs.preserveDrawingBuffer = EM_TRUE;  // a screenshot of the canvas shows the last frame
  auto& l = L();
  l.context = emscripten_webgl_create_context(kCanvas, &attrs);
  if (l.context <= 0) {
    Log::Error("No WebGL 2 context");
    EM_ASM({ if (Module.onBackspinNoWebGL) Module.onBackspinNoWebGL(); });
    return false;
  }
  emscripten_webgl_make_context_current(l.context);
  // WebGL names its renderer only through this extension (where the browser
  // still answers it).
  l.software = EM_ASM_INT({
    var gl = GLctx;
    var ext = gl.getExtension('WEBGL_debug_renderer_info');
    var name = String(gl.getParameter(ext ? ext.UNMASKED_RENDERER_WEBGL : gl.RENDERER));
    return /SwiftShader|llvmpipe|softpipe|software/i.test(name) ? 1 : 0;
  }) != 0;
  if (l.software) Log::Info("Software rasteriser behind WebGL: drawing the 3D view at the page's CSS size");
  UpdateSize();
  if (!Renderer::Init(GetProc)) {
    Log::Error("The renderer could not start");
    return false;
  }
  emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
  emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
  emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
  emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
  emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, OnMouse);
  emscripten_set_mouseup_callback(kCanvas, nullptr, EM_TRUE, OnMouse);
  emscripten_set_mousemove_callback(kCanvas, nullptr, EM_TRUE, OnMouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKey);
  emscripten_set_wheel_callback(kCanvas, nullptr, EM_TRUE, OnWheel);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnResize);
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
  return true;
}
}  // namespace

int RunWindowed(const WindowOptions& o, std::function<void()> afterFrame) {
  auto& l = L();
  l.options = o;
  l.afterFrame = std::move(afterFrame);
  WebStorage::Install();
  if (!Open()) return 1;
  Engine::SetFocus(true);
  EmscriptenVisibilityChangeEvent visibility{};
  l.hidden = emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS && visibility.hidden;
  l.last = emscripten_get_now();
  // The browser calls Frame at each animation frame; main() never comes back
  // here (its stack is given up), so the loop keeps its state in L().
  emscripten_set_main_loop(Frame, 0, EM_TRUE);
  return 0;
}
