#include "platform/core/Time.h"

#include <algorithm>
#include <chrono>

#include "platform/core/EngineState.h"

namespace {
// Physics step, picked with tools/step_measure (perfect launch, gravity −18,
// apex 3 m, shots from 5–7 m; the physics layer compensates the half-step bias):
//   step    aim miss  (uncompensated)  rim sink  steps in a 1 cm trigger  µs/step (+net)
//   1/50    0.46 mm   115 mm           4.6 mm    1                        5.5 (31.1)
//   1/60    0.05 mm    96 mm           4.1 mm    1                        5.6 (27.3)
//   1/120   0.02 mm    48 mm           4.1 mm    3                        3.0 (15.2)
//   1/240   0.01 mm    24 mm           4.0 mm    7                        3.0 (13.2)
// 1/120 s keeps every shot on its arc and gives a thin trigger under the rim
// three steps of overlap (one step at 1/60 can be missed), for two steps a frame.
constexpr float kDefaultFixedStep = 1.0f / 120.0f;

struct State {
  float delta = 0, unscaledDelta = 0, timeScale = 1;
  // The clocks accumulate in double so that long runs keep their precision.
  double time = 0, unscaledTime = 0, fixedTime = 0;
  float fixedDelta = kDefaultFixedStep, maxDelta = 1.0f / 3.0f;
  int frameCount = 0;
  bool inFixed = false;
  int stepsThisFrame = 0;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};
State& S() { return EngineState::Get<State>(); }
}  // namespace

float Time::deltaTime() {
  const auto& s = S();
  return s.inFixed ? s.fixedDelta : s.delta;
}
float Time::unscaledDeltaTime() { return S().unscaledDelta; }
float Time::time() {
  const auto& s = S();
  return static_cast<float>(s.inFixed ? s.fixedTime : s.time);
}
float Time::unscaledTime() { return static_cast<float>(S().unscaledTime); }
float Time::timeScale() { return S().timeScale; }
void Time::set_timeScale(float scale) { S().timeScale = std::max(0.0f, scale); }
float Time::fixedDeltaTime() { return S().fixedDelta; }
void Time::set_fixedDeltaTime(float step) { S().fixedDelta = std::max(1e-4f, step); }
float Time::fixedTime() { return static_cast<float>(S().fixedTime); }
float Time::maximumDeltaTime() { return S().maxDelta; }
void Time::set_maximumDeltaTime(float t) { S().maxDelta = std::max(1e-3f, t); }
float Time::realtimeSinceStartup() {
  return std::chrono::duration<float>(std::chrono::steady_clock::now() - S().start).count();
}
int Time::frameCount() { return S().frameCount; }
bool Time::inFixedTimeStep() { return S().inFixed; }

void Time::BeginFrame(float unscaledDelta) {
  auto& s = S();
  unscaledDelta = std::clamp(unscaledDelta, 0.0f, s.maxDelta);
  s.unscaledDelta = unscaledDelta;
  s.unscaledTime += unscaledDelta;
  s.delta = unscaledDelta * s.timeScale;
  s.time += s.delta;
  ++s.frameCount;
  s.stepsThisFrame = 0;
}

bool Time::NextFixedStep() {
  auto& s = S();
  // A small tolerance keeps float round-off from skipping a due step.
  if (s.fixedTime + s.fixedDelta > s.time + 1e-7) {
    s.inFixed = false;
    return false;
  }
  s.fixedTime += s.fixedDelta;
  s.inFixed = true;
  return true;
}

void Time::EndFixedSteps() { S().inFixed = false; }
