/*
 * Builds floor and prop templates as merged meshes, places copies of them in two containers, and
 * moves those containers when the level advances. GenerateCourts fills the current and next
 * containers for the level; later GenerateNextCourt checks whether a move is due and starts
 * TransitionCourts, which builds one more court, slides all three and then shifts the group
 * records along by one. busy_ keeps two moves from overlapping, while the serial number decides
 * which transition may switch the follow camera on again.
 */
#include "game/controllers/CourtManager.h"

#include "game/controllers/CameraController.h"
#include "game/controllers/GameManager.h"
#include "game/controllers/PlayerController.h"
#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tweens.h"
#include "platform/vcam/VirtualCamera.h"

namespace {
std::shared_ptr<Material> VertexColoured() {
  static auto material = std::make_shared<Material>(Material::Shader::Lit, Color::White());
  return material;
}

GameObject* Drawn(const std::string& name, std::shared_ptr<Mesh> mesh) {
  GameObject* go = GameObject::Create(name);
  auto* r = go->AddComponent<MeshRenderer>();
  r->mesh = std::move(mesh);
  r->sharedMaterial = VertexColoured();
  return go;
}

// Courts are authored with the hoop's side towards +z; the scene turns them
// by courtYaw so that they match its hoop.
float g_courtYaw = 0.0f;

Matrix4x4 At(const Vector3& p, float yawDeg = 0.0f, const Vector3& s = Vector3(1.0f)) {
  // Read from right to left: scale, then the object's own turn, then its place, and last the
  // court's turn about the origin, which swings the whole layout around the hoop.
  return glm::mat4_cast(Quat::AngleAxis(g_courtYaw, Vec3::up)) * glm::translate(Matrix4x4(1.0f), p) *
         glm::mat4_cast(Quat::AngleAxis(yawDeg, Vec3::up)) * glm::scale(Matrix4x4(1.0f), s);
}

void Line(MeshBuilder& b, const Vector3& c, const Vector3& size, const Color& color) {
  b.Add(*MeshBuilder::Box(size), At(c), color);
}
}  // namespace

// --- building -------------------------------------------------------------

GameObject* CourtManager::BuildFloorTemplate(const CourtFloorData& d) {
  // The hoop stands at the origin; the court runs towards -z where the
  // shooters stand. The surround fills the 50 units up to the next court.
  MeshBuilder b;
  // Puts the baseline at z = 1.6, behind the hoop: a length of 15 gives a centre of -5.9 and a
  // court from -13.4 to 1.6.
  const float centreZ = -d.length * 0.5f + 1.6f;
  // The layers keep apart in height so that they do not flicker: surround top at -0.06, floor top
  // at 0, pattern up to 0.003, lines from 0.004.
  b.Add(*MeshBuilder::Box({kCourtSpacing, 0.1f, kCourtSpacing}), At({0, -0.11f, centreZ}), d.surroundColor);
  b.Add(*MeshBuilder::Box({d.width, 0.1f, d.length}), At({0, -0.05f, centreZ}), d.floorColor);
  const float y = 0.002f;
  if (d.pattern == "planks") {
    for (float x = -d.width * 0.5f + 0.5f; x < d.width * 0.5f; x += 1.0f)
      Line(b, {x, y, centreZ}, {0.03f, 0.002f, d.length}, d.patternColor);
  } else if (d.pattern == "tiles") {
    for (int i = 0; i * 1.5f < d.width; ++i)
      for (int j = 0; j * 1.5f < d.length; ++j)
        if ((i + j) % 2 == 0)
          Line(b, {-d.width * 0.5f + 0.75f + i * 1.5f, y, centreZ - d.length * 0.5f + 0.75f + j * 1.5f},
               {1.5f, 0.002f, 1.5f}, d.patternColor);
  }
  const float ly = 0.006f;
  const float baseZ = 1.6f;
  Line(b, {0, ly, baseZ}, {d.width, 0.004f, 0.06f}, d.lineColor);
  Line(b, {-2.45f, ly, baseZ - 2.9f}, {0.06f, 0.004f, 5.8f}, d.lineColor);
  Line(b, {2.45f, ly, baseZ - 2.9f}, {0.06f, 0.004f, 5.8f}, d.lineColor);
  Line(b, {0, ly, baseZ - 5.8f}, {4.9f, 0.004f, 0.06f}, d.lineColor);
  for (int i = 0; i < 40; ++i) {
    float a = Mathf::PI * (i + 0.5f) / 40.0f - Mathf::PI * 0.5f;
    float r = 6.75f;
    b.Add(*MeshBuilder::Box({0.06f, 0.004f, r * Mathf::PI / 40.0f + 0.02f}),
          At({r * std::sin(a), ly, -r * std::cos(a)}, a * Mathf::Rad2Deg), d.lineColor);
  }
  GameObject* go = Drawn("Court_" + d.name, b.Build("Court_" + d.name));
  go->MarkAsTemplate();
  return go;
}

