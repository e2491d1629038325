#include "game/scenes/CourtBuilder.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "game/scenes/SceneKit.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Cloth.h"
#include "platform/render/ClothRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Texture.h"

namespace CourtBuilder {

std::shared_ptr<Material> Lit(const Color& c) { return std::make_shared<Material>(Material::Shader::Lit, c); }

namespace {
GameObject* Child(Scene& scene, const char* name, GameObject* parent, const Vector3& localPos) {
  GameObject* go = scene.CreateGameObject(name);
  if (parent) go->transform()->SetParent(parent->transform(), false);
  go->transform()->set_localPosition(localPos);
  return go;
}

void Draw(GameObject* go, std::shared_ptr<Mesh> mesh, const Color& color) {
  auto* r = go->AddComponent<MeshRenderer>();
  r->mesh = std::move(mesh);
  r->sharedMaterial = Lit(color);
}

// Planks of a wooden floor.
std::shared_ptr<Texture> WoodTexture() {
  auto t = std::make_shared<Texture>(128, 128);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      float plank = static_cast<float>((x / 16) % 3) * 0.03f;
      float grain = 0.02f * std::sin(static_cast<float>(y) * 0.7f + static_cast<float>(x / 16) * 2.0f);
      t->SetPixel(x, y, {1.0f - plank + grain, 1.0f - plank + grain, 1.0f - plank * 0.5f, 1.0f});
    }
  return t;
}

// A colour's exact bits, for naming a kept mesh built with it.
std::string Key(const Color& c) {
  char text[64];
  std::uint32_t bits[4];
  std::memcpy(bits, &c.r, sizeof(float));
  std::memcpy(bits + 1, &c.g, sizeof(float));
  std::memcpy(bits + 2, &c.b, sizeof(float));
  std::memcpy(bits + 3, &c.a, sizeof(float));
  std::snprintf(text, sizeof text, "%08x%08x%08x%08x", bits[0], bits[1], bits[2], bits[3]);
  return text;
}

// Court lines as thin boxes laid on the floor.
void Line(MeshBuilder& b, const Vector3& center, const Vector3& size, const Color& c) {
  b.Add(*MeshBuilder::Box(size), glm::translate(Matrix4x4(1.0f), center), c);
}
}  // namespace

