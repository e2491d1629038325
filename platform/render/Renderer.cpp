/*
 * Turns the scene into a FrameData on the CPU and hands it to the GL backend. RenderFrame calls
 * BuildFrame, which gathers the renderers once, makes a culled and sorted CameraFrame per enabled
 * camera, then adds light, shadow casters and overlay; Submit draws the result and copies the
 * counters. Backend, frame and switches share one State. Draw items point at the scene's own
 * meshes and materials, so a built frame must be submitted before those change or go away. Init
 * has to succeed before Submit does anything.
 */
#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <stb_image_write.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/core/EngineState.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/ClothRenderer.h"
#include "platform/render/Debug.h"
#include "platform/render/GLBackend.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"

float Renderer::shadowDistance = 24.0f;

namespace {
[[maybe_unused]] const bool kRestored = EngineState::AddRestore([] {
  Renderer::shadowDistance = 24.0f;
  Renderer::set_grouping(true);
});

// `drawing` gates the render hook alone; a direct call of RenderFrame ignores it. `stats` is
// filled in two halves: BuildFrame writes culled and uiQuads, Submit writes drawCalls and
// triangles.
struct State {
  GLBackend backend;
  FrameData frame;
  bool ready = false;
  bool drawing = true;
  bool hooks = false;
  bool grouping = true;
  Renderer::Stats stats;
};
// Built on the first call, so it can be used during another file's static initialisation, whatever
// the order.
State& S() {
  static State s;
  return s;
}
Renderer::OverlaySource& Overlay() {
  static Renderer::OverlaySource source;
  return source;
}

// Used for renderers without a material. They share one instance, and so one material id, which
// lets SortKey put them side by side.
const Material& DefaultMaterial() {
  static Material m(Material::Shader::Lit, Color::Hex(0xFF00FF));
  return m;
}

// Shader in bits 60 to 63, the low 28 bits of the material id in 32 to 59, the mesh id below:
// shader 1, material 2, mesh 3 give 0x1000000200000003. Sorting by it groups draws that share
// state.
std::uint64_t SortKey(const Material& m, const Mesh& mesh) {
  return (static_cast<std::uint64_t>(m.shader) << 60) | (static_cast<std::uint64_t>(m.id() & 0xFFFFFFF) << 32) |
         mesh.id();
}

// Frustum planes of a view-projection matrix (inward normals).
struct Frustum {
  Vector4 planes[6];
  explicit Frustum(const Matrix4x4& m) {
    // glm stores columns, so after the transpose t[i] is row i of the matrix. Row 3 plus or minus
    // another row gives a pair of clip planes; the near one, row 3 plus row 2, assumes a clip
    // depth from -w to w.
    Matrix4x4 t = glm::transpose(m);
    planes[0] = t[3] + t[0];
    planes[1] = t[3] - t[0];
    planes[2] = t[3] + t[1];
    planes[3] = t[3] - t[1];
    planes[4] = t[3] + t[2];
    planes[5] = t[3] - t[2];
    // With unit normals, the sum in Sphere is a distance in world units that can be compared with
    // a radius.
    for (auto& p : planes) p /= std::max(1e-8f, glm::length(Vector3(p)));
  }
  // Errs towards keeping: a sphere just outside a corner of the frustum may pass all six tests. A
  // centre 3 units behind a plane is rejected at radius 2 and kept at radius 4.
  bool Sphere(const Vector3& c, float r) const {
    for (auto& p : planes)
      if (glm::dot(Vector3(p), c) + p.w < -r) return false;
    return true;
  }
};

// Ground-sized opaque surfaces (a floor, the land round it) are drawn after
// the rest, smallest first: what stands on them is drawn before them, so the
// pixels it covers fail the depth test instead of being shaded twice. The
// rest keep their order by program, material and mesh.
constexpr float kGroundRadius = 8.0f;
std::uint64_t OpaqueOrder(std::uint64_t key, float worldRadius) {
  // Written as a negated comparison so that a NaN radius also keeps its plain key.
  if (!(worldRadius >= kGroundRadius)) return key;
  std::uint32_t bits = 0;
  std::memcpy(&bits, &worldRadius, sizeof(bits));  // positive floats order as their bits
  // The sign bit is 0, so the radius fills bits 31 to 61 and outranks the low mesh id bits that
  // break ties. Radius 8 has the bits 0x41000000 and radius 16 has 0x41800000, so the larger
  // surface is drawn later.
  return DrawItem::kGroundSized | (static_cast<std::uint64_t>(bits) << 31) | (key & 0x7FFFFFFFull);
}

// The length of each column is the scale along that axis. Taking the largest keeps a bounding
// sphere big enough under uneven scaling: scales of 1, 3 and 2 give 3.
float MaxScale(const Matrix4x4& model) {
  return std::max({glm::length(Vector3(model[0])), glm::length(Vector3(model[1])), glm::length(Vector3(model[2]))});
}

void Quad(std::vector<ImmediateVertex>& out, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
          std::uint32_t color) {
  const std::size_t n = out.size();
  out.resize(n + 4);
  // Taken after the resize, which may move the storage. The corners must go round the outline in
  // order, not across it.
  ImmediateVertex* v = out.data() + n;
  v[0] = {a, {0, 0}, color};
  v[1] = {b, {1, 0}, color};
  v[2] = {c, {1, 1}, color};
  v[3] = {d, {0, 1}, color};
}

// A strand from a to b facing the eye, written at `out`; returns the end of
// what it wrote (nothing when the strand points at the eye).
ImmediateVertex* Ribbon(ImmediateVertex* out, const Vector3& a, const Vector3& b, float width, const Vector3& eye,
                        std::uint32_t color) {
  Vector3 dir = b - a;
  // Perpendicular to both the strand and the line to the eye, so the ribbon shows its full width.
  // It is zero when the ends coincide or the eye lies on the strand's line, and the check below
  // then avoids a division by zero.
  Vector3 side = glm::cross(dir, eye - a);
  float len = glm::length(side);
  if (len < 1e-8f) return out;
  side *= width * 0.5f / len;
  out[0] = {a - side, {0, 0}, color};
  out[1] = {a + side, {1, 0}, color};
  out[2] = {b + side, {1, 1}, color};
  out[3] = {b - side, {0, 1}, color};
  return out + 4;
}

// Room for `count` more strands at the end of `list`, and where they go; `Done`
// trims what was not used.
struct Ribbons {
  // `at` points into `list`, so nothing else may grow the list between the constructor and Done.
  std::vector<ImmediateVertex>& list;
  std::size_t start;
  ImmediateVertex* at;
  Ribbons(std::vector<ImmediateVertex>& l, std::size_t count) : list(l), start(l.size()) {
    list.resize(start + count * 4);
    at = list.data() + start;
  }
  void Done() { list.resize(static_cast<std::size_t>(at - list.data())); }
};

void AddParticles(CameraFrame& cf, const ParticleSystem& ps, const Vector3& camRight, const Vector3& camUp) {
  for (const auto& p : ps.particles()) {
    // Runs from 0 at birth to 1 at the end of life. With a start size of 0.1 and an endSizeFactor
    // of 0.3, the size at t = 0.5 is 0.1 * 0.65 = 0.065.
    float t = p.age / p.lifetime;
    float size = p.size * Mathf::LerpUnclamped(1.0f, ps.endSizeFactor, t);
    Color c = p.color;
    if (ps.look == ParticleSystem::Look::Confetti) {
      Quaternion q = Quat::AngleAxis(p.angle, p.axis);
      // Paper turns about its own axis instead of facing the camera, and is 0.6 times as high as
      // it is wide. It goes to the solid list and takes no fade.
      Vector3 r = q * Vec3::right * (size * 0.5f), u = q * Vec3::up * (size * 0.3f);
      Quad(cf.solid, p.position - r - u, p.position - r + u, p.position + r + u, p.position + r - u,
           UIDrawList::Pack(c));
    } else {
      // The square keeps a particle visible for longer: at half its life it still has 75 % of its
      // alpha.
      if (ps.fadeOut) c.a *= 1.0f - t * t;
      // Spinning about the camera's viewing axis keeps the disc facing the camera.
      Quaternion q = Quat::AngleAxis(p.angle, glm::cross(camRight, camUp));
      Vector3 r = q * camRight * (size * 0.5f), u = q * camUp * (size * 0.5f);
      Quad(cf.soft, p.position - r - u, p.position - r + u, p.position + r + u, p.position + r - u,
           UIDrawList::Pack(c));
    }
  }
}

// A renderer to draw this frame, with its world matrix.
struct Drawn {
  MeshRenderer* renderer;
  Matrix4x4 model;
};

// `culled` adds up over the cameras, so a renderer outside two views counts twice.
void BuildCamera(FrameData& f, Camera& cam, const std::vector<Drawn>& renderers, int& culled) {
  CameraFrame& cf = f.AddCamera();
  cf.view = cam.worldToCameraMatrix();
  cf.projection = cam.projectionMatrix();
  cf.viewProjection = cf.projection * cf.view;
  Matrix4x4 rotOnly = cf.view;
  // Without the camera's translation, the inverse yields pure view directions, and the sky does
  // not shift as the camera moves.
  rotOnly[3] = Vector4(0, 0, 0, 1);
  cf.skyInverse = glm::inverse(cf.projection * rotOnly);
  cf.position = cam.transform()->position();
  cf.clear = cam.clearFlags;
  cf.background = cam.backgroundColor;
  Frustum frustum(cf.viewProjection);
  Vector3 fwd = cam.transform()->forward();
  // Pixels per world unit at unit distance, for the level of detail.
  const float pixelsAtOne =
      static_cast<float>(f.height) * 0.5f / std::max(1e-4f, std::tan(glm::radians(cam.fieldOfView) * 0.5f));
  for (const Drawn& drawn : renderers) {
    MeshRenderer* r = drawn.renderer;
    const Material& m = r->sharedMaterial ? *r->sharedMaterial : DefaultMaterial();
    const Matrix4x4& model = drawn.model;
    Vector3 c;
    float radius;
    r->mesh->BoundingSphere(c, radius);
    Vector3 wc = Vector3(model * Vector4(c, 1.0f));
    const float scale = MaxScale(model);
    if (!frustum.Sphere(wc, radius * scale)) {
      ++culled;
      continue;
    }
    const float distance = glm::length(wc - cf.position);
    const float worldRadius = radius * scale;
    // A camera inside the bounding sphere gets the full mesh, which also keeps the division away
    // from zero. At a height of 1080 and a 60 degree field of view pixelsAtOne is about 935, so a
    // radius of 1 at distance 10 asks for the detail of a 93.5 pixel radius.
    const Mesh& shown =
        distance > worldRadius ? r->mesh->ForScreenRadius(worldRadius * pixelsAtOne / distance) : *r->mesh;
    // The sort distance is depth along the camera's forward axis, not the straight-line distance
    // used for detail.
    DrawItem item{&shown, &m, model, glm::dot(wc - cf.position, fwd), SortKey(m, shown), r->settled()};
    if (m.transparent || m.shader == Material::Shader::Particle) {
      cf.transparent.push_back(item);
    } else {
      item.key = OpaqueOrder(item.key, worldRadius);
      cf.opaque.push_back(item);
    }
  }
  // Opaque draws are ordered by key because the depth test settles what is visible. Blended draws
  // go far to near, and the stable sort keeps equal depths in gathering order, so their blending
  // does not depend on the sort.
  std::sort(cf.opaque.begin(), cf.opaque.end(), [](const DrawItem& a, const DrawItem& b) { return a.key < b.key; });
  std::stable_sort(cf.transparent.begin(), cf.transparent.end(),
                   [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });

  Vector3 camRight = cam.transform()->right(), camUp = cam.transform()->up();
  for (ParticleSystem* ps : FindObjectsOfType<ParticleSystem>())
    if (ps->enabled()) AddParticles(cf, *ps, camRight, camUp);
  for (LineRenderer* lr : FindObjectsOfType<LineRenderer>()) {
    if (!lr->enabled() || lr->positions.size() < 2) continue;
    Matrix4x4 model = lr->useWorldSpace ? Matrix4x4(1.0f) : lr->transform()->localToWorldMatrix();
    std::uint32_t col = UIDrawList::Pack(lr->color);
    std::size_t n = lr->positions.size();
    // Three points make 2 strands, or 3 when looped, the modulo below joining point 2 back to
    // point 0. The size check above keeps n - 1 at 1 or more.
    const std::size_t strands = n - 1 + (lr->loop ? 1 : 0);
    Ribbons out(cf.solid, strands);
    for (std::size_t i = 0; i < strands; ++i) {
      Vector3 a = Vector3(model * Vector4(lr->positions[i], 1.0f));
      Vector3 b = Vector3(model * Vector4(lr->positions[(i + 1) % n], 1.0f));
      out.at = Ribbon(out.at, a, b, lr->width, cf.position, col);
    }
    out.Done();
  }
  {
    const auto& lines = Debug::lines();
    Ribbons out(cf.solid, lines.size());
    for (const auto& l : lines)
      out.at = Ribbon(out.at, l.start, l.end, l.width, cf.position, UIDrawList::Pack(l.color));
    out.Done();
  }
  for (ClothRenderer* cloth : FindObjectsOfType<ClothRenderer>()) {
    if (!cloth->enabled()) continue;
    const auto& nodes = cloth->nodes();
    std::uint32_t col = UIDrawList::Pack(cloth->color);
    // A net at rest seen from where it was: the strands made last time.
    ClothRenderer::Strands& kept = cloth->keptStrands();
    // Strands face the eye, so they depend on the camera's position too. One copy is kept per
    // cloth, so cameras at different places replace each other's strands.
    if (kept.MadeFrom(nodes, cloth->links, cf.position, col, cloth->strandWidth)) {
      cf.solid.insert(cf.solid.end(), kept.vertices.begin(), kept.vertices.end());
      continue;
    }
    int count = static_cast<int>(nodes.size());
    // An index rather than a pointer, since making room may move the vertices. It marks where this
    // cloth's strands begin, for the copy below.
    const std::size_t first = cf.solid.size();
    Ribbons out(cf.solid, cloth->links.size());
    // Links that name a node outside the list are skipped, and Done trims the room reserved for
    // them.
    for (auto [a, b] : cloth->links)
      if (a >= 0 && b >= 0 && a < count && b < count)
        out.at = Ribbon(out.at, nodes[static_cast<std::size_t>(a)], nodes[static_cast<std::size_t>(b)],
                        cloth->strandWidth, cf.position, col);
    out.Done();
    kept.vertices.assign(cf.solid.begin() + static_cast<std::ptrdiff_t>(first), cf.solid.end());
    // These are the inputs the strands were made from, for MadeFrom to compare next time. Anything
    // new that shapes a strand must be stored here and compared there, or stale strands will be
    // reused.
    kept.nodes = nodes;
    kept.links = cloth->links;
    kept.eye = cf.position;
    kept.color = col;
    kept.width = cloth->strandWidth;
    kept.made = true;
  }
}

Matrix4x4 LightMatrix(const Vector3& toLight, const Vector3& centre, float radius, int mapSize) {
  Vector3 dir = -toLight;
  // lookAt needs an up vector that is not parallel to the view direction, so a nearly vertical
  // light uses the forward axis instead.
  Vector3 up = std::fabs(dir.y) > 0.95f ? Vec3::forward : Vec3::up;
  // The eye sits two radii back from the centre and the far plane lies at four, so the depth range
  // reaches about equally far in front of and behind the centre.
  Matrix4x4 view = glm::lookAtLH(centre - dir * (radius * 2.0f), centre, up);
  // Move the centre in whole texels so that shadows do not crawl as the camera moves.
  Vector4 c = view * Vector4(centre, 1.0f);
  float texel = 2.0f * radius / static_cast<float>(mapSize);
  Vector2 snapped{std::floor(c.x / texel) * texel, std::floor(c.y / texel) * texel};
  Matrix4x4 proj = glm::orthoLH_NO(snapped.x - radius, snapped.x + radius, snapped.y - radius, snapped.y + radius,
                                   0.05f, radius * 4.0f);
  return proj * view;
}
}  // namespace

