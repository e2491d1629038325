/*
 * Evaluates a Catmull–Rom curve through the waypoints and finds the position on it nearest to a
 * world point. A position splits into a segment index and a fraction t, and the segment's four
 * terms turn t into a point. The search scans coarse samples kept in samples_ and then narrows
 * around the best; EvaluatePosition works from the current waypoints and leaves that store alone.
 */
#include "platform/vcam/DollyPath.h"

#include <cmath>

#include "platform/core/GameObject.h"

float DollyPath::MaxPosition() const {
  int n = static_cast<int>(waypoints.size());
  if (n < 2) return 0.0f;
  // Four waypoints give 3 when open and 4 when looped, as the loop adds a segment from the last
  // back to the first.
  return static_cast<float>(looped ? n : n - 1);
}

float DollyPath::Normalize(float pos) const {
  float max = MaxPosition();
  if (max <= 0.0f) return 0.0f;
  return looped ? Mathf::Repeat(pos, max) : Mathf::Clamp(pos, 0.0f, max);
}

std::array<Vector3, 4> DollyPath::SegmentTerms(int i) const {
  const int n = static_cast<int>(waypoints.size());
  auto at = [&](int k) {
    // The remainder of a negative number is negative in C++, hence the added n: k = -1 with n = 4
    // gives 3, the last waypoint.
    if (looped) return waypoints[static_cast<std::size_t>(((k % n) + n) % n)];
    return waypoints[static_cast<std::size_t>(Mathf::Clamp(k, 0, n - 1))];
  };
  // Catmull–Rom through the waypoints.
  Vector3 p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
  // These are twice the curve's terms; SegmentPoint halves the sum. At t = 0 that leaves p1 and at
  // t = 1 it leaves p2, so neighbouring segments meet at the waypoints.
  return {2.0f * p1, -p0 + p2, 2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3, -p0 + 3.0f * p1 - 3.0f * p2 + p3};
}

Vector3 DollyPath::SegmentPoint(const std::array<Vector3, 4>& c, float t) {
  float t2 = t * t, t3 = t2 * t;
  return 0.5f * (c[0] + c[1] * t + c[2] * t2 + c[3] * t3);
}

Vector3 DollyPath::LocalAt(float pos) const {
  int n = static_cast<int>(waypoints.size());
  if (n == 0) return Vector3(0.0f);
  if (n == 1) return waypoints[0];
  pos = Normalize(pos);
  // The end of an open path belongs to its last segment: with four waypoints, position 3 becomes
  // segment 2 at t = 1.
  int i = std::min(static_cast<int>(std::floor(pos)), looped ? n - 1 : n - 2);
  return SegmentPoint(SegmentTerms(i), pos - static_cast<float>(i));
}

Vector3 DollyPath::KeptLocalAt(float pos) const {
  const int n = static_cast<int>(waypoints.size());
  const float at = Normalize(pos);
  const int i = std::min(static_cast<int>(std::floor(at)), looped ? n - 1 : n - 2);
  if (n < 2 || i < 0 || static_cast<std::size_t>(i) >= samples_.segments.size()) return LocalAt(pos);
  return SegmentPoint(samples_.segments[static_cast<std::size_t>(i)], at - static_cast<float>(i));
}

Vector3 DollyPath::EvaluatePosition(float pos) const {
  Vector3 local = LocalAt(pos);
  return transform() ? transform()->TransformPoint(local) : local;
}

float DollyPath::FindClosestPoint(const Vector3& worldPoint) const {
  float max = MaxPosition();
  if (max <= 0.0f) return 0.0f;
  // The world matrix is read once: every sample below goes through it.
  const Transform* t = transform();
  const Matrix4x4 world = t ? t->localToWorldMatrix() : Matrix4x4(1.0f);
  auto at = [&](float pos) {
    Vector3 local = KeptLocalAt(pos);
    return t ? Vector3(world * Vector4(local, 1.0f)) : local;
  };
  // Coarse samples, then a refinement around the best one.
  const int perSegment = 16;
  int samples = static_cast<int>(max) * perSegment;
  Samples& kept = samples_;
  // Compared by value, because waypoints and looped are public and can change without notice.
  if (!kept.valid || kept.placed != (t != nullptr) || kept.looped != looped || kept.world != world ||
      kept.waypoints != waypoints) {
    kept.segments.clear();
    const int n = static_cast<int>(waypoints.size());
    // Must come before the points, which at() computes from these terms.
    for (int i = 0; i < (looped ? n : n - 1); ++i) kept.segments.push_back(SegmentTerms(i));
    kept.points.clear();
    for (int s = 0; s <= samples; ++s)
      kept.points.push_back(at(max * static_cast<float>(s) / static_cast<float>(samples)));
    kept.valid = true;
    kept.placed = t != nullptr;
    kept.looped = looped;
    kept.world = world;
    kept.waypoints = waypoints;
  }
  float best = 0.0f, bestD = 1e30f;
  // The strict comparison below keeps the earliest position when two samples are equally near.
  for (int s = 0; s <= samples; ++s) {
    float p = max * static_cast<float>(s) / static_cast<float>(samples);
    float d = Vec3::SqrMagnitude(kept.points[static_cast<std::size_t>(s)] - worldPoint);
    if (d < bestD) {
      bestD = d;
      best = p;
    }
  }
  float step = 1.0f / perSegment;
  for (int round = 0; round < 12; ++round) {
    step *= 0.5f;
    // Both candidates are taken from the best at the start of the round. The step halves from 1/32
    // to 1/65536 of a segment over the twelve rounds.
    for (float p : {best - step, best + step}) {
      // On a loop q may run past either end; KeptLocalAt wraps it, and the final Normalize brings
      // the result back into range.
      float q = looped ? p : Mathf::Clamp(p, 0.0f, max);
      float d = Vec3::SqrMagnitude(at(q) - worldPoint);
      if (d < bestD) {
        bestD = d;
        best = q;
      }
    }
  }
  return Normalize(best);
}