HoopParts BuildHoop(Scene& scene, const Vector3& rimCenter) {
  HoopParts parts;
  GameObject* root = Child(scene, "Hoop", nullptr, rimCenter);
  parts.root = root;

  // Rim: 24 short capsules round the ring, each a solid static collider. The
  // ball (0.12 m) passes a perfect centre line with 11 cm to spare.
  GameObject* rim = Child(scene, "Rim", root, {0, 0, 0});
  parts.rim = rim;
  const int segments = 24;
  const float ringRadius = kRimRadius + kRimTube;
  const float segmentLength = 2.0f * Mathf::PI * ringRadius / segments;
  for (int i = 0; i < segments; ++i) {
    float a = 2.0f * Mathf::PI * (i + 0.5f) / segments;
    GameObject* seg = Child(scene, "RimSegment", rim, {ringRadius * std::sin(a), 0, ringRadius * std::cos(a)});
    // The capsule lies along local x, tangent to the ring.
    seg->transform()->set_localRotation(Quat::AngleAxis(a * Mathf::Rad2Deg, Vec3::up));
    auto* cap = seg->AddComponent<CapsuleCollider>();
    cap->set_direction(0);
    cap->set_radius(kRimTube);
    cap->set_height(segmentLength + 2 * kRimTube);
    cap->set_material({0.5f, 0.55f});
  }
  Draw(rim, MeshBuilder::Torus(ringRadius, kRimTube, 32, 8), Color::Hex(0xE8531E));
  // Bracket from the rim to the board.
  GameObject* bracket = Child(scene, "Bracket", root, {0, -0.02f, ringRadius + 0.08f});
  Draw(bracket, MeshBuilder::Box({0.12f, 0.03f, 0.16f}), Color::Hex(0xE8531E));
  bracket->AddComponent<BoxCollider>()->set_size({0.12f, 0.03f, 0.16f});

  // Board: 1.8 x 1.05 m, its face 0.38 m behind the rim's centre.
  const float boardZ = kRimRadius + kRimTube + 0.15f;
  GameObject* board = Child(scene, "Backboard", root, {0, 0.30f, boardZ + 0.025f});
  parts.board = board;
  auto* boardCol = board->AddComponent<BoxCollider>();
  boardCol->set_size({1.8f, 1.05f, 0.05f});
  boardCol->set_material({0.4f, 0.6f});
  {
    MeshBuilder b;
    b.Add(*MeshBuilder::Box({1.8f, 1.05f, 0.05f}), Matrix4x4(1.0f), Color::Hex(0xF7F7F7));
    // The square above the rim and the frame, slightly in front of the face.
    const Color red = Color::Hex(0xE23B2E);
    float z = -0.03f;
    for (auto [c, s] : {std::pair{Vector3(0, -0.03f, z), Vector3(0.59f, 0.04f, 0.01f)},
                        std::pair{Vector3(0, 0.39f, z), Vector3(0.59f, 0.04f, 0.01f)},
                        std::pair{Vector3(-0.275f, 0.18f, z), Vector3(0.04f, 0.45f, 0.01f)},
                        std::pair{Vector3(0.275f, 0.18f, z), Vector3(0.04f, 0.45f, 0.01f)}})
      b.Add(*MeshBuilder::Box(s), glm::translate(Matrix4x4(1.0f), c - Vector3(0, 0.30f, 0)), red);
    Draw(board, b.Build("Backboard"), Color::White());
  }
  // Support: a pole behind the board.
  GameObject* pole = Child(scene, "Pole", root, {0, -rimCenter.y * 0.5f, boardZ + 1.0f});
  Draw(pole, MeshBuilder::Cylinder(0.09f, rimCenter.y + 0.6f, 16), Color::Hex(0x2E3440));
  pole->AddComponent<CapsuleCollider>()->set_radius(0.09f);
  pole->GetComponent<CapsuleCollider>()->set_height(rimCenter.y + 0.6f);
  GameObject* arm = Child(scene, "Arm", root, {0, 0.25f, boardZ + 0.55f});
  Draw(arm, MeshBuilder::Box({0.12f, 0.12f, 1.0f}), Color::Hex(0x2E3440));

  // Net: a soft-body cloth hung from the rim. It follows the balls it is given
  // and never pushes them.
  GameObject* net = Child(scene, "Net", root, {0, 0, 0});
  parts.net = net;
  auto* cloth = net->AddComponent<Cloth>();
  cloth->topRadius = kRimRadius;
  cloth->bottomRadius = 0.15f;
  cloth->length = 0.42f;
  cloth->columns = 12;
  cloth->rows = 6;
  parts.cloth = cloth;
  auto* netDraw = net->AddComponent<ClothRenderer>();
  netDraw->nodeProvider = [c = Ref<Cloth>(cloth)](std::vector<Vector3>& out) {
    if (c) out = c->nodePositions();
  };
  netDraw->nodesVersion = [c = Ref<Cloth>(cloth)]() -> std::uint64_t { return c ? c->nodesVersion() : 0; };
  netDraw->links = ClothRenderer::GridLinks(cloth->columns, cloth->rows, true);
  netDraw->color = Color::Hex(0xFFFFFF);

  // The make volume: 2 cm thick, 20 cm across, 18 cm under the rim. A ball that
  // drops through the ring crosses it once; one that rattles out never reaches
  // it, nor does a low shot from the side that passes under the rim (the net
  // does not stop balls). Measured: accuracy 0 and 0.3 from every spot 0/40,
  // 0.95 40/40, each make entered once.
  GameObject* trigger = Child(scene, "MakeTrigger", root, {0, -0.18f, 0});
  auto* tc = trigger->AddComponent<BoxCollider>();
  tc->set_isTrigger(true);
  tc->set_size({0.20f, 0.02f, 0.20f});
  parts.makeTrigger = trigger;

  parts.aimPoint = Child(scene, "AimPoint", root, {0, 0, 0});
  GameObject* look = Child(scene, "LookTarget", nullptr, {rimCenter.x, 0, rimCenter.z});
  parts.lookTarget = look;
  return parts;
}

