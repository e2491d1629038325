#pragma once
#include <array>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

// A smooth path through waypoints (in the object's frame) for a camera to run
// on. Positions along it are in waypoint units: 0 is the first waypoint, 1
// the second, and so on (a looped path wraps at the waypoint count).
class DollyPath : public ComponentT<DollyPath, Component> {
 public:
  std::vector<Vector3> waypoints;
  bool looped = false;

  float MinPosition() const { return 0.0f; }
  float MaxPosition() const;
  // World position at `pos` (clamped, or wrapped when looped).
  Vector3 EvaluatePosition(float pos) const;
  // The position along the path closest to `worldPoint`.
  float FindClosestPoint(const Vector3& worldPoint) const;

 private:
  float Normalize(float pos) const;
  Vector3 LocalAt(float pos) const;
  // Segment i's curve: 2·p1 and the factors of t, t² and t³; its point at t.
  std::array<Vector3, 4> SegmentTerms(int i) const;
  static Vector3 SegmentPoint(const std::array<Vector3, 4>& terms, float t);
  // LocalAt from the kept terms of each segment's curve.
  Vector3 KeptLocalAt(float pos) const;

  // The search's coarse samples in the world, kept while the path and its
  // place stay the same: only the point searched for changes between frames.
  struct Samples {
    bool valid = false;
    bool placed = false;
    bool looped = false;
    Matrix4x4 world{1.0f};
    std::vector<Vector3> waypoints;
    std::vector<Vector3> points;
    // Per segment: 2·p1 and the factors of t, t² and t³ of LocalAt's curve.
    std::vector<std::array<Vector3, 4>> segments;
  };
  mutable Samples samples_;
};
