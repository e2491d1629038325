/*
 * Builds triangle meshes for simple shapes and merges placed, tinted parts into one model, both
 * with coarser levels of detail. Round shapes spin a profile about the y axis; winding is ignored
 * while vertices are emitted, and Finish then turns the triangles to match their normals. WithLods
 * rebuilds a shape with fewer segments and attaches the results as levels. Add merges full detail
 * into mesh_ at once and also keeps a copy of the part, because Build merges the parts again for
 * each level.
 */
#include "platform/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace {
constexpr float kTau = 2.0f * Mathf::PI;

// Front faces are clockwise seen from outside in our left-handed frame, which is
// (b - a) x (c - a) pointing along the outward normal. Shapes are generated with
// analytic normals; this flips the triangles that came out the other way.
void OrientToNormals(Mesh& m) {
  // Needs one normal per vertex. Writing i + 2 < size() instead of i < size() - 2 avoids unsigned
  // wrap-around on an empty mesh.
  for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    auto a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
    Vector3 face = glm::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
    Vector3 n = m.normals[a] + m.normals[b] + m.normals[c];
    if (glm::dot(face, n) < 0.0f) std::swap(m.indices[i + 1], m.indices[i + 2]);
  }
}

// The corners must follow the outline, as both triangles share the diagonal a-c. Either direction
// will do, because Finish orients them.
void Quad(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

std::uint32_t Vertex(Mesh& m, Vector3 p, Vector3 n, Vector2 uv) {
  m.vertices.push_back(p);
  m.normals.push_back(n);
  m.uv.push_back(uv);
  return static_cast<std::uint32_t>(m.vertices.size() - 1);
}

// A surface of revolution about y from a profile of (radius, y, normal-in-profile).
struct ProfilePoint {
  float radius, y;
  Vector2 normal;  // (outward, up)
};
// Appends one row of segments + 1 vertices per profile point and joins neighbouring rows. The last
// column repeats the first position with u = 1 instead of 0, so the texture does not run backwards
// across the seam.
void Revolve(Mesh& m, const std::vector<ProfilePoint>& profile, int segments) {
  segments = std::max(3, segments);
  auto base = static_cast<std::uint32_t>(m.vertices.size());
  int rows = static_cast<int>(profile.size());
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j <= segments; ++j) {
      float phi = kTau * static_cast<float>(j) / static_cast<float>(segments);
      float cx = std::cos(phi), sz = std::sin(phi);
      auto& p = profile[i];
      Vertex(m, {p.radius * cx, p.y, p.radius * sz}, Vec3::Normalized({p.normal.x * cx, p.normal.y, p.normal.x * sz}),
             {static_cast<float>(j) / static_cast<float>(segments),
              static_cast<float>(i) / static_cast<float>(std::max(1, rows - 1))});
    }
  }
  auto stride = static_cast<std::uint32_t>(segments + 1);
  for (int i = 0; i + 1 < rows; ++i)
    for (int j = 0; j < segments; ++j) {
      // With 4 segments the stride is 5, so row 1, column 2 starts at base + 7 and joins base + 7,
      // 8, 13 and 12.
      std::uint32_t a = base + static_cast<std::uint32_t>(i) * stride + static_cast<std::uint32_t>(j);
      Quad(m, a, a + 1, a + 1 + stride, a + stride);
    }
}

// The rim has vertices of its own even where a side wall ends on the same circle: a shared vertex
// holds one normal, which would shade the edge as if it were round.
void Disc(Mesh& m, float radius, float y, bool up, int segments) {
  Vector3 n = up ? Vec3::up : Vec3::down;
  auto centre = Vertex(m, {0, y, 0}, n, {0.5f, 0.5f});
  auto first = static_cast<std::uint32_t>(m.vertices.size());
  for (int j = 0; j <= segments; ++j) {
    float phi = kTau * static_cast<float>(j) / static_cast<float>(segments);
    Vertex(m, {radius * std::cos(phi), y, radius * std::sin(phi)}, n,
           {0.5f + 0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi)});
  }
  for (int j = 0; j < segments; ++j)
    m.indices.insert(m.indices.end(),
                     {centre, first + static_cast<std::uint32_t>(j), first + static_cast<std::uint32_t>(j) + 1});
}

