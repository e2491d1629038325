/*
 * Names glm's types for the engine and adds small scalar, vector and quaternion helpers, plus
 * colour and rectangle types. The helpers keep no state and build on each other: the quaternion
 * ones normalize axes through Vec3, and the interpolating ones clamp through Mathf. Several give
 * degenerate input a defined answer, such as a zero vector for normalizing a tiny one, which other
 * code here relies on.
 */
#pragma once
// Thin math layer on glm: the engine's vectors, rotations, colours and rects.
// World frame: metres, y up, x right, z forward; angles in degrees; a positive
// angle about the vertical turns clockwise seen from above (z toward x).
#include <algorithm>
#include <cmath>

// Has to precede the first glm include, because glm reads it while its headers are parsed; vectors
// then offer x, y, z, w but no r, g, b, a names.
#define GLM_FORCE_XYZW_ONLY 1
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;

namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The smallest normal positive float, not the rounding step near 1, so a comparison against it is
// close to a test for zero.
inline constexpr float Epsilon = 1.17549435e-38f;
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Works for a falling range too: InverseLerp(10, 0, 2.5) is -7.5 / -10 = 0.75. An empty range
// gives 0 instead of dividing by zero.
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
inline float Abs(float v) { return std::fabs(v); }
// Zero counts as positive, so the result is never 0.
inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
inline float Sqrt(float v) { return std::sqrt(v); }
inline float Pow(float a, float b) { return std::pow(a, b); }
inline float Sin(float v) { return std::sin(v); }
inline float Cos(float v) { return std::cos(v); }
inline float Max(float a, float b) { return std::max(a, b); }
inline float Min(float a, float b) { return std::min(a, b); }
// Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
inline int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
inline int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
inline int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
inline bool Approximately(float a, float b) {
  // The tolerance grows with the larger value: around 1000 it is 0.001. The tiny fixed floor takes
  // over next to zero, where a relative tolerance would vanish.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}
// floor, unlike truncation, wraps negative input upward: Repeat(-1, 3) is -1 + 3 = 2. The clamp
// catches rounding that would leave the range.
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
// Folds a period of twice the length back on itself: for t = 5 and length 3, Repeat gives 5 and
// the result is 3 - |5 - 3| = 1.
inline float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}
inline float MoveTowards(float current, float target, float maxDelta) {
  // Returning the target itself prevents overshoot and makes arrival exact, so callers may compare
  // with ==. A negative maxDelta fails this test and moves away from the target.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}
inline float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  // The weight 3t² - 2t³ has zero slope at both ends; t = 0.25 becomes 0.15625.
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}
}  // namespace Mathf

namespace Vec3 {
inline const Vector3 zero{0, 0, 0};
inline const Vector3 one{1, 1, 1};
inline const Vector3 up{0, 1, 0};
inline const Vector3 down{0, -1, 0};
inline const Vector3 right{1, 0, 0};
inline const Vector3 left{-1, 0, 0};
inline const Vector3 forward{0, 0, 1};
inline const Vector3 back{0, 0, -1};
inline float Magnitude(const Vector3& v) { return glm::length(v); }
inline float SqrMagnitude(const Vector3& v) { return glm::dot(v, v); }
inline float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }
inline float Dot(const Vector3& a, const Vector3& b) { return glm::dot(a, b); }
inline Vector3 Cross(const Vector3& a, const Vector3& b) { return glm::cross(a, b); }
inline Vector3 Normalized(const Vector3& v) {
  float m = glm::length(v);
  // Too short a vector gives zero rather than a division blowing up; LookRotation tests for that
  // zero to fall back to identity.
  return m > 1e-5f ? v / m : Vector3(0.0f);
}
inline Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
inline Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
inline Vector3 Scale(const Vector3& a, const Vector3& b) { return a * b; }
inline Vector3 ProjectOnPlane(const Vector3& v, const Vector3& n) {
  float s = glm::dot(n, n);
  // Dividing by n·n means the normal need not have unit length. A zero normal leaves v unchanged.
  return s < Mathf::Epsilon ? v : v - n * (glm::dot(v, n) / s);
}
inline Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
  Vector3 d = target - current;
  float m = glm::length(d);
  // The test for m == 0 matters when maxDelta is negative, as the first test then fails and d / m
  // would divide by zero.
  if (m <= maxDelta || m == 0.0f) return target;
  return current + d / m * maxDelta;
}
// Unsigned angle in degrees.
inline float Angle(const Vector3& a, const Vector3& b) {
  float denom = std::sqrt(SqrMagnitude(a) * SqrMagnitude(b));
  if (denom < 1e-15f) return 0.0f;
  // Rounding can push the cosine of parallel vectors just past 1, where acos returns NaN, hence
  // the clamp.
  return std::acos(Mathf::Clamp(glm::dot(a, b) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}
}  // namespace Vec3

namespace Quat {
inline const Quaternion identity{1, 0, 0, 0};  // glm order: w, x, y, z
inline Quaternion AngleAxis(float degrees, const Vector3& axis) {
  return glm::angleAxis(degrees * Mathf::Deg2Rad, Vec3::Normalized(axis));
}
// Rotation by z, then x, then y degrees (the engine's Euler convention).
inline Quaternion Euler(float x, float y, float z) {
  // Quaternion products act from right to left, so z turns first. ToEuler takes apart this same
  // order, and the two must change together.
  return AngleAxis(y, Vec3::up) * AngleAxis(x, Vec3::right) * AngleAxis(z, Vec3::forward);
}
inline Quaternion Euler(const Vector3& e) { return Euler(e.x, e.y, e.z); }
// Euler angles in [0, 360) for the convention above.
Vector3 ToEuler(const Quaternion& q);
// Rotation whose forward is `forward` and whose up is as close to `up` as possible.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vec3::up);
inline Quaternion Inverse(const Quaternion& q) { return glm::inverse(q); }
inline Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return glm::slerp(a, b, Mathf::Clamp01(t));
}
inline float Angle(const Quaternion& a, const Quaternion& b) {
  // q and -q are the same rotation, so fabs picks the shorter way round. Angles below roughly 0.16
  // degrees are reported as 0, which makes RotateTowards snap to its target.
  float d = std::min(std::fabs(glm::dot(a, b)), 1.0f);
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}
inline Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
  return glm::rotation(Vec3::Normalized(from), Vec3::Normalized(to));
}
inline Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  // The allowed step becomes a fraction of the whole turn: 30 of 90 degrees gives a third. The cap
  // at 1 stops it from overshooting.
  return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}
}  // namespace Quat

struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
  // From 0xRRGGBB (opaque).
  static constexpr Color Hex(unsigned rgb, float alpha = 1.0f) {
    // Each byte is shifted down, masked and scaled to 0..1: 0xFF8000 gives 1, 128/255 and 0. Alpha
    // comes from the parameter, and bits above the lowest 24 are ignored.
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
  }
  static Color Lerp(const Color& a, const Color& b, float t) {
    t = Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
  bool operator==(const Color&) const = default;
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // The low edges are inside and the high edges outside, so a point on the border shared by two
  // adjoining rects belongs to one of them, and a rect of zero width contains nothing.
  bool Contains(const Vector2& p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  bool operator==(const Rect&) const = default;
};
