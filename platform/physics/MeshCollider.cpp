/*
 * Checks and stores an indexed triangle list, given directly or generated as a torus, and builds a
 * Bullet tree shape from it on request. SetMesh is the single way in, so CreateShape can index the
 * vertices without checking again.
 */
#include "platform/physics/MeshCollider.h"

#include <memory>

#include <btBulletCollisionCommon.h>

#include "platform/core/Log.h"
#include "platform/physics/BulletConvert.h"

namespace {
// A triangle-mesh shape that owns its triangles.
struct OwnedMeshShape : btBvhTriangleMeshShape {
  std::unique_ptr<btTriangleMesh> mesh;
  // The base is initialised before the member, so it takes the raw pointer while `m` still owns
  // the mesh; the move then keeps the triangles alive as long as the shape.
  explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> m)
      : btBvhTriangleMeshShape(m.get(), true), mesh(std::move(m)) {}
};
}  // namespace

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> indices) {
  // Rounds down to whole triangles: 8 indices give 8 - 2 = 6.
  std::size_t n = indices.size() - indices.size() % 3;
  if (n != indices.size())
    Log::Warning("MeshCollider: index count is not a multiple of 3; the last indices are ignored");
  std::vector<int> kept;
  kept.reserve(n);
  for (std::size_t i = 0; i < n; i += 3) {
    int a = indices[i], b = indices[i + 1], c = indices[i + 2];
    int count = static_cast<int>(vertices.size());
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
      Log::Warning("MeshCollider: triangle " + std::to_string(i / 3) + " refers to a missing vertex; skipped");
      continue;
    }
    kept.insert(kept.end(), {a, b, c});
  }
  vertices_ = std::move(vertices);
  indices_ = std::move(kept);
  // Called last, once vertices and indices match, since the world may rebuild the shape from them.
  ShapeChanged();
}

// The ring lies in the xz plane around the y axis, with `major` reaching to the tube's centre and
// `minor` its radius.
void MeshCollider::SetTorus(float major, float minor, int segments, int sides) {
  segments = std::max(3, segments);
  sides = std::max(3, sides);
  std::vector<Vector3> v;
  std::vector<int> idx;
  for (int i = 0; i < segments; ++i) {
    float u = 2.0f * Mathf::PI * i / segments;
    for (int j = 0; j < sides; ++j) {
      float w = 2.0f * Mathf::PI * j / sides;
      float r = major + minor * std::cos(w);
      v.emplace_back(r * std::cos(u), minor * std::sin(w), r * std::sin(u));
    }
  }
  for (int i = 0; i < segments; ++i)
    for (int j = 0; j < sides; ++j) {
      // Both directions wrap round to close the surface: with 4 segments and 3 sides, i = 3 and j
      // = 2 give a = 11, b = 2, c = 0, d = 9.
      int a = i * sides + j, b = ((i + 1) % segments) * sides + j;
      int c = ((i + 1) % segments) * sides + (j + 1) % sides, d = i * sides + (j + 1) % sides;
      idx.insert(idx.end(), {a, b, c, a, c, d});
    }
  SetMesh(std::move(v), std::move(idx));
}

btCollisionShape* MeshCollider::CreateShape(const Vector3& scale) const {
  if (indices_.empty()) {
    // Bullet cannot build an empty tree; a mesh-less collider touches nothing.
    return new btEmptyShape();
  }
  auto mesh = std::make_unique<btTriangleMesh>();
  // Scale is baked into the vertices, so another scale needs a new shape.
  for (std::size_t i = 0; i + 2 < indices_.size(); i += 3)
    mesh->addTriangle(ToBt(vertices_[indices_[i]] * scale), ToBt(vertices_[indices_[i + 1]] * scale),
                      ToBt(vertices_[indices_[i + 2]] * scale));
  auto* shape = new OwnedMeshShape(std::move(mesh));
  shape->setMargin(0.002f);
  return shape;
}

float MeshCollider::MinExtent(const Vector3&) const { return 0.01f; }
