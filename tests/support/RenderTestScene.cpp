/*
 * Registers a scene that fills a small basketball court and a screen panel, so that one load
 * exercises meshes, cloth, a line, particles and widgets. Its build function clears the click
 * counter, sets up sky, camera and sun, then builds the court and the panel. Small helpers create
 * each solid or widget, attach it to its parent and return a pointer for further setup. Movement
 * follows the engine clock: a component on the camera turns the sky, and a callback computes the
 * net's nodes. The click counter links the button's handler to the accessor that outside code
 * polls.
 */
#include "support/RenderTestScene.h"

#include <cstdio>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/ClothRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace {
// Raised by the button's handler and cleared by each build, so a reload does not carry over
// presses from the previous scene.
int clickCount = 0;

// Turns the sky slowly and sways the net, like the game does.
class SceneMotion : public ComponentT<SceneMotion> {
 public:
  // The angle is computed from total time, not summed frame by frame, so it does not depend on the
  // frame rate: at 10 s it is 40. With no skybox set, nothing happens.
  void Update() override {
    if (auto& sky = RenderSettings::skybox()) sky->SetFloat("_Rotation", Time::time() * 4.0f);
  }
};

// Draws one seam around the middle row and four from top to bottom, at u = 0, 0.25, 0.5 and 0.75.
// Adding 0.5 before fmod puts each seam at the middle of its period, so the one at u = 0 continues
// on both texture edges: columns 255, 0 and 1 are all dark.
std::shared_ptr<Texture> BallTexture() {
  auto t = std::make_shared<Texture>(256, 128);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 256; ++x) {
      float u = static_cast<float>(x) / 256.0f, v = static_cast<float>(y) / 128.0f;
      bool seam = std::fabs(v - 0.5f) < 0.012f || std::fabs(std::fmod(u * 4.0f + 0.5f, 1.0f) - 0.5f) < 0.02f;
      t->SetPixel(x, y, seam ? Color::Hex(0x2A1608) : Color::Hex(0xE0702A));
    }
  return t;
}

std::shared_ptr<Texture> FloorTexture() {
  auto t = std::make_shared<Texture>(128, 128);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      float plank = static_cast<float>((x / 16) % 3) * 0.03f;
      float grain = 0.02f * std::sin(static_cast<float>(y) * 0.7f + static_cast<float>(x / 16) * 2.0f);
      Color c = Color::Hex(0xC8924E);
      t->SetPixel(x, y, {c.r - plank + grain, c.g - plank + grain, c.b - plank * 0.5f, 1.0f});
    }
  return t;
}

// The parent is set before the position and angles, which are therefore relative to it; with a
// null parent the object stays at the root. Mesh and material are shared pointers, so several
// solids can use the same ones.
GameObject* Solid(const std::string& name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> m, Vector3 pos,
                  Vector3 euler = Vec3::zero, Transform* parent = nullptr) {
  auto* go = GameObject::Create(name);
  if (parent) go->transform()->SetParent(parent, false);
  go->transform()->set_localPosition(pos);
  go->transform()->set_localEulerAngles(euler);
  auto* r = go->AddComponent<MeshRenderer>();
  r->mesh = std::move(mesh);
  r->sharedMaterial = std::move(m);
  return go;
}

RectTransform* Widget(const std::string& name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pos,
                      Vector2 size) {
  auto* go = GameObject::Create(name);
  go->transform()->SetParent(parent, false);
  auto* rt = go->AddComponent<RectTransform>();
  rt->anchorMin = anchorMin;
  rt->anchorMax = anchorMax;
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  return rt;
}