std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m) {
  OrientToNormals(*m);
  m->MarkChanged();
  return m;
}

std::shared_ptr<Mesh> BuildSphere(float radius, int longitudes, int latitudes) {
  auto m = std::make_shared<Mesh>("Sphere");
  latitudes = std::max(2, latitudes);
  std::vector<ProfilePoint> profile;
  for (int i = 0; i <= latitudes; ++i) {
    float theta = Mathf::PI * static_cast<float>(i) / static_cast<float>(latitudes);
    bool pole = i == 0 || i == latitudes;
    // The angle runs from the bottom pole to the top. In float, sin(PI) is not exactly 0, so the
    // radius is forced to 0 to make the whole row meet in one point.
    float s = pole ? 0.0f : std::sin(theta), c = -std::cos(theta);
    profile.push_back({radius * s, radius * c, {s, c}});
  }
  Revolve(*m, profile, longitudes);
  return Finish(m);
}

std::shared_ptr<Mesh> BuildCapsule(float radius, float height, int segments) {
  auto m = std::make_shared<Mesh>("Capsule");
  // Half the straight part: height 2 and radius 0.5 give 0.5. A height below two radii gives 0,
  // which leaves a sphere of the given radius.
  float half = std::max(0.0f, height * 0.5f - radius);
  int capRows = std::max(2, segments / 4);
  std::vector<ProfilePoint> profile;
  for (int i = 0; i <= capRows; ++i) {  // bottom cap, from the pole up to the equator
    float a = Mathf::PI * 0.5f * static_cast<float>(i) / static_cast<float>(capRows);
    profile.push_back({radius * std::sin(a), -half - radius * std::cos(a), {std::sin(a), -std::cos(a)}});
  }
  // The equator appears a second time, now at +half; the quads between its two rows form the
  // straight side.
  for (int i = 0; i <= capRows; ++i) {  // top cap, from the equator to the pole
    float a = Mathf::PI * 0.5f * static_cast<float>(i) / static_cast<float>(capRows);
    profile.push_back({radius * std::cos(a), half + radius * std::sin(a), {std::cos(a), std::sin(a)}});
  }
  Revolve(*m, profile, segments);
  return Finish(m);
}

std::shared_ptr<Mesh> BuildCylinder(float radius, float height, int segments) {
  auto m = std::make_shared<Mesh>("Cylinder");
  // Clamped here because Disc, unlike Revolve, takes the count as given, and caps and wall must
  // have matching corners.
  segments = std::max(3, segments);
  float h = height * 0.5f;
  Revolve(*m, {{radius, -h, {1, 0}}, {radius, h, {1, 0}}}, segments);
  Disc(*m, radius, h, true, segments);
  Disc(*m, radius, -h, false, segments);
  return Finish(m);
}

std::shared_ptr<Mesh> BuildTorus(float majorRadius, float minorRadius, int segments, int sides) {
  auto m = std::make_shared<Mesh>("Torus");
  sides = std::max(3, sides);
  std::vector<ProfilePoint> profile;
  // The last row falls on the first but has v = 1 instead of 0, which closes the tube.
  for (int i = 0; i <= sides; ++i) {
    float a = kTau * static_cast<float>(i) / static_cast<float>(sides);
    profile.push_back({majorRadius + minorRadius * std::cos(a), minorRadius * std::sin(a), {std::cos(a), std::sin(a)}});
  }
  Revolve(*m, profile, segments);
  return Finish(m);
}