void Renderer::set_renderScale(float scale) { S().backend.set_renderScale(scale); }
float Renderer::renderScale() { return S().backend.renderScale(); }
// Only stored here; the backend receives it at the next Submit.
void Renderer::set_grouping(bool on) { S().grouping = on; }
// False until Init has succeeded, even on a software driver.
bool Renderer::softwareRenderer() { return S().ready && S().backend.isSoftware(); }

// Calling it again once ready does nothing. A failed attempt leaves `ready` false, so a later call
// tries again.
bool Renderer::Init(void* (*getProc)(const char*)) {
  auto& s = S();
  if (s.ready) return true;
  s.ready = s.backend.Init(getProc);
  return s.ready;
}

void Renderer::Shutdown() {
  auto& s = S();
  if (!s.ready) return;
  s.backend.Shutdown();
  s.ready = false;
}

bool Renderer::ready() { return S().ready; }
void Renderer::set_drawing(bool on) { S().drawing = on; }
bool Renderer::drawing() { return S().drawing; }
const Renderer::Stats& Renderer::stats() { return S().stats; }

void Renderer::SetOverlaySource(OverlaySource source) { Overlay() = std::move(source); }

void Renderer::InstallHooks() {
  auto& s = S();
  // A second set of hooks would draw each frame twice.
  if (s.hooks) return;
  s.hooks = true;
  // Readiness is checked each frame, so the hooks may be installed before Init.
  Engine::AddHook(Engine::Stage::Render, [] {
    if (S().ready && S().drawing) RenderFrame();
  });
  Engine::AddHook(Engine::Stage::EndOfFrame, [] { Debug::EndFrame(Time::time()); });
  Engine::AddHook(Engine::Stage::SceneUnload, [] {
    Debug::Clear();
    RenderSettings::Reset();
  });
}

