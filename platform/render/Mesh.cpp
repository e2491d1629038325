/*
 * Holds mesh geometry on the CPU side and derives normals, bounds and the level of detail from it.
 * Clear and RecalculateNormals end with MarkChanged, while BoundingSphere keeps its result until
 * version_ differs from the one it was computed for.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/render/GpuResources.h"

namespace {
std::uint32_t NextId() {
  static std::uint32_t id = 0;
  return ++id;
}
}  // namespace

Mesh::Mesh() : id_(NextId()) {}
Mesh::Mesh(std::string n) : name(std::move(n)), id_(NextId()) {}
Mesh::~Mesh() { GpuResources::ReleaseMesh(gpu); }

// gpu is left out on purpose: the destructor releases those names, so two meshes must not hold the
// same ones.
Mesh::Mesh(const Mesh& other)
    : name(other.name),
      vertices(other.vertices),
      normals(other.normals),
      uv(other.uv),
      colors(other.colors),
      indices(other.indices),
      topology(other.topology),
      dynamic(other.dynamic),
      lods(other.lods),
      id_(NextId()) {}

// The first match wins, so lods must run from small to large maxPixels. With limits 10 and 40, a
// radius of 8 takes the first, 25 the second and 60 this mesh.
const Mesh& Mesh::ForScreenRadius(float pixels) const {
  for (const Lod& l : lods)
    if (pixels <= l.maxPixels && l.mesh) return *l.mesh;
  return *this;
}

void Mesh::Clear() {
  vertices.clear();
  normals.clear();
  uv.clear();
  colors.clear();
  indices.clear();
  MarkChanged();
}

void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vector3(0.0f));
  if (topology == Topology::Triangles) {
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
      auto a = indices[i], b = indices[i + 1], c = indices[i + 2];
      if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
      // Clockwise front faces (left-handed frame): n = (b - a) x (c - a).
      Vector3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
      // The cross product's length is twice the triangle's area, so larger triangles weigh more in
      // a shared vertex's normal.
      normals[a] += n;
      normals[b] += n;
      normals[c] += n;
    }
  }
  for (auto& n : normals) n = Vec3::Normalized(n);
  MarkChanged();
}

Vector3 Mesh::boundsMin() const {
  if (vertices.empty()) return Vector3(0.0f);
  Vector3 m(std::numeric_limits<float>::max());
  for (auto& v : vertices) m = glm::min(m, v);
  return m;
}

Vector3 Mesh::boundsMax() const {
  if (vertices.empty()) return Vector3(0.0f);
  // Starts at the lowest float; numeric_limits::min() is the smallest positive one and would be
  // wrong for negative coordinates.
  Vector3 m(-std::numeric_limits<float>::max());
  for (auto& v : vertices) m = glm::max(m, v);
  return m;
}

bool Mesh::Valid() const {
  for (auto i : indices)
    if (i >= vertices.size()) return false;
  return true;
}

void Mesh::BoundingSphere(Vector3& centre, float& radius) const {
  if (boundsVersion_ != version_) {
    Vector3 lo = boundsMin(), hi = boundsMax();
    boundsCentre_ = (lo + hi) * 0.5f;
    float r2 = 0;
    // Compares squared distances so that one root at the end is enough. Vertices (0,0,0) and
    // (2,0,0) give centre (1,0,0) and radius 1; no vertices give radius 0 at the origin.
    for (auto& v : vertices) r2 = std::max(r2, Vec3::SqrMagnitude(v - boundsCentre_));
    boundsRadius_ = std::sqrt(r2);
    boundsVersion_ = version_;
  }
  centre = boundsCentre_;
  radius = boundsRadius_;
}
