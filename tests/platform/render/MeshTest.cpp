#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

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

namespace {
// How far the outline seen along y falls inside the true circle of radius
// `circle`: the outermost ring of n sides reaches its apothem between corners.
float OutlineShortfall(const Mesh& m, float circle) {
  float outer = 0.0f;
  for (const Vector3& v : m.vertices) outer = std::max(outer, std::hypot(v.x, v.z));
  std::vector<float> angles;
  for (const Vector3& v : m.vertices)
    if (std::hypot(v.x, v.z) > outer - 1e-5f) angles.push_back(std::atan2(v.z, v.x));
  std::sort(angles.begin(), angles.end());
  float widest = 0.0f;  // the largest angular gap between neighbouring corners
  for (std::size_t i = 0; i < angles.size(); ++i) {
    float next = i + 1 < angles.size() ? angles[i + 1] : angles[0] + 2.0f * Mathf::PI;
    widest = std::max(widest, next - angles[i]);
  }
  return circle - outer * std::cos(widest * 0.5f);
}
}  // namespace

TEST(MeshBuilder, RoundShapesCarryCoarserLevelsThatStayWithinAPixel) {
  struct Case {
    std::shared_ptr<Mesh> mesh;
    float circle;  // radius of the outline seen along y
  } cases[] = {
      {MeshBuilder::Sphere(0.12f, 24, 16), 0.12f},        {MeshBuilder::Sphere(0.12f, 20, 14), 0.12f},
      {MeshBuilder::Capsule(0.2f, 0.75f, 12), 0.2f},      {MeshBuilder::Cylinder(0.09f, 3.2f, 16), 0.09f},
      {MeshBuilder::Torus(0.23f, 0.018f, 32, 8), 0.248f},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.mesh->name);
    const Mesh& full = *c.mesh;
    ASSERT_FALSE(full.lods.empty());
    Vector3 centre;
    float bound;
    full.BoundingSphere(centre, bound);
    float lastPixels = 0.0f;
    int lastTriangles = 0;
    for (const auto& level : full.lods) {
      SCOPED_TRACE(level.mesh->name);
      EXPECT_GT(level.maxPixels, lastPixels);
      EXPECT_GT(level.mesh->triangleCount(), lastTriangles);
      EXPECT_LT(level.mesh->triangleCount(), full.triangleCount());
      ExpectOutwardFronts(*level.mesh);
      // Drawn up to maxPixels of bounding radius, the outline is off by a pixel at most.
      EXPECT_LE(OutlineShortfall(*level.mesh, c.circle) / bound * level.maxPixels, 1.0f + 1e-3f);
      // Just past its limit the next finer shape is drawn.
      EXPECT_EQ(&full.ForScreenRadius(level.maxPixels), level.mesh.get());
      EXPECT_NE(&full.ForScreenRadius(level.maxPixels * 1.01f), level.mesh.get());
      lastPixels = level.maxPixels;
      lastTriangles = level.mesh->triangleCount();
    }
    EXPECT_EQ(&full.ForScreenRadius(0.5f), full.lods.front().mesh.get());
    EXPECT_EQ(&full.ForScreenRadius(1e6f), &full);
    EXPECT_EQ(Mesh(full).lods.size(), full.lods.size());  // copies keep their levels
  }
  EXPECT_TRUE(MeshBuilder::Box()->lods.empty());
  EXPECT_TRUE(MeshBuilder::Sphere(0.5f, 6, 4)->lods.empty()) << "nothing coarser than 6 sides";
}

TEST(MeshBuilder, ModelsOfRoundPartsGetLevelsMadeOfTheirParts) {
  // A ball: a sphere with a seam ring, and a box that has no levels.
  MeshBuilder b;
  b.Add(*MeshBuilder::Sphere(0.12f, 20, 14), Matrix4x4(1.0f), Color::Hex(0xE0702A));
  b.Add(*MeshBuilder::Torus(0.121f, 0.004f, 28, 4), Matrix4x4(1.0f), Color::Black());
  b.Add(*MeshBuilder::Box({0.01f, 0.01f, 0.01f}), glm::translate(Matrix4x4(1.0f), {0, 0.13f, 0}), Color::Red());
  auto ball = b.Build("Ball");
  ASSERT_GE(ball->lods.size(), 2u);
  int last = 0;
  for (const auto& level : ball->lods) {
    EXPECT_GT(level.mesh->triangleCount(), last);
    EXPECT_LT(level.mesh->triangleCount(), ball->triangleCount());
    EXPECT_NEAR(level.mesh->boundsMax().y, ball->boundsMax().y, 1e-4f) << "the box is in every level";
    EXPECT_EQ(level.mesh->colors.size(), level.mesh->vertices.size());
    ExpectOutwardFronts(*level.mesh);
    last = level.mesh->triangleCount();
  }
  // The faceted copy keeps the levels, faceted too.
  auto flat = MeshBuilder::Flat(*ball);
  ASSERT_EQ(flat->lods.size(), ball->lods.size());
  EXPECT_EQ(flat->lods[0].maxPixels, ball->lods[0].maxPixels);
  EXPECT_GT(flat->lods[0].mesh->vertexCount(), 0);
  EXPECT_LE(flat->lods[0].mesh->vertexCount(), 3 * ball->lods[0].mesh->triangleCount());
  EXPECT_NE(flat->lods[0].mesh, ball->lods[0].mesh);
}