// A circle of `segments` sides strays from the true one by r (1 - cos(pi/n));
// kept under one pixel up to this radius in pixels.
float MaxPixelsFor(int segments) {
  // 6 sides give 1 / (1 - 0.866), about 7.5 pixels; 12 sides give about 29.
  return 1.0f / (1.0f - std::cos(Mathf::PI / static_cast<float>(std::max(3, segments))));
}

// Coarser levels of a round shape: about a quarter, a third, a half and two thirds of
// its `segments` (never below `minSegments`), each drawn while its silhouette
// (a circle of `circleRadius` in mesh units) stays within a pixel of the true
// one. `make(k)` builds the shape with k segments.
template <typename Make>
std::shared_ptr<Mesh> WithLods(std::shared_ptr<Mesh> full, int segments, int minSegments, float circleRadius,
                               Make make) {
  Vector3 centre;
  float bound = 0.0f;
  full->BoundingSphere(centre, bound);
  if (circleRadius <= 0.0f || bound <= 0.0f) return full;
  std::vector<int> counts;
  for (int k : {segments / 4, segments / 3, segments / 2, segments * 2 / 3}) {
    // Raising to the minimum can repeat a count, and the strict comparison below drops the repeat:
    // 16 segments with a minimum of 6 give 6, 6, 8, 10, so levels 6, 8 and 10. Rising counts also
    // give `lods` its coarsest-to-finest order.
    k = std::max(k, minSegments);
    if (k < segments && (counts.empty() || k > counts.back())) counts.push_back(k);
  }
  for (int k : counts) {
    std::shared_ptr<Mesh> level = make(k);
    level->name = full->name + " (" + std::to_string(k) + ")";
    // Converts from the circle's radius in pixels to the bounding sphere's, by which levels are
    // chosen. With a sphere twice the circle's size, 6 segments serve up to about 15 pixels.
    full->lods.push_back({MaxPixelsFor(k) * bound / circleRadius, std::move(level)});
  }
  return full;
}
}  // namespace

std::shared_ptr<Mesh> MeshBuilder::Sphere(float radius, int longitudes, int latitudes) {
  const int lat = std::max(2, latitudes);
  // Coarser levels keep the rings in the same proportion, in an even number so
  // that the equator stays a ring (the outline seen from above or below).
  return WithLods(BuildSphere(radius, longitudes, lat), longitudes, 6, radius, [&](int k) {
    // This is lat * k / (2 * longitudes) rounded up, and doubling it below gives an even count.
    // For 24 by 16 and k = 8, 175 / 48 gives 3, so 6 latitude steps.
    const int half = (lat * k + 2 * longitudes - 1) / (2 * std::max(1, longitudes));
    return BuildSphere(radius, k, std::max({4, 2 * half, (k + 1) / 2}));
  });
}

std::shared_ptr<Mesh> MeshBuilder::Box(const Vector3& size) {
  auto m = std::make_shared<Mesh>("Box");
  Vector3 h = size * 0.5f;
  const Vector3 axes[6] = {Vec3::right, Vec3::left, Vec3::up, Vec3::down, Vec3::forward, Vec3::back};
  for (const Vector3& n : axes) {
    // Two tangents spanning the face.
    Vector3 t = std::fabs(n.y) > 0.5f ? Vec3::right : Vec3::up;
    // n, t and b are perpendicular unit axes, so their signed sum has components of +1 or -1, and
    // multiplying by h lands on a box corner. For the +x face of size (2, 4, 6), corner (-1, -1)
    // is at (1, -2, -3).
    Vector3 b = glm::cross(n, t);
    auto base = static_cast<std::uint32_t>(m->vertices.size());
    const Vector2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (auto& c : corners) Vertex(*m, (n + t * c.x + b * c.y) * h, n, {(c.x + 1) * 0.5f, (c.y + 1) * 0.5f});
    Quad(*m, base, base + 1, base + 2, base + 3);
  }
  return Finish(m);
}

std::shared_ptr<Mesh> MeshBuilder::Capsule(float radius, float height, int segments) {
  return WithLods(BuildCapsule(radius, height, segments), segments, 6, radius,
                  [&](int k) { return BuildCapsule(radius, height, k); });
}