// The rim's centre, (0, 3.05, 6.72), is written out again in the net, in the sparks and, slightly
// higher, at the end of the shot path. Move the hoop and these have to move with it.
void BuildCourt() {
  // Each call makes a new material, so a texture set on the floor or the ball does not show up on
  // other solids.
  auto lit = [](unsigned hex, float gloss = 0.3f) {
    auto m = std::make_shared<Material>(Material::Shader::Lit, Color::Hex(hex));
    m->SetFloat("_Glossiness", gloss);
    return m;
  };
  auto floor = lit(0xFFFFFF, 0.45f);
  floor->mainTexture = FloorTexture();
  floor->mainTextureScale = {6, 6};
  // Flat ground takes shadows but casts none.
  auto flat = [](GameObject* go) { go->GetComponent<MeshRenderer>()->castShadows = false; };
  flat(Solid("Floor", MeshBuilder::Plane(16, 22, 4), floor, {0, 0, 4}));
  // Sits 0.02 below the floor so that the two planes do not flicker where they overlap.
  flat(Solid("Ground", MeshBuilder::Plane(120, 120, 1), lit(0x6E8B5A, 0.05f), {0, -0.02f, 0}));
  auto line = lit(0xF5F5F0, 0.1f);
  flat(Solid("FreeThrowLine", MeshBuilder::Box({3.6f, 0.01f, 0.06f}), line, {0, 0.005f, 2.2f}));
  flat(Solid("LaneLeft", MeshBuilder::Box({0.06f, 0.01f, 4.6f}), line, {-1.8f, 0.005f, 4.5f}));
  flat(Solid("LaneRight", MeshBuilder::Box({0.06f, 0.01f, 4.6f}), line, {1.8f, 0.005f, 4.5f}));
  auto paint = lit(0x2F5DA8, 0.2f);
  // The paint's top is at 0.004, under the lines' 0.01, and its width fits between the lane lines:
  // their inner edges are at 1.8 - 0.03 = 1.77 on either side, which makes 3.54.
  flat(Solid("Paint", MeshBuilder::Box({3.54f, 0.004f, 4.54f}), paint, {0, 0.002f, 4.5f}));

  // Hoop: pole, board, rim; the net hangs from the rim.
  Solid("Pole", MeshBuilder::Cylinder(0.09f, 3.2f, 16), lit(0x3A3F47, 0.6f), {0, 1.6f, 7.9f});
  Solid("Arm", MeshBuilder::Box({0.12f, 0.12f, 0.9f}), lit(0x3A3F47, 0.6f), {0, 3.1f, 7.45f});
  Solid("Backboard", MeshBuilder::Box({1.8f, 1.05f, 0.05f}), lit(0xFAFAFA, 0.7f), {0, 3.45f, 7.0f});
  // Square and inner panel are stacked towards the shooter: the board's front is at z = 6.975, the
  // square's at 6.965 and the inner panel's at 6.959. The inner one covers all but a 0.04 border,
  // which leaves a red frame.
  Solid("BoardSquare", MeshBuilder::Box({0.59f, 0.45f, 0.01f}), lit(0xD9482B, 0.2f), {0, 3.25f, 6.97f});
  Solid("BoardInner", MeshBuilder::Box({0.51f, 0.37f, 0.012f}), lit(0xFAFAFA, 0.7f), {0, 3.25f, 6.965f});
  Solid("Rim", MeshBuilder::Torus(0.23f, 0.018f, 32, 8), lit(0xE8541E, 0.8f), {0, 3.05f, 6.72f});

  auto* net = GameObject::Create("Net");
  auto* cloth = net->AddComponent<ClothRenderer>();
  const int cols = 12, rows = 5;
  cloth->links = ClothRenderer::GridLinks(cols, rows, true);
  cloth->color = Color::Hex(0xF4F4F4);
  // Pushes rows * cols = 60 nodes row by row. The links above are built from the same two numbers,
  // so counts and order must stay in step. Clearing first keeps the list from growing with each
  // call.
  cloth->nodeProvider = [](std::vector<Vector3>& out) {
    out.clear();
    float sway = 0.02f * std::sin(Time::time() * 3.0f);
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) {
        // Odd rows are turned by half a column, 15 degrees, which gives the net its diamond
        // pattern. The radius shrinks from 0.23 at the top to 0.158 in the last row, and the sway
        // grows with the row, so row 0 stays on the rim.
        float a = 6.2831853f * (static_cast<float>(c) + 0.5f * static_cast<float>(r % 2)) / cols;
        float rad = 0.23f - 0.018f * static_cast<float>(r);
        out.push_back({std::cos(a) * rad + sway * static_cast<float>(r) * 0.3f, 3.05f - 0.09f * static_cast<float>(r),
                       6.72f + std::sin(a) * rad});
      }
  };

  // Balls in a rack and one in the air.
  auto ball = lit(0xFFFFFF, 0.35f);
  ball->mainTexture = BallTexture();
  auto sphere = MeshBuilder::Sphere(0.12f, 24, 16);
  auto* rack = Solid("Rack", MeshBuilder::Box({1.2f, 0.5f, 0.35f}), lit(0x555B66, 0.5f), {1.5f, 0.25f, 2.4f});
  // A ball's height of 0.37 is half the rack (0.25) plus the ball's radius (0.12), so it rests on
  // top. The 0.24 step is one diameter, so the balls touch.
  for (int i = 0; i < 5; ++i) {
    auto* b =
        Solid(std::to_string(i), sphere, ball, {-0.48f + 0.24f * static_cast<float>(i), 0.37f, 0}, {0, 40.0f * i, 20});
    // Passing false keeps the numbers given above as local ones, now measured from the rack.
    b->transform()->SetParent(rack->transform(), false);
  }
  Solid("BallInFlight", sphere, ball, {0.05f, 3.2f, 5.2f}, {30, 10, 0});

  // A low-poly shooter made of parts.
  MeshBuilder body;
  Color shirt = Color::Hex(0xD03A3A), skin = Color::Hex(0xC98B62), shorts = Color::Hex(0x1F2A44);
  auto at = [](Vector3 p) { return glm::translate(Matrix4x4(1.0f), p); };
  body.Add(*MeshBuilder::Capsule(0.2f, 0.75f, 12), at({0, 1.2f, 0}), shirt);
  body.Add(*MeshBuilder::Sphere(0.13f, 12, 8), at({0, 1.72f, 0}), skin);
  body.Add(*MeshBuilder::Capsule(0.085f, 0.8f, 8), at({-0.11f, 0.45f, 0}), shorts);
  body.Add(*MeshBuilder::Capsule(0.085f, 0.8f, 8), at({0.11f, 0.45f, 0}), shorts);
  // glm::rotate multiplies on the right, so the arm is first tilted about its own centre and then
  // moved to the shoulder.
  body.Add(*MeshBuilder::Capsule(0.06f, 0.65f, 8), glm::rotate(at({-0.3f, 1.55f, 0.05f}), 0.3f, Vector3(0, 0, 1)),
           skin);
  body.Add(*MeshBuilder::Capsule(0.06f, 0.65f, 8), glm::rotate(at({0.3f, 1.55f, 0.05f}), -0.3f, Vector3(0, 0, 1)),
           skin);
  Solid("Shooter", MeshBuilder::Flat(*body.Build("Shooter")), lit(0xFFFFFF, 0.2f), {-1.1f, 0, 2.2f}, {0, 15, 0});

  // The shot's path.
  auto* path = GameObject::Create("ShotPath");
  auto* lr = path->AddComponent<LineRenderer>();
  lr->width = 0.025f;
  Vector3 from{-0.95f, 2.1f, 2.4f}, to{0, 3.1f, 6.72f};
  // Runs to 24 inclusive for 25 points, so both ends are on the line. The added height is 0 at t =
  // 0 and t = 1 and peaks at 2.2 * 0.25 = 0.55 halfway, which leaves the end points where they
  // were.
  for (int i = 0; i <= 24; ++i) {
    float t = static_cast<float>(i) / 24.0f;
    Vector3 p = Vec3::LerpUnclamped(from, to, t);
    p.y += 2.2f * t * (1.0f - t);
    lr->positions.push_back(p);
  }

  // Confetti over the hoop and a burst of sparks at the rim.
  auto* confetti = GameObject::Create("Confetti");
  confetti->transform()->set_position({0, 4.6f, 6.2f});
  auto* cps = confetti->AddComponent<ParticleSystem>();
  cps->look = ParticleSystem::Look::Confetti;
  cps->startColors = {Color::Hex(0xF2C94C), Color::Hex(0xEB5757), Color::Hex(0x2F80ED), Color::Hex(0x27AE60),
                      Color::Hex(0xBB6BD9)};
  cps->startSize = {0.1f, 0.16f};
  cps->startSpeed = {1.5f, 3.5f};
  cps->coneAngle = 60;
  cps->gravityModifier = 0.25f;
  cps->drag = 1.2f;
  cps->startLifetime = {2.5f, 3.5f};
  cps->endSizeFactor = 1.0f;
  cps->bursts = {{0.0f, 120}};
  // A fixed seed, here and for the sparks, makes the random draws repeat from run to run.
  cps->SetSeed(7);
  cps->playOnAwake = true;
  auto* sparks = GameObject::Create("MakeBurst");
  sparks->transform()->set_position({0, 3.05f, 6.72f});
  auto* sps = sparks->AddComponent<ParticleSystem>();
  sps->startColors = {Color::Hex(0xFFE08A), Color::Hex(0xFFB347)};
  sps->shape = ParticleSystem::Shape::Sphere;
  sps->startSpeed = {0.6f, 1.6f};
  sps->startSize = {0.08f, 0.18f};
  sps->gravityModifier = 0.1f;
  // With a 0.8 second loop the burst at time 0 comes back each cycle, so the sparks do not die out
  // after the first one.
  sps->loop = true;
  sps->duration = 0.8f;
  sps->bursts = {{0.0f, 40}};
  sps->SetSeed(11);
  sps->playOnAwake = true;
}

