#pragma once
#include <vector>

#include "platform/math/Math.h"

// Lines drawn for a while in world space (shot paths, aim points). They cost
// nothing but memory in headless runs.
class Debug {
 public:
  struct Line {
    Vector3 start, end;
    Color color;
    float until;  // game time; a line is drawn at least once
    float width;
  };
  static void DrawLine(const Vector3& start, const Vector3& end, const Color& color = Color::Green(),
                       float duration = 0.0f, float width = 0.02f);
  static void DrawRay(const Vector3& start, const Vector3& dir, const Color& color = Color::Green(),
                      float duration = 0.0f);
  static const std::vector<Line>& lines();
  // Drops the lines that have been drawn and are due (end of each frame).
  static void EndFrame(float now);
  static void Clear();
  // More than this many live lines: the oldest are dropped.
  static constexpr std::size_t kMaxLines = 20000;
};