// Makes no call on the backend, so it works without a GL context. The static lists are shared by
// all calls, so two calls must not overlap.
void Renderer::BuildFrame(FrameData& f) {
  f.Clear();
  f.width = Screen::width();
  f.height = Screen::height();
  auto& st = S().stats;
  st.culled = 0;

  // Kept from frame to frame for their storage.
  static std::vector<Drawn> renderers;
  static std::vector<Camera*> cams;
  renderers.clear();
  cams.clear();
  // Renderers without a mesh or vertices are dropped here, which lets the camera and shadow loops
  // use `mesh` unchecked. The world matrix is worked out once and shared by those loops.
  for (MeshRenderer* r : FindObjectsOfType<MeshRenderer>())
    if (r->enabled() && r->mesh && !r->mesh->vertices.empty()) {
      const Drawn& drawn = renderers.emplace_back(Drawn{r, r->transform()->localToWorldMatrix()});
      r->NoteDrawn(drawn.model);
    }
  // Must come before the cameras, which read the nodes; done here it happens once a frame, not
  // once a camera.
  for (ClothRenderer* c : FindObjectsOfType<ClothRenderer>())
    if (c->enabled()) c->RefreshNodes();

  for (Camera* c : FindObjectsOfType<Camera>())
    if (c->enabled()) cams.push_back(c);
  // Lower depths draw first, and equal depths keep the order in which they were found.
  std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  for (Camera* c : cams) BuildCamera(f, *c, renderers, st.culled);

  f.sky = RenderSettings::skybox().get();
  float amb = RenderSettings::ambientIntensity;
  auto scaled = [amb](Color c) { return Color{c.r * amb, c.g * amb, c.b * amb, 1.0f}; };
  f.ambientSky = scaled(RenderSettings::ambientSkyColor);
  f.ambientGround = scaled(RenderSettings::ambientGroundColor);
  f.fogColor = RenderSettings::fogColor;
  f.fogDensity = RenderSettings::fogDensity;
  if (Light* sun = Light::Sun()) {
    f.hasLight = true;
    f.toLight = -Vec3::Normalized(sun->direction());
    f.lightColor = {sun->color.r * sun->intensity, sun->color.g * sun->intensity, sun->color.b * sun->intensity, 1.0f};
    f.shadowStrength = Mathf::Clamp01(sun->shadowStrength);
    if (!cams.empty() && f.shadowStrength > 0.0f) {
      // There is a single shadow map, placed for the main camera, or for the one of lowest depth
      // when there is no main camera. The other cameras share it.
      Camera* main = cams.front();
      if (Camera* m = Camera::main()) main = m;
      float radius = shadowDistance * 0.5f;
      // Half the shadow distance ahead, with a box of that same half-size: at 24 the centre is 12
      // units in front of the camera and the box reaches from the camera to 24.
      Vector3 centre = main->transform()->position() + main->transform()->forward() * radius;
      f.lightViewProjection = LightMatrix(f.toLight, centre, radius, GLBackend::kShadowMapSize);
      // Casters outside the light's box cast nothing on the map; the rest are
      // drawn at the detail their size in shadow-map texels needs.
      Frustum lightBox(f.lightViewProjection);
      // The light's projection is orthographic, so size on the map does not depend on distance,
      // and no division is needed as it is for the cameras.
      const float texelsPerUnit = static_cast<float>(GLBackend::kShadowMapSize) / (2.0f * radius);
      for (const Drawn& drawn : renderers) {
        MeshRenderer* r = drawn.renderer;
        const Material& m = r->sharedMaterial ? *r->sharedMaterial : DefaultMaterial();
        if (!r->castShadows || m.transparent || m.shader != Material::Shader::Lit) continue;
        const Matrix4x4& model = drawn.model;
        Vector3 c;
        float bound;
        r->mesh->BoundingSphere(c, bound);
        const float worldRadius = bound * MaxScale(model);
        // Tested against the light's box and not the camera's view, so an object behind the camera
        // can still cast a shadow into sight.
        if (!lightBox.Sphere(Vector3(model * Vector4(c, 1.0f)), worldRadius)) continue;
        const Mesh& shown = r->mesh->ForScreenRadius(worldRadius * texelsPerUnit);
        f.shadowCasters.push_back({&shown, &m, model, 0.0f, SortKey(m, shown), r->settled()});
      }
    }
  }

  // Calling an empty std::function throws, so a program without an overlay must skip it.
  if (Overlay()) Overlay()(f.ui);
  st.uiQuads = f.ui.quadCount();
}

void Renderer::Submit(const FrameData& frame) {
  auto& s = S();
  if (!s.ready) return;
  s.backend.set_grouping(s.grouping);
  GLBackend::Counters c = s.backend.Draw(frame);
  s.stats.drawCalls = c.drawCalls;
  s.stats.triangles = c.triangles;
}

void Renderer::RenderFrame() {
  auto& s = S();
  if (!s.ready) return;
  BuildFrame(s.frame);
  Submit(s.frame);
}

// Returns false before Init and then leaves all three outputs untouched.
bool Renderer::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
  auto& s = S();
  if (!s.ready) return false;
  return s.backend.ReadPixels(rgba, width, height);
}

bool Renderer::SaveScreenshot(const std::string& path) {
  std::vector<std::uint8_t> px;
  int w = 0, h = 0;
  if (!ReadPixels(px, w, h)) {
    Log::Error("Screenshot failed: nothing has been drawn");
    return false;
  }
  // Four bytes per pixel and w * 4 per row: the rows must be tightly packed, with the top one
  // first.
  if (!stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4)) {
    Log::Error("Screenshot could not be written: " + path);
    return false;
  }
  Log::Info("Screenshot written: " + path);
  return true;
}