GameObject* CourtManager::BuildPropTemplate(const PropSetData& set) {
  MeshBuilder b;
  // The basic shapes are one unit in size, so scale gives a prop's dimensions directly. An unknown
  // shape name ends up as a box.
  for (const PropData& p : set.props) {
    std::shared_ptr<Mesh> shape;
    if (p.shape == "cylinder")
      shape = MeshBuilder::Cylinder(0.5f, 1.0f, 16);
    else if (p.shape == "sphere")
      shape = MeshBuilder::Sphere(0.5f, 16, 10);
    else if (p.shape == "cone")
      shape = MeshBuilder::Cylinder(0.5f, 1.0f, 6);  // a low-poly stand-in
    else
      shape = MeshBuilder::Box(Vector3(1.0f));
    b.Add(*shape, At(p.position, p.rotationY, p.scale), p.color);
  }
  GameObject* go = Drawn("Props_" + set.name, b.Build("Props_" + set.name));
  go->MarkAsTemplate();
  return go;
}

void CourtManager::EnsureTemplates() {
  if (templatesBuilt_) return;
  // Set before the definition check, so the build is tried once only: a definition supplied after
  // the first call has no effect.
  templatesBuilt_ = true;
  if (!hasDefinition) return;
  g_courtYaw = courtYaw;
  if (floorTemplates.empty())
    for (const CourtFloorData& f : _courtDefinition._courtFloors) floorTemplates.emplace_back(BuildFloorTemplate(f));
  if (propTemplates.empty())
    for (const PropSetData& p : _courtDefinition._props) propTemplates.emplace_back(BuildPropTemplate(p));
  // The turn applies only while this build runs; back at zero, a direct call to the static
  // builders gives an unturned court.
  g_courtYaw = 0.0f;
  if (floorTemplates.empty()) Log::Error("CourtManager: the court definition has no floors; courts are left bare");
  if (propTemplates.empty()) Log::Error("CourtManager: the court definition has no prop sets; courts are left bare");
}

// --- courts ---------------------------------------------------------------

void CourtManager::Awake() {
  for (GameObject* parent : {_currentCourtParent.get(), _nextCourtParent.get()})
    if (parent) parent->transform()->SetParent(transform(), true);
  if (GameObject* next = _nextCourtParent.get()) {
    Transform* t = next->transform();
    t->set_position(t->position() + t->right() * kCourtSpacing);
  }
}

int CourtManager::Level() {
  GameManager* manager = GameManager::Instance();
  return manager ? manager->CurrentLevel() : 1;
}

int CourtManager::FloorCount() const { return static_cast<int>(floorTemplates.size()); }
int CourtManager::PropCount() const { return static_cast<int>(propTemplates.size()); }

// Levels below 1 count as 1. With 5 entries level 5 gives 4 and level 6 gives 0 again.
int CourtManager::Wrap(int level, int count) {
  if (count <= 0) return -1;
  if (level < 1) level = 1;
  return (level - 1) % count;
}