std::shared_ptr<Mesh> MeshBuilder::Cylinder(float radius, float height, int segments) {
  return WithLods(BuildCylinder(radius, height, segments), segments, 6, radius,
                  [&](int k) { return BuildCylinder(radius, height, k); });
}

// The silhouette is the outer edge, hence the sum of the radii. Levels reduce only the segments
// round the ring; `sides` stays the same.
std::shared_ptr<Mesh> MeshBuilder::Torus(float majorRadius, float minorRadius, int segments, int sides) {
  return WithLods(BuildTorus(majorRadius, minorRadius, segments, sides), segments, 12, majorRadius + minorRadius,
                  [&](int k) { return BuildTorus(majorRadius, minorRadius, k, sides); });
}

// Lays out (n + 1) x (n + 1) vertices and adds no coarser levels. With n = 2 the stride is 3, and
// the last cell joins 4, 5, 8 and 7.
std::shared_ptr<Mesh> MeshBuilder::Plane(float width, float depth, int subdivisions) {
  auto m = std::make_shared<Mesh>("Plane");
  int n = std::max(1, subdivisions);
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j <= n; ++j) {
      float u = static_cast<float>(j) / static_cast<float>(n), v = static_cast<float>(i) / static_cast<float>(n);
      Vertex(*m, {(u - 0.5f) * width, 0, (v - 0.5f) * depth}, Vec3::up, {u, v});
    }
  auto stride = static_cast<std::uint32_t>(n + 1);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      std::uint32_t a = static_cast<std::uint32_t>(i) * stride + static_cast<std::uint32_t>(j);
      Quad(*m, a, a + 1, a + 1 + stride, a + stride);
    }
  return Finish(m);
}

namespace {
// Normals come from the winding of `src`, so the triangles need no orienting afterwards. A
// triangle with an index out of range is left out, and colours are written only if `src` has some.
std::shared_ptr<Mesh> FlatOne(const Mesh& src) {
  auto m = std::make_shared<Mesh>(src.name);
  for (std::size_t i = 0; i + 2 < src.indices.size(); i += 3) {
    std::uint32_t idx[3] = {src.indices[i], src.indices[i + 1], src.indices[i + 2]};
    if (idx[0] >= src.vertices.size() || idx[1] >= src.vertices.size() || idx[2] >= src.vertices.size()) continue;
    Vector3 face = glm::cross(src.vertices[idx[1]] - src.vertices[idx[0]], src.vertices[idx[2]] - src.vertices[idx[0]]);
    float len = glm::length(face);
    if (len < 1e-12f) continue;  // no area (at a pole)
    Vector3 n = face / len;
    for (auto k : idx) {
      m->indices.push_back(static_cast<std::uint32_t>(m->vertices.size()));
      m->vertices.push_back(src.vertices[k]);
      m->normals.push_back(n);
      m->uv.push_back(k < src.uv.size() ? src.uv[k] : Vector2(0.0f));
      if (!src.colors.empty()) m->colors.push_back(k < src.colors.size() ? src.colors[k] : Color::White());
    }
  }
  m->MarkChanged();
  return m;
}

void Append(Mesh& into, const Mesh& part, const Matrix4x4& matrix, const Color& color) {
  auto base = static_cast<std::uint32_t>(into.vertices.size());
  // The inverse transpose keeps normals perpendicular under uneven scale: with x doubled, (1, 1,
  // 0) becomes (0.5, 1, 0) before normalizing. The 3x3 part must be invertible.
  glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(matrix)));
  // A mirroring matrix turns the winding round.
  bool mirrored = glm::determinant(glm::mat3(matrix)) < 0.0f;
  for (std::size_t i = 0; i < part.vertices.size(); ++i) {
    into.vertices.push_back(Vector3(matrix * Vector4(part.vertices[i], 1.0f)));
    Vector3 n = i < part.normals.size() ? part.normals[i] : Vec3::up;
    into.normals.push_back(Vec3::Normalized(normalMatrix * n));
    into.uv.push_back(i < part.uv.size() ? part.uv[i] : Vector2(0.0f));
    Color c = i < part.colors.size() ? part.colors[i] : Color::White();
    into.colors.push_back({c.r * color.r, c.g * color.g, c.b * color.b, c.a * color.a});
  }
  for (std::size_t i = 0; i + 2 < part.indices.size(); i += 3) {
    into.indices.push_back(base + part.indices[i]);
    into.indices.push_back(base + part.indices[mirrored ? i + 2 : i + 1]);
    into.indices.push_back(base + part.indices[mirrored ? i + 1 : i + 2]);
  }
}
}  // namespace

