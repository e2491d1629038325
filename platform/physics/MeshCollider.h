#pragma once
#include <vector>

#include "platform/physics/Collider.h"

// A static triangle mesh (backboard, rim). Vertices are in the object's frame;
// every three indices make a triangle. On an object with a Rigidbody the mesh
// only works while the body is kinematic.
class MeshCollider : public ComponentT<MeshCollider, Collider> {
 public:
  void SetMesh(std::vector<Vector3> vertices, std::vector<int> indices);
  const std::vector<Vector3>& vertices() const { return vertices_; }
  const std::vector<int>& indices() const { return indices_; }
  int triangleCount() const { return static_cast<int>(indices_.size() / 3); }

  // A torus around the local y axis: ring radius `major`, tube radius `minor`.
  void SetTorus(float major, float minor, int segments = 24, int sides = 8);

  btCollisionShape* CreateShape(const Vector3& scale) const override;
  float MinExtent(const Vector3& scale) const override;

 private:
  std::vector<Vector3> vertices_;
  std::vector<int> indices_;
};