void CourtManager::GenerateCourts() {
  EnsureTemplates();
  const int L = Level();
  courtLevel_ = L;
  const int c = Wrap(L, FloorCount()), p = Wrap(L, PropCount());
  Transform* current = _currentCourtParent ? _currentCourtParent->transform() : nullptr;
  Transform* next = _nextCourtParent ? _nextCourtParent->transform() : nullptr;
  _currentCourtGroup = GenerateLevel(current, c, p);
  // An index one past the end is allowed here, since GenerateLevel folds it: with 5 floors at
  // level 5, 4 + 1 becomes 0. For an empty list -1 + 1 gives 0, which the count check there
  // rejects.
  _nextCourtGroup = GenerateLevel(next, c + 1, p + 1);
}

// Adds to the container without clearing it. _currentCourt and _currentProps hold whatever was
// built last, so after GenerateCourts they refer to the next court; use the returned group to find
// the parts of a particular one.
CourtGroup CourtManager::GenerateLevel(Transform* _parent, int _courtIndex, int _propIndex) {
  EnsureTemplates();
  const int F = FloorCount(), P = PropCount();
  if (_courtIndex >= F) _courtIndex -= F;
  if (_propIndex >= P) _propIndex -= P;
  CourtGroup group;
  group.container = _parent ? _parent->gameObject() : nullptr;
  if (!_parent) {
    Log::Warning("CourtManager: no container to build a court in");
    return group;
  }
  if (F > 0 && _courtIndex >= 0 && _courtIndex < F && floorTemplates[static_cast<std::size_t>(_courtIndex)]) {
    GameObject* floor = Object::Instantiate(floorTemplates[static_cast<std::size_t>(_courtIndex)].get());
    floor->transform()->SetParent(_parent, true);
    floor->transform()->set_localPosition(Vec3::zero);
    _currentCourt = floor;
  } else {
    _currentCourt = nullptr;
  }
  if (P > 0 && _propIndex >= 0 && _propIndex < P && propTemplates[static_cast<std::size_t>(_propIndex)]) {
    GameObject* props = Object::Instantiate(propTemplates[static_cast<std::size_t>(_propIndex)].get());
    props->transform()->SetParent(_parent, true);
    props->transform()->set_localPosition(Vec3::zero);
    Transform* about = _currentCourt ? _currentCourt->transform() : _parent;
    // The half turn is about the floor's own up axis, or the container's when no floor was built.
    props->transform()->RotateAround(about->position(), about->up(), 180.0f);
    _currentProps = props;
  } else {
    _currentProps = nullptr;
  }
  group.floor = _currentCourt;
  group.props = _currentProps;
  return group;
}

// --- transition -----------------------------------------------------------

void CourtManager::GenerateNextCourt(std::function<void()> onCompleted) {
  if (busy_) {
    Log::Warning("CourtManager: a court transition is under way; the request is ignored");
    return;
  }
  // Without a level manager the level reads 1 and every request moves on.
  if (GameManager::Instance() && courtLevel_ >= Level()) {
    Log::Warning("CourtManager: the court of level " + std::to_string(Level()) + " is already in place");
    if (onCompleted) onCompleted();
    return;
  }
  StartSequence(TransitionCourts(std::move(onCompleted)));
}

