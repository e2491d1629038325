#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

// A polyline drawn as a flat ribbon facing the camera (path lines, aim guides).
class LineRenderer : public ComponentT<LineRenderer> {
 public:
  std::vector<Vector3> positions;
  // Points are in world space; otherwise relative to the object.
  bool useWorldSpace = true;
  float width = 0.03f;  // metres
  Color color = Color::Green();
  bool loop = false;

  void SetPositions(std::vector<Vector3> points) { positions = std::move(points); }
  int positionCount() const { return static_cast<int>(positions.size()); }
  void SetPosition(int index, const Vector3& p);
};