CourtParts BuildCourt(Scene& scene, const Color& floorColor, const Color& lineColor) {
  CourtParts parts;
  GameObject* floor = Child(scene, "Floor", nullptr, {0, -0.05f, -4.0f});
  auto* fc = floor->AddComponent<BoxCollider>();
  fc->set_size({30.0f, 0.1f, 30.0f});
  fc->set_material({0.7f, 0.55f});
  {
    auto* r = floor->AddComponent<MeshRenderer>();
    r->mesh = SceneKit::KeptMesh("Court " + Key(floorColor) + " " + Key(lineColor), [&] {
      MeshBuilder b;
      b.Add(*MeshBuilder::Box({30.0f, 0.1f, 30.0f}), Matrix4x4(1.0f), floorColor);
      // Baseline, key, free-throw circle and three-point arc round the hoop at z = 0.
      const float y = 0.051f;
      const float baseZ = 4.0f + 1.6f;  // the hoop stands 1.6 m in from the baseline
      Line(b, {0, y, baseZ}, {15.0f, 0.004f, 0.05f}, lineColor);
      Line(b, {-2.45f, y, baseZ - 2.9f}, {0.05f, 0.004f, 5.8f}, lineColor);
      Line(b, {2.45f, y, baseZ - 2.9f}, {0.05f, 0.004f, 5.8f}, lineColor);
      Line(b, {0, y, baseZ - 5.8f}, {4.9f, 0.004f, 0.05f}, lineColor);
      for (int i = 0; i < 48; ++i) {
        float a = Mathf::PI * (i + 0.5f) / 48.0f - Mathf::PI * 0.5f;
        float arc = 6.75f;
        Vector3 c{arc * std::sin(a), y, 4.0f + arc * std::cos(a) * -1.0f};
        b.Add(*MeshBuilder::Box({0.05f, 0.004f, arc * Mathf::PI / 48.0f + 0.02f}),
              glm::translate(Matrix4x4(1.0f), c) * glm::mat4_cast(Quat::AngleAxis(a * Mathf::Rad2Deg, Vec3::up)),
              lineColor);
      }
      return b.Build("Court");
    });
    auto wood = Lit(Color::White());
    wood->mainTexture = SceneKit::KeptTexture("Wood", WoodTexture);
    wood->mainTextureScale = {8, 8};
    wood->SetFloat("_Glossiness", 0.45f);
    r->sharedMaterial = wood;
    // Nothing stands below the floor: it takes shadows and casts none.
    r->castShadows = false;
  }
  parts.floor = floor;

  // Catch zone: padded boards round the court that stop every ball, and the
  // ground beyond them for one that bounces over.
  GameObject* zone = Child(scene, "CatchZone", nullptr, {0, 0, -4.0f});
  for (auto [pos, size] : {std::pair{Vector3(0, 0.5f, 15), Vector3(30, 1.0f, 0.3f)},
                           std::pair{Vector3(0, 0.5f, -15), Vector3(30, 1.0f, 0.3f)},
                           std::pair{Vector3(15, 0.5f, 0), Vector3(0.3f, 1.0f, 30)},
                           std::pair{Vector3(-15, 0.5f, 0), Vector3(0.3f, 1.0f, 30)}}) {
    GameObject* wall = Child(scene, "CatchWall", zone, pos);
    wall->AddComponent<BoxCollider>()->set_size(size);
    Draw(wall, MeshBuilder::Box(size), Color::Hex(0x2F5DA8));
  }
  GameObject* ground = Child(scene, "CatchGround", zone, {0, -0.15f, 0});
  ground->AddComponent<BoxCollider>()->set_size({400.0f, 0.1f, 400.0f});
  Draw(ground, MeshBuilder::Plane(400.0f, 400.0f, 1), Color::Hex(0x6E8B5A));
  ground->GetComponent<MeshRenderer>()->castShadows = false;
  parts.catchZone = zone;
  return parts;
}

void BuildLightAndSky(Scene& scene) {
  GameObject* sun = scene.CreateGameObject("Sun");
  sun->transform()->set_rotation(Quat::Euler(50, -30, 0));
  sun->AddComponent<Light>();
}

}  // namespace CourtBuilder
