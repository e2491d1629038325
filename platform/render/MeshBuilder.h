#pragma once
#include <memory>
#include <vector>

#include "platform/render/Mesh.h"

// Procedural shapes (centred on the origin, y up) and a builder that merges
// coloured parts into one low-poly model.
//
//   MeshBuilder b;
//   b.Add(*MeshBuilder::Box({0.4f, 0.6f, 0.2f}), glm::translate(Matrix4x4(1), {0, 1, 0}), shirt);
//   b.Add(*MeshBuilder::Sphere(0.12f), glm::translate(Matrix4x4(1), {0, 1.45f, 0}), skin);
//   auto body = b.Build("Body");
class MeshBuilder {
 public:
  static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int longitudes = 24, int latitudes = 16);
  static std::shared_ptr<Mesh> Box(const Vector3& size = Vector3(1.0f));
  // Height is the full length, caps included (as a capsule collider).
  static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 16);
  static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 24);
  // A ring in the x-z plane (a rim).
  static std::shared_ptr<Mesh> Torus(float majorRadius = 0.5f, float minorRadius = 0.1f, int segments = 32,
                                     int sides = 8);
  // A flat rectangle in the x-z plane facing up, `subdivisions` cells a side.
  static std::shared_ptr<Mesh> Plane(float width = 10.0f, float depth = 10.0f, int subdivisions = 1);
  // A copy with every triangle's own vertices and face normals (the faceted
  // look), levels of detail included.
  static std::shared_ptr<Mesh> Flat(const Mesh& mesh);

  // Appends `part` transformed by `matrix`, its vertices tinted by `color`.
  // Parts with coarser levels give the built model levels of its own.
  MeshBuilder& Add(const Mesh& part, const Matrix4x4& matrix, const Color& color = Color::White());
  std::shared_ptr<Mesh> Build(const std::string& name = "Model") const;
  int vertexCount() const { return static_cast<int>(mesh_.vertices.size()); }

 private:
  struct Part {
    std::shared_ptr<const Mesh> mesh;
    Matrix4x4 matrix;
    Color color;
    float radius;  // of its bounding sphere, in the model's units
  };
  Mesh mesh_;
  std::vector<Part> parts_;
};
