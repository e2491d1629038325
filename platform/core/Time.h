#pragma once

// The engine clock. Game logic reads only this (scaled) clock.
class Time {
 public:
  static float deltaTime();  // fixedDeltaTime inside FixedUpdate
  static float unscaledDeltaTime();
  static float time();  // scaled game clock
  static float unscaledTime();
  static float timeScale();
  static void set_timeScale(float scale);
  static float fixedDeltaTime();
  static void set_fixedDeltaTime(float step);
  static float fixedTime();
  static float maximumDeltaTime();
  static void set_maximumDeltaTime(float t);
  static float realtimeSinceStartup();
  static int frameCount();
  static bool inFixedTimeStep();

  // Engine loop use.
  static void BeginFrame(float unscaledDelta);
  static bool NextFixedStep();  // advances fixedTime if a step is due
  static void EndFixedSteps();
};