// Callers should go through GenerateNextCourt, as this does not test busy_ itself. The waits add
// up to about 2.95 s before onCompleted, 3.05 s before the next request is accepted and 8.05 s
// before the camera returns.
Sequence CourtManager::TransitionCourts(std::function<void()> onCompleted) {
  ++transitionsRunning_;
  busy_ = true;
  const int serial = ++transitionSerial_;
  // The court after the new current one, far out at x = 100.
  GameObject* nextGroup = GameObject::Create("CourtGroup");
  nextGroup->transform()->SetParent(transform()->parent(), true);
  _nextGroup = nextGroup;
  const int L = Level();
  const int F = FloorCount(), P = PropCount();
  // The level has already been raised, so the container now called next holds this level's court
  // and the new one is for the level after: at level 3 with 5 floors, index 3.
  nextGrouping = GenerateLevel(nextGroup->transform(), F > 0 ? Wrap(L, F) + 1 : 0, P > 0 ? Wrap(L, P) + 1 : 0);
  nextGroup->transform()->set_position({2.0f * kCourtSpacing, 0, 0});
  VirtualCamera* follow = nullptr;
  if (CameraController* rig = CameraController::Instance()) follow = rig->CMFollowPlayer.get();
  Ref<VirtualCamera> followRef(follow);
  if (follow) follow->set_enabled(false);
  Transform* hoop = _hoop ? _hoop->transform() : nullptr;
  // Must be read before the hoop is lowered. busy_ stays set until the hoop is back, otherwise a
  // second transition would record a part-way height here and return the hoop to it.
  startPoint = hoop ? hoop->position().y : 0.0f;
  if (GameObject* props = _currentCourtGroup.props.get()) {
    Tweens::ScaleY(props->transform(), 0.0f, 1.0f);
    Tweens::MoveY(props->transform(), -0.1f, 0.25f);
  }
  if (hoop) Tweens::MoveY(hoop, -1.0f, 1.0f);
  co_await Wait(1.0f);

  // Everything slides towards -x.
  if (PlayerController* pc = PlayerController::Peek())
    if (Transform* rack = pc->balls.get()) Tweens::MoveX(rack, -kCourtSpacing, 1.0f);
  if (GameObject* c = _currentCourtGroup.container.get()) Tweens::MoveX(c->transform(), -kCourtSpacing * 0.5f, 0.5f);
  if (GameObject* g = _nextGroup.get()) Tweens::MoveX(g->transform(), kCourtSpacing, 1.0f);
  if (GameObject* n = _nextCourtGroup.container.get()) Tweens::MoveX(n->transform(), 0.0f, 1.0f);
  co_await Wait(1.0f);

  // The old court's floor and props go.
  if (GameObject* f = _currentCourtGroup.floor.get()) Object::Destroy(f);
  if (GameObject* p = _currentCourtGroup.props.get()) Object::Destroy(p);
  co_await Wait(0.5f);
  co_await NextFrame();

  // The roles move on, and the hoop rises back.
  GameObject* oldContainer = _currentCourtGroup.container.get();
  // The container refs and the group records describe the same courts and must shift together; the
  // next transition moves and destroys by group.
  _currentCourtParent = _nextCourtParent;
  _currentCourtGroup = _nextCourtGroup;
  _nextCourtParent = _nextGroup;
  _nextCourtGroup = nextGrouping;
  // Counts courts moved rather than copying Level(): if the level rose by two, the count is still
  // behind and another request is accepted.
  courtLevel_ += 1;
  if (oldContainer) Object::Destroy(oldContainer);
  hoop = _hoop ? _hoop->transform() : nullptr;
  if (hoop) Tweens::MoveY(hoop, startPoint, 0.5f);
  co_await Wait(0.45f);

  // The hoop pops, and the level goes on.
  if (hoop) {
    Tweens::Scale(hoop, Vector3(1.3f), 0.2f);
    Tweens::Scale(hoop, Vector3(1.0f), 0.2f);
  }
  // Runs while busy_ is still set, so a call to GenerateNextCourt from inside the callback is
  // ignored.
  if (onCompleted) onCompleted();
  co_await Wait(0.1f);
  busy_ = false;  // the hoop stands at its height again
  co_await Wait(5.0f);

  // The follow camera comes back, unless a newer transition runs.
  if (serial == transitionSerial_)
    if (VirtualCamera* cam = followRef.get()) cam->set_enabled(true);
  --transitionsRunning_;
}