std::shared_ptr<Mesh> MeshBuilder::Flat(const Mesh& src) {
  auto m = FlatOne(src);
  for (const auto& level : src.lods)
    if (level.mesh) m->lods.push_back({level.maxPixels, FlatOne(*level.mesh)});
  return m;
}

// Line meshes and parts with an index out of range are skipped silently, leaving the builder as it
// was.
MeshBuilder& MeshBuilder::Add(const Mesh& part, const Matrix4x4& matrix, const Color& color) {
  if (part.topology != Mesh::Topology::Triangles || !part.Valid()) return *this;
  Append(mesh_, part, matrix, color);
  Vector3 centre;
  float radius = 0.0f;
  part.BoundingSphere(centre, radius);
  // The longest transformed axis gives the scale: scaling by (1, 3, 2) turns a radius of 0.5 into
  // 1.5.
  const float scale =
      std::max({glm::length(Vector3(matrix[0])), glm::length(Vector3(matrix[1])), glm::length(Vector3(matrix[2]))});
  parts_.push_back({std::make_shared<const Mesh>(part), matrix, color, radius * scale});
  return *this;
}

// A part with coarser levels makes the model's levels: each of the part's
// thresholds, seen from the model's bounding sphere, starts a level in which
// every part is drawn at the coarsest detail still good at that size.
std::shared_ptr<Mesh> MeshBuilder::Build(const std::string& name) const {
  // A copy, so the builder can go on being used. MarkChanged must come before BoundingSphere,
  // which reuses its result while the version is unchanged.
  auto m = std::make_shared<Mesh>(mesh_);
  m->name = name;
  m->lods.clear();
  m->MarkChanged();
  Vector3 centre;
  float bound = 0.0f;
  m->BoundingSphere(centre, bound);
  // A part of radius 0.25 with a level up to 10 pixels, in a model of radius 1, gives a threshold
  // of 10 * 1 / 0.25 = 40 pixels.
  std::vector<float> thresholds;
  for (const auto& p : parts_)
    for (const auto& level : p.mesh->lods)
      if (p.radius > 0.0f) thresholds.push_back(level.maxPixels * bound / p.radius);
  std::sort(thresholds.begin(), thresholds.end());
  // Thresholds within 5 percent of the last kept one are dropped to avoid near-identical levels:
  // 40, 41 and 50 become 40 and 50. Detail good up to 41 pixels is also good at 40.
  std::vector<float> kept;
  for (float t : thresholds)
    if (kept.empty() || t > kept.back() * 1.05f) kept.push_back(t);
  for (float t : kept) {
    auto level = std::make_shared<Mesh>(name + " (" + std::to_string(static_cast<int>(t)) + " px)");
    for (const auto& p : parts_) {
      // Just under the threshold, so that round-off keeps the level it came from.
      const float partPixels = t * p.radius / bound * 0.9999f;
      // In the case of 40 pixels above, the part gets 9.999, just inside its 10-pixel level. A
      // part without a level for its size is merged at full detail.
      Append(*level, p.mesh->ForScreenRadius(partPixels), p.matrix, p.color);
    }
    level->MarkChanged();
    m->lods.push_back({t, std::move(level)});
  }
  return m;
}
