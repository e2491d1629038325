#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/MeshBuilder.h"

namespace {
// Every triangle's front (clockwise in the left-handed frame) faces along its vertex normals.
void ExpectOutwardFronts(const Mesh& m) {
  ASSERT_TRUE(m.Valid());
  ASSERT_EQ(m.normals.size(), m.vertices.size());
  int wrong = 0;
  for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    auto a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
    Vector3 face = glm::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
    if (glm::length(face) < 1e-9f) continue;  // poles
    if (glm::dot(face, m.normals[a] + m.normals[b] + m.normals[c]) <= 0) ++wrong;
  }
  EXPECT_EQ(wrong, 0) << m.name;
  for (auto& n : m.normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
}
}  // namespace

TEST(MeshBuilder, ShapesHaveTheirSizeAndOutwardFaces) {
  struct Case {
    std::shared_ptr<Mesh> mesh;
    Vector3 lo, hi;
  } cases[] = {
      {MeshBuilder::Sphere(0.5f), {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {MeshBuilder::Box({1, 2, 3}), {-0.5f, -1, -1.5f}, {0.5f, 1, 1.5f}},
      {MeshBuilder::Capsule(0.25f, 2.0f), {-0.25f, -1, -0.25f}, {0.25f, 1, 0.25f}},
      {MeshBuilder::Cylinder(0.5f, 1.0f), {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {MeshBuilder::Torus(0.5f, 0.1f), {-0.6f, -0.1f, -0.6f}, {0.6f, 0.1f, 0.6f}},
      {MeshBuilder::Plane(4, 2, 3), {-2, 0, -1}, {2, 0, 1}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.mesh->name);
    ExpectOutwardFronts(*c.mesh);
    Vector3 lo = c.mesh->boundsMin(), hi = c.mesh->boundsMax();
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(lo[k], c.lo[k], 2e-3f);
      EXPECT_NEAR(hi[k], c.hi[k], 2e-3f);
    }
  }
}

TEST(MeshBuilder, PartsMergeWithTheirTransformsAndColours) {
  MeshBuilder b;
  auto box = MeshBuilder::Box();
  b.Add(*box, glm::translate(Matrix4x4(1.0f), {0, 2, 0}), Color::Red());
  // A mirrored part keeps its faces outward.
  b.Add(*box, glm::scale(Matrix4x4(1.0f), {-1, 1, 1}), Color::Green());
  auto m = b.Build("Model");
  EXPECT_EQ(m->vertexCount(), 2 * box->vertexCount());
  EXPECT_EQ(m->triangleCount(), 2 * box->triangleCount());
  EXPECT_NEAR(m->boundsMax().y, 2.5f, 1e-5f);
  EXPECT_EQ(m->colors.front(), Color::Red());
  EXPECT_EQ(m->colors.back(), Color::Green());
  ExpectOutwardFronts(*m);
  ExpectOutwardFronts(*MeshBuilder::Flat(*MeshBuilder::Sphere(1, 8, 6)));
  // A part with indices out of range is refused, not copied.
  Mesh bad;
  bad.vertices = {{0, 0, 0}};
  bad.indices = {0, 1, 2};
  EXPECT_EQ(MeshBuilder().Add(bad, Matrix4x4(1.0f)).vertexCount(), 0);
}
