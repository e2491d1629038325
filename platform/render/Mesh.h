#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.h"

// Vertex and index data of a drawable shape. The renderer uploads it on first
// use and again whenever `MarkChanged()` bumped its version (dynamic meshes such
// as the net are rewritten every frame). Works without any GL context.
class Mesh {
 public:
  enum class Topology { Triangles, Lines };

  Mesh();
  explicit Mesh(std::string n);
  ~Mesh();
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh&) = delete;

  std::string name;
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;  // one per vertex, or empty (then recalculated)
  std::vector<Vector2> uv;       // one per vertex, or empty
  std::vector<Color> colors;     // one per vertex, or empty (white)
  std::vector<std::uint32_t> indices;
  Topology topology = Topology::Triangles;
  // Rewritten often: kept in a stream buffer.
  bool dynamic = false;

  // Coarser stand-ins for when the shape is small on screen (or in the
  // shadow map). A level is drawn while the bounding sphere's radius covers
  // at most `maxPixels` pixels; levels are kept from coarsest to finest, and
  // the mesh itself is drawn above the last one.
  struct Lod {
    float maxPixels;
    std::shared_ptr<const Mesh> mesh;
  };
  std::vector<Lod> lods;
  // The level to draw for a bounding sphere `pixels` pixels in radius.
  const Mesh& ForScreenRadius(float pixels) const;

  void Clear();
  // Smooth normals from the triangles.
  void RecalculateNormals();
  // Tells the renderer that the data changed.
  void MarkChanged() { ++version_; }
  std::uint64_t version() const { return version_; }
  int vertexCount() const { return static_cast<int>(vertices.size()); }
  int triangleCount() const { return topology == Topology::Triangles ? static_cast<int>(indices.size() / 3) : 0; }
  // Axis-aligned bounds in mesh space.
  Vector3 boundsMin() const;
  Vector3 boundsMax() const;
  // True if every index is inside the vertex array (checked before upload).
  bool Valid() const;
  // Sphere around the vertices (mesh space), kept until the data changes.
  void BoundingSphere(Vector3& centre, float& radius) const;
  // A serial number: draws sort by it, so that order is the same every run.
  std::uint32_t id() const { return id_; }

  // GPU objects, owned by the renderer (zero when never drawn).
  struct Gpu {
    unsigned vao = 0, vbo = 0, ibo = 0;
    std::uint64_t context = 0;  // the GL context the names belong to
    std::uint64_t version = ~0ull;
    int indexCount = 0;
    std::size_t capacityVertices = 0, capacityIndices = 0;
  };
  mutable Gpu gpu;

 private:
  std::uint64_t version_ = 0;
  std::uint32_t id_;
  mutable std::uint64_t boundsVersion_ = ~0ull;
  mutable Vector3 boundsCentre_{0.0f};
  mutable float boundsRadius_ = 0.0f;
};
