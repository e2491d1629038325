/*
 * Builds the parts that scenes are put together from: cameras, UI widgets, the ball and its rack,
 * and characters. Most objects start in Node, which creates, parents and places them; Solid adds a
 * mesh, and the widgets stack up from Widget to Panel to MakeButton or MakeSlider. Callers get raw
 * pointers back and do any further wiring through them. The state kept between calls is three
 * function-local caches of meshes and textures, which are filled without a lock, so these builders
 * belong on one thread.
 */
#include "game/scenes/SceneKit.h"

#include <map>
#include <tuple>

#include "game/content/ShooterAnimator.h"
#include "game/content/SynthClips.h"
#include "game/controllers/CameraController.h"
#include "game/gameplay/BallPool.h"
#include "game/gameplay/BasketBall.h"
#include "game/ui/PowerMeterLook.h"
#include "game/ui/SliderUpdater.h"
#include "game/ui/UISounds.h"
#include "platform/anim/Animator.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Texture.h"
#include "platform/services/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/vcam/CameraBrain.h"
#include "platform/vcam/DollyPath.h"
#include "platform/vcam/VirtualCamera.h"

namespace SceneKit {

// The kept meshes and textures are never destroyed: they may outlive the
// renderer's own state at exit.
std::shared_ptr<Mesh> KeptMesh(const std::string& key, const std::function<std::shared_ptr<Mesh>()>& build) {
  static auto* kept = new std::map<std::string, std::shared_ptr<Mesh>>;
  // Indexing inserts an empty entry for a new key, so one lookup serves both the test and the
  // store. If `build` returns null the entry stays empty and the next call tries again. For a key
  // already filled `build` is not run at all, so two different shapes under one key would both
  // come out as the first.
  auto& slot = (*kept)[key];
  if (!slot) slot = build();
  return slot;
}

// Works as KeptMesh does but with a map of its own, so a mesh and a texture may use the same key.
std::shared_ptr<Texture> KeptTexture(const std::string& key, const std::function<std::shared_ptr<Texture>()>& build) {
  static auto* kept = new std::map<std::string, std::shared_ptr<Texture>>;
  auto& slot = (*kept)[key];
  if (!slot) slot = build();
  return slot;
}

// Makes a new material on each call, unlike the kept meshes, so changing one object's material
// leaves the others alone.
std::shared_ptr<Material> Lit(const Color& c, float gloss) {
  auto m = std::make_shared<Material>(Material::Shader::Lit, c);
  m->SetFloat("_Glossiness", gloss);
  return m;
}

GameObject* Node(Scene& scene, const std::string& name, Transform* parent, const Vector3& localPos) {
  GameObject* go = scene.CreateGameObject(name);
  // The parent is set before the position, so that `localPos` counts from the parent. With a null
  // parent the object stays at the root and `localPos` is its world position.
  if (parent) go->transform()->SetParent(parent, false);
  go->transform()->set_localPosition(localPos);
  return go;
}

GameObject* Solid(Scene& scene, const std::string& name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> m,
                  const Vector3& localPos, Transform* parent) {
  GameObject* go = Node(scene, name, parent, localPos);
  auto* r = go->AddComponent<MeshRenderer>();
  r->mesh = std::move(mesh);
  r->sharedMaterial = std::move(m);
  return go;
}

CameraBrain* MainCamera(Scene& scene) {
  GameObject* main = scene.CreateGameObject("Main Camera");
  main->set_tag("MainCamera");
  auto* camera = main->AddComponent<Camera>();
  camera->fieldOfView = 60.0f;
  camera->nearClipPlane = 0.1f;
  camera->farClipPlane = 400.0f;
  auto* brain = main->AddComponent<CameraBrain>();
  brain->defaultBlend = {CameraBlendDefinition::Style::EaseInOut, 1.0f};
  return brain;
}

CameraController* BuildCameraRig(Scene& scene, Transform* lookTarget, const Vector3& playerStart,
                                 const Vector3& playerLook) {
  CameraBrain* brain = MainCamera(scene);
  // The two strings are the names given to the camera objects below, so a rename has to be made in
  // both places. Only the way from ball to player is listed; the way out to the ball is left to
  // the default blend of 1 s.
  brain->customBlends.push_back({"CMFollowBall", "CMFollowPlayer", {CameraBlendDefinition::Style::EaseInOut, 0.6f}});

  GameObject* rigObject = scene.CreateGameObject("CameraRig");
  auto* rig = rigObject->AddComponent<CameraController>();
  rig->lookTarget = lookTarget;

  GameObject* follow = Node(scene, "CMFollowPlayer", rigObject->transform());
  follow->transform()->set_position(playerStart);
  // Turned only after it has been placed, because the direction to `playerLook` depends on where
  // the camera stands.
  follow->transform()->LookAt(playerLook);
  auto* followCam = follow->AddComponent<VirtualCamera>();
  followCam->Priority = 10;
  followCam->fieldOfView = 60.0f;
  rig->CMFollowPlayer = followCam;

  GameObject* ballCamObject = Node(scene, "CMFollowBall", rigObject->transform());
  auto* ballCam = ballCamObject->AddComponent<VirtualCamera>();
  ballCam->Priority = 10;
  ballCam->body = VirtualCamera::Body::TrackedDolly;
  ballCam->autoDolly = true;
  ballCam->lookAtFollow = true;
  ballCam->damping = 0.15f;
  ballCam->fieldOfView = 55.0f;
  // Both virtual cameras have priority 10, so priority does not choose between them. The ball
  // camera starts inactive, which leaves the player camera as the one in use until other code
  // switches this object on.
  ballCamObject->SetActive(false);
  rig->CMFollowBall = ballCam;
  return rig;
}

ParticleSystem* MakeBurst(Scene& scene, Transform* hoopRoot) {
  GameObject* burst = Node(scene, "MakeBurst", hoopRoot, {0, -0.3f, 0});
  auto* ps = burst->AddComponent<ParticleSystem>();
  ps->bursts = {{0.0f, 60}};
  ps->look = ParticleSystem::Look::Confetti;
  ps->startSpeed = {2.0f, 4.5f};
  ps->coneAngle = 55.0f;
  ps->startColors = {Color::Hex(0xFFD54A), Color::Hex(0xFF6B3D), Color::Hex(0x3DD6FF), Color::Hex(0x9CFF6B)};
  return ps;
}

GameObject* MakeCanvas(Scene& scene, const std::string& name, int sortingOrder) {
  GameObject* go = scene.CreateGameObject(name);
  auto* c = go->AddComponent<::Canvas>();
  c->sortingOrder = sortingOrder;
  go->AddComponent<RectTransform>()->Stretch();
  return go;
}

RectTransform* Widget(Scene& scene, const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos,
                      Vector2 size) {
  GameObject* go = Node(scene, name, parent);
  auto* rt = go->AddComponent<RectTransform>();
  // Equal anchors pin the widget to one point of the parent, so `size` is its full size, and with
  // the central pivot `pos` places its middle. For example, anchor {0.5, 0}, pos {0, 200} and size
  // {760, 70} cover heights 165 to 235 above the parent's bottom edge.
  rt->anchorMin = rt->anchorMax = anchor;
  rt->pivot = {0.5f, 0.5f};
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  return rt;
}

RectTransform* Stretch(Scene& scene, const std::string& name, Transform* parent) {
  GameObject* go = Node(scene, name, parent);
  auto* rt = go->AddComponent<RectTransform>();
  rt->Stretch();
  return rt;
}

Image* Panel(Scene& scene, const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
             const Color& color, float cornerRadius) {
  RectTransform* rt = Widget(scene, name, parent, anchor, pos, size);
  auto* img = rt->gameObject()->AddComponent<Image>();
  img->color = color;
  img->cornerRadius = cornerRadius;
  return img;
}

std::string Phrase(const std::string& name, std::initializer_list<std::string> args) {
  return Localization::Phrase(name, args);
}

Text* Label(Scene& scene, const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
            const std::string& text, float fontSize, TextAnchor alignment, const Color& color, bool bold) {
  RectTransform* rt = Widget(scene, name, parent, anchor, pos, size);
  auto* t = rt->gameObject()->AddComponent<Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->alignment = alignment;
  t->color = color;
  t->fontStyle = bold ? FontStyle::Bold : FontStyle::Normal;
  t->outline = true;
  return t;
}

Button* MakeButton(Scene& scene, const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                   const std::string& caption, const Color& color, std::function<void()> onClick) {
  // A corner radius of half the height rounds the ends fully. At a height of 100 the radius is 50
  // and the caption below gets a font size of 42.
  Image* img = Panel(scene, name, parent, anchor, pos, size, color, size.y * 0.5f);
  auto* b = img->gameObject()->AddComponent<Button>();
  // An empty `onClick` is not subscribed, so a caller may pass none and subscribe later through
  // the returned button.
  if (onClick) b->onClick.Subscribe(std::move(onClick));
  Label(scene, "Caption", img->transform(), {0.5f, 0.5f}, {0, 0}, size, caption, size.y * 0.42f,
        TextAnchor::MiddleCenter, Color::White(), true);
  return b;
}

Slider* MakeSlider(Scene& scene, const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                   const Color& back, const Color& fill) {
  Image* bg = Panel(scene, name, parent, anchor, pos, size, back, size.y * 0.5f);
  auto* slider = bg->gameObject()->AddComponent<Slider>();
  slider->interactable = false;  // the game drives it
  RectTransform* area = Stretch(scene, "Fill Area", bg->transform());
  Image* f = Panel(scene, "Fill", area->transform(), {0, 0.5f}, {0, 0}, {0, size.y}, fill, size.y * 0.5f);
  RectTransform* fr = f->gameObject()->GetComponent<RectTransform>();
  // Replaces the anchors and size that Panel has just set. With both anchors at x = 0 and no extra
  // size, the fill spans the area's height but has no width, which agrees with the starting value
  // of 0.
  fr->anchorMin = {0, 0};
  fr->anchorMax = {0, 1};
  fr->sizeDelta = {0, 0};
  slider->fillRect = fr;
  slider->set_value(0.0f);
  return slider;
}

// Put together by hand because the gauge needs two fills over one area, where MakeSlider gives
// one. The slider, its background, the updater and the look all sit on the "PowerMeter" object,
// while the rim is its sibling on the canvas.
SliderUpdater* PowerMeter(Scene& scene, Transform* canvas, float y, float exponent) {
  RectTransform* meterRt = Widget(scene, "PowerMeter", canvas, {0.5f, 0}, {0, y}, {760, 70});
  GameObject* meter = meterRt->gameObject();
  auto* group = meter->AddComponent<CanvasGroup>();
  group->blocksRaycasts = false;
  // A light rim round a dark well, so that the gauge reads over any court or sky.
  Image* rim = Panel(scene, "Rim", canvas, {0.5f, 0}, {0, y}, {776, 86}, Color::Hex(0xFFFFFF, 0.75f), 43);
  // The rim is not a child of the meter, so the group's `blocksRaycasts` does not cover it and it
  // has to let presses through by itself.
  rim->raycastTarget = false;
  // Later siblings are drawn on top, and the rim was made after the meter. Taking the meter's
  // index puts the rim behind it; left last, it would cover the gauge. At 776 by 86 against 760 by
  // 70, it shows 8 units on each side.
  rim->transform()->SetSiblingIndex(meterRt->transform()->GetSiblingIndex());
  auto* back = meter->AddComponent<Image>();
  back->color = Color::Hex(0x10182B, 0.8f);
  back->cornerRadius = 35;
  back->raycastTarget = false;
  auto* slider = meter->AddComponent<Slider>();
  slider->interactable = false;
  RectTransform* area = Stretch(scene, "Fill Area", meter->transform());
  // Both fills get the same zero-width start at the left end of the area, as in MakeSlider. The
  // corner radius of 35 is half the gauge's height of 70.
  auto makeFill = [&](const char* name, const Color& c) {
    Image* f = Panel(scene, name, area->transform(), {0, 0.5f}, {0, 0}, {0, 70}, c, 35);
    f->raycastTarget = false;
    RectTransform* rt = f->gameObject()->GetComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {0, 1};
    rt->sizeDelta = {0, 0};
    return rt;
  };
  RectTransform* fill = makeFill("DefaultFill", Color::Hex(0x4CD964));
  RectTransform* flick = makeFill("FlickFill", Color::Hex(0x3DA5FF));
  // The slider has a single `fillRect`, so it begins with the default fill; the updater below is
  // given both.
  slider->fillRect = fill;
  // The perfect zone: the end of the gauge, where the fill reads as a perfect
  // (at least a fingertip wide, so that it can be seen), standing proud of it.
  Image* zone = Panel(scene, "PerfectZone", meter->transform(), {1, 0.5f}, {-14, 0}, {28, 96}, Color::Hex(0xFFD54A), 8);
  // Anchored to the right end with its centre 14 units in and a width of 28, the zone ends exactly
  // where the gauge does. Its height of 96 against 70 leaves 13 units standing out above and
  // below.
  zone->raycastTarget = false;
  auto* su = meter->AddComponent<SliderUpdater>();
  su->m_Group = group;
  su->defaultFill = fill;
  su->flickFill = flick;
  su->updateTimer = 0.35f;
  su->a = exponent;
  auto* look = meter->AddComponent<PowerMeterLook>();
  look->slider = slider;
  // The look gets the image of the default fill only, not that of the flick fill.
  look->fill = fill->gameObject()->GetComponent<Image>();
  look->zone = zone;
  return su;
}

void InterfaceSounds(Scene& scene) {
  GameObject* go = scene.CreateGameObject("UISounds");
  auto* sounds = go->AddComponent<UISounds>();
  sounds->source = go->AddComponent<AudioSource>();
  sounds->click = SynthClips::Get("click");
  sounds->coin = SynthClips::Get("coin");
}

BallPool* BuildRack(Scene& scene, const std::string& name, Transform* parent, const Vector3& localPos, int maxBalls) {
  GameObject* rack = Node(scene, name, parent, localPos);
  Solid(scene, "Stand", MeshBuilder::Box({0.3f, 0.06f, 1.4f}), Lit(Color::Hex(0x4C566A), 0.5f), {0, 0.35f, 0},
        rack->transform());
  for (float z : {0.62f, -0.62f})
    Solid(scene, "Leg", MeshBuilder::Box({0.05f, 0.35f, 0.05f}), Lit(Color::Hex(0x2E3440)), {0, 0.17f, z},
          rack->transform());
  auto* pool = rack->AddComponent<BallPool>();
  pool->maxBalls = maxBalls;
  // Slots run along z from 0.5 down to -0.5 in steps of 0.25, so slot 1 is at 0.25 and slot 2 in
  // the middle. They are children of the rack and move with it, and `ballsPos` keeps them in this
  // order. Their number is fixed here and does not follow `maxBalls`.
  for (int i = 0; i < 5; ++i)
    pool->ballsPos.push_back(
        Node(scene, "Slot" + std::to_string(i), rack->transform(), {0, 0.5f, 0.5f - 0.25f * i})->transform());
  return pool;
}

GameObject* BallTemplate(Scene& scene) {
  GameObject* ball = scene.CreateGameObject("Ball");
  ball->MarkAsTemplate();
  {
    auto* r = ball->AddComponent<MeshRenderer>();
    r->mesh = KeptMesh("Ball", [] {
      MeshBuilder b;
      b.Add(*MeshBuilder::Sphere(0.12f, 20, 14), Matrix4x4(1.0f), Color::Hex(0xE0702A));
      // Seams: thin dark rings, one ring turned three ways.
      auto seam = MeshBuilder::Torus(0.121f, 0.004f, 28, 4);
      // With a radius of 0.121 and a tube of 0.004 the rings reach 0.125, just proud of the 0.12
      // sphere. The turns of 1.5708 radians are quarter turns, about x and about z.
      b.Add(*seam, Matrix4x4(1.0f), Color::Hex(0x2A1608));
      b.Add(*seam, glm::rotate(Matrix4x4(1.0f), 1.5708f, Vector3(1, 0, 0)), Color::Hex(0x2A1608));
      b.Add(*seam, glm::rotate(Matrix4x4(1.0f), 1.5708f, Vector3(0, 0, 1)), Color::Hex(0x2A1608));
      return b.Build("Ball");
    });
    // White, so that the colours given to the parts of the mesh show without a tint.
    r->sharedMaterial = Lit(Color::White(), 0.35f);
  }
  auto* rb = ball->AddComponent<Rigidbody>();
  rb->set_mass(0.6f);
  // Kinematic and without gravity, a ball rests where it is put until other code hands it over to
  // the physics.
  rb->set_isKinematic(true);
  rb->set_useGravity(false);
  auto* col = ball->AddComponent<SphereCollider>();
  // The same radius as the sphere of the mesh above; change the two together, or the ball will
  // bounce off things at a distance or sink into them.
  col->set_radius(0.12f);
  col->set_material({0.5f, 0.62f});

  // First child: the flight effect, a glowing trail of sparks.
  GameObject* fx = Node(scene, "FlightEffect", ball->transform());
  auto* ps = fx->AddComponent<ParticleSystem>();
  ps->loop = true;
  ps->playOnAwake = true;
  ps->rateOverTime = 40.0f;
  ps->bursts.clear();
  ps->startSpeed = {0.1f, 0.4f};
  ps->startLifetime = {0.3f, 0.5f};
  ps->startSize = {0.05f, 0.1f};
  ps->gravityModifier = 0.0f;
  ps->startColors = {Color::Hex(0xFFD54A), Color::Hex(0xFF8A1E)};
  ps->shape = ParticleSystem::Shape::Sphere;
  ps->shapeRadius = 0.1f;
  // Off until the ball flies. As it loops and plays on awake, switching the object on is enough to
  // start it. At 40 sparks a second living 0.3 to 0.5 s, about 16 are alive at once.
  fx->SetActive(false);

  // The money-ball look: a red, white and blue shell just over the ball.
  GameObject* skin = Node(scene, "MoneySkin", ball->transform());
  {
    auto* r = skin->AddComponent<MeshRenderer>();
    r->mesh = KeptMesh("MoneySkin", [] {
      MeshBuilder b;
      // The shell lies 0.0025 outside the 0.12 ball, so the two surfaces do not flicker through
      // each other.
      b.Add(*MeshBuilder::Sphere(0.1225f, 20, 14), Matrix4x4(1.0f), Color::Hex(0xF4F4F4));
      auto band = MeshBuilder::Torus(0.1225f, 0.03f, 28, 6);
      b.Add(*band, Matrix4x4(1.0f), Color::Hex(0xD7263D));
      b.Add(*band, glm::rotate(Matrix4x4(1.0f), 1.5708f, Vector3(1, 0, 0)), Color::Hex(0x1B4F9C));
      return b.Build("MoneySkin");
    });
    r->sharedMaterial = Lit(Color::White(), 0.4f);
  }
  skin->SetActive(false);
  // The skin is handed over by pointer; the flight effect is not, which leaves its position among
  // the children to identify it.
  ball->AddComponent<BasketBall>()->ballSkin = skin;
  return ball;
}

namespace {
// A body part's mesh: every character has the same rig, so its parts (and the
// left and right of a pair) are built once and kept for the run.
std::shared_ptr<Mesh> BodyPartMesh(bool head, float r, float len) {
  static auto* made = new std::map<std::tuple<bool, float, float>, std::shared_ptr<Mesh>>;
  // The key compares floats exactly. That works because equal rigs give equal numbers; a radius or
  // length that differs in the last bit gets a mesh of its own.
  auto& slot = (*made)[{head, r, len}];
  if (!slot) {
    // The capsule's height is the bone length plus a cap at each end, but at least 2.2 radii so
    // that it never shrinks to a ball. With r = 0.05, a length of 0.3 gives 0.4, while a length of
    // 0 gives 0.11 instead of 0.1. The head is a sphere and ignores the length.
    std::shared_ptr<Mesh> solid =
        head ? MeshBuilder::Sphere(r * 1.15f, 12, 8) : MeshBuilder::Capsule(r, std::max(len + r * 2.0f, r * 2.2f), 10);
    slot = MeshBuilder::Flat(*solid);
  }
  return slot;
}
}  // namespace

Character BuildCharacter(Scene& scene, const std::string& name, Transform* parent, const Color& shirt,
                         const Color& shorts, float jumpTimer) {
  Character c;
  GameObject* go = Node(scene, name, parent);
  c.object = go;
  HumanoidRig* rig = HumanoidRig::Build(go, 1.8f);
  const Color skin = Color::Hex(0xC98B62);
  for (std::size_t i = 0; i < kJointCount; ++i) {
    Joint j = static_cast<Joint>(i);
    Transform* bone = rig->bone(j);
    // A joint for which the rig has no bone gets no part.
    if (!bone) continue;
    Vector3 seg = rig->BoneSegment(j);
    float r = rig->BoneRadius(j);
    float len = glm::length(seg);
    Color color = skin;
    if (j == Joint::Hips || j == Joint::LeftUpperLeg || j == Joint::RightUpperLeg) color = shorts;
    if (j == Joint::Spine || j == Joint::Chest || j == Joint::LeftUpperArm || j == Joint::RightUpperArm) color = shirt;
    // The capsule runs along y; turn it onto the bone and centre it on the bone's middle.
    Quaternion along = Vec3::SqrMagnitude(seg) > 1e-8f ? Quat::FromToRotation(Vec3::up, seg) : Quat::identity;
    // A segment of 0.0001 or shorter has no usable direction, so its part stays unturned and sits
    // practically on the joint. A segment of {0, -0.4, 0} puts the part's centre at y = -0.2.
    GameObject* part = Node(scene, std::string(HumanoidRig::JointName(j)) + "Mesh", bone, seg * 0.5f);
    part->transform()->set_localRotation(along);
    auto* mr = part->AddComponent<MeshRenderer>();
    mr->mesh = BodyPartMesh(j == Joint::Head, r, len);
    mr->sharedMaterial = Lit(color, 0.2f);
    // Stays null in the result if the rig has no right hand bone, so callers should check it.
    if (j == Joint::RightHand) c.rightHand = bone;
  }
  auto* anim = go->AddComponent<Animator>();
  ShooterAnimatorOptions options;
  options.jumpTimer = jumpTimer;
  anim->set_controller(ShooterAnimator::BuildController(options));
  auto* cc = go->AddComponent<CharacterController>();
  cc->radius = 0.3f;
  cc->height = 1.8f;
  // Half of the height of 1.8, so the capsule's bottom is at the object's origin, at the feet. The
  // height is the one given to the rig above; change all three together.
  cc->center = {0, 0.9f, 0};
  return c;
}

}  // namespace SceneKit