void BuildPanel() {
  auto* canvasGo = GameObject::Create("Canvas");
  canvasGo->AddComponent<Canvas>();
  Transform* root = canvasGo->transform();

  auto* panel = Widget("Panel", root, {0.5f, 0}, {0.5f, 0}, {0, 330}, {900, 520});
  auto* bg = panel->gameObject()->AddComponent<Image>();
  bg->color = Color::Hex(0x14213D, 0.82f);
  bg->cornerRadius = 36;
  panel->gameObject()->AddComponent<CanvasGroup>();

  // Anchors 0 to 1 stretch the title across the panel; its width is then a difference from the
  // panel's, so -80 leaves 40 free on either side.
  auto* title = Widget("Title", panel->transform(), {0, 1}, {1, 1}, {0, -70}, {-80, 90});
  auto* t = title->gameObject()->AddComponent<Text>();
  t->text = "Power <color=#F2C94C><b>meter</b></color>";
  t->fontSize = 64;
  t->alignment = TextAnchor::MiddleCenter;
  t->color = Color::White();

  auto* sliderRt = Widget("Slider", panel->transform(), {0.5f, 1}, {0.5f, 1}, {0, -190}, {760, 56});
  auto* track = sliderRt->gameObject()->AddComponent<Image>();
  track->color = Color::Hex(0x0B1322);
  track->cornerRadius = 28;
  auto* fill = Widget("Fill", sliderRt->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto* fillImg = fill->gameObject()->AddComponent<Image>();
  fillImg->color = Color::Hex(0x27AE60);
  fillImg->cornerRadius = 28;
  // Lets presses through to the track beneath, whose object carries the slider. The tick further
  // down does the same for its toggle.
  fillImg->raycastTarget = false;
  auto* slider = sliderRt->gameObject()->AddComponent<Slider>();
  slider->fillRect = fill;
  // Raises no change event, so the label below has to start with a matching 72% of its own.
  slider->SetValueWithoutNotify(0.72f);

  auto* label = Widget("Value", panel->transform(), {0, 1}, {1, 1}, {0, -265}, {-80, 60});
  auto* lt = label->gameObject()->AddComponent<Text>();
  lt->text = "Accuracy 72%  ·  <size=30>hold and release</size>";
  lt->fontSize = 38;
  lt->alignment = TextAnchor::MiddleCenter;
  lt->color = Color::Hex(0xC9D3E3);
  // Adding 0.5 before the cast rounds to the nearest percent: 0.726 gives 73.1 and shows 73. The
  // handler keeps a plain pointer to the label, so the label must live as long as the slider can
  // fire.
  slider->onValueChanged.Subscribe([lt](float v) {
    lt->text =
        "Accuracy " + std::to_string(static_cast<int>(v * 100.0f + 0.5f)) + "%  ·  <size=30>hold and release</size>";
  });

  auto* buttonRt = Widget("PlayButton", panel->transform(), {0.5f, 0}, {0.5f, 0}, {-110, 105}, {420, 130});
  auto* bimg = buttonRt->gameObject()->AddComponent<Image>();
  bimg->color = Color::Hex(0xF2994A);
  bimg->cornerRadius = 65;
  auto* button = buttonRt->gameObject()->AddComponent<Button>();
  auto* caption = Widget("Caption", buttonRt->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto* ct = caption->gameObject()->AddComponent<Text>();
  ct->text = "<b>PLAY</b>";
  ct->fontSize = 60;
  ct->alignment = TextAnchor::MiddleCenter;
  button->onClick.Subscribe([ct] {
    ++clickCount;
    ct->text = "<b>PLAY ×" + std::to_string(clickCount) + "</b>";
    std::printf("RenderTest: button clicked (%d)\n", clickCount);
    // Flushed at once so that a process reading this output through a pipe sees the click while
    // the window is still open.
    std::fflush(stdout);
  });

  auto* toggleRt = Widget("SoundToggle", panel->transform(), {0.5f, 0}, {0.5f, 0}, {250, 105}, {130, 130});
  auto* box = toggleRt->gameObject()->AddComponent<Image>();
  box->color = Color::Hex(0x2D3E5E);
  box->cornerRadius = 24;
  auto* tick = Widget("Tick", toggleRt->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {70, 70});
  auto* tickImg = tick->gameObject()->AddComponent<Image>();
  tickImg->color = Color::Hex(0x6FCF97);
  tickImg->cornerRadius = 35;
  tickImg->raycastTarget = false;
  auto* toggle = toggleRt->gameObject()->AddComponent<Toggle>();
  toggle->graphic = tickImg;

  // The score at the top, over the 3D view.
  auto* score = Widget("Score", root, {0, 1}, {1, 1}, {0, -110}, {0, 140});
  auto* st = score->gameObject()->AddComponent<Text>();
  st->text = "<b>24</b>  <size=50><color=#FFFFFFB0>points</color></size>";
  st->fontSize = 110;
  st->alignment = TextAnchor::MiddleCenter;
  st->outline = true;
}

// Objects are made through GameObject::Create, so the scene argument is not needed.
void Build(Scene&) {
  clickCount = 0;
  RenderSettings::skybox() = RenderSettings::DefaultSky();

  auto* camGo = GameObject::Create("Main Camera");
  camGo->set_tag("MainCamera");
  auto* cam = camGo->AddComponent<Camera>();
  cam->fieldOfView = 55;
  cam->nearClipPlane = 0.1f;
  cam->farClipPlane = 200;
  camGo->transform()->set_position({0.3f, 2.4f, -2.6f});
  camGo->transform()->LookAt(Vector3{0, 2.0f, 5.5f});
  camGo->AddComponent<SceneMotion>();

  auto* sun = GameObject::Create("Sun");
  sun->transform()->set_eulerAngles({48, -35, 0});
  auto* light = sun->AddComponent<Light>();
  light->intensity = 1.05f;
  light->shadowStrength = 0.7f;

  BuildCourt();
  BuildPanel();
}
}  // namespace

void RenderTestScene::Register() {
  if (SceneManager::HasScene(kName)) return;
  SceneManager::RegisterScene(kName, Build);
}

// Keeps its value after the scene is gone, until the next build clears it.
int RenderTestScene::clicks() { return clickCount; }
