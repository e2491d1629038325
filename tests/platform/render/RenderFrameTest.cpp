#include <gtest/gtest.h>

#include <cstring>

#include "platform/app/Runtime.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineState.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/ClothRenderer.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "support/RenderTestScene.h"

namespace {
// A fresh engine on the render test scene at the phone's size, one frame in.
bool LoadRenderTestScene() {
  EngineState::Reset();
  Screen::SetSize(540, 960);
  RenderTestScene::Register();
  if (!SceneManager::LoadSceneNow(RenderTestScene::kName)) return false;
  Engine::Tick(1 / 60.f);
  return true;
}
}  // namespace

// The CPU half of a frame, without any GL.
TEST(RenderFrame, BuildsCulledSortedDrawsAndWidgetsHeadless) {
  ASSERT_TRUE(LoadRenderTestScene());
  EXPECT_FALSE(Renderer::ready());
  // Something far behind the camera is culled.
  auto* behind = GameObject::Create("behind")->AddComponent<MeshRenderer>();
  behind->mesh = MeshBuilder::Box();
  behind->sharedMaterial = std::make_shared<Material>();
  behind->transform()->set_position({0, 2, -50});

  FrameData f;
  Renderer::BuildFrame(f);
  ASSERT_EQ(f.cameras.size(), 1u);
  const auto& cam = f.cameras[0];
  EXPECT_GT(cam.opaque.size(), 12u);
  for (auto& d : cam.opaque) EXPECT_NE(d.mesh, behind->mesh.get());
  EXPECT_GE(Renderer::stats().culled, 1);
  EXPECT_TRUE(std::is_sorted(cam.opaque.begin(), cam.opaque.end(), [](auto& a, auto& b) { return a.key < b.key; }));
  EXPECT_FALSE(cam.soft.empty()) << "sparks";
  EXPECT_FALSE(cam.solid.empty()) << "confetti, the path line and the net";
  EXPECT_TRUE(f.hasLight);
  EXPECT_FALSE(f.shadowCasters.empty());
  EXPECT_GT(f.ui.quadCount(), 20) << "panel, slider, button and their labels";
  EXPECT_NE(f.sky, nullptr);
  // The same scene gives the same frame.
  FrameData g;
  Renderer::BuildFrame(g);
  EXPECT_EQ(g.ui.vertices.size(), f.ui.vertices.size());
  EXPECT_EQ(g.cameras[0].opaque.size(), cam.opaque.size());
}

// Round shapes are drawn at the detail their size on screen needs, and into
// the shadow map at the detail of their size there; casters outside the
// light's box are left out of the map.
TEST(RenderFrame, PicksDetailBySizeAndLeavesOutCastersBeyondTheShadowBox) {
  ASSERT_TRUE(LoadRenderTestScene());
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  const Vector3 eye = cam->transform()->position(), ahead = cam->transform()->forward();
  auto place = [&](const char* name, Vector3 at) {
    auto* r = GameObject::Create(name)->AddComponent<MeshRenderer>();
    r->mesh = MeshBuilder::Sphere(0.12f, 24, 16);
    r->sharedMaterial = std::make_shared<Material>();
    r->transform()->set_position(at);
    return r;
  };
  MeshRenderer* near = place("near", eye + ahead * 0.6f);
  MeshRenderer* far = place("far", eye + ahead * 40.0f);
  MeshRenderer* away = place("away", eye + ahead * 5.0f + Vector3(300, 0, 0));

  FrameData f;
  Renderer::BuildFrame(f);
  auto drawnAs = [](const std::vector<DrawItem>& items, const Mesh& full) -> const Mesh* {
    for (const auto& d : items) {
      if (d.mesh == &full) return d.mesh;
      for (const auto& l : full.lods)
        if (d.mesh == l.mesh.get()) return d.mesh;
    }
    return nullptr;
  };
  const auto& opaque = f.cameras.at(0).opaque;
  EXPECT_EQ(drawnAs(opaque, *near->mesh), near->mesh.get()) << "close up: full detail";
  EXPECT_EQ(drawnAs(opaque, *far->mesh), far->mesh->lods.front().mesh.get()) << "a few pixels: the coarsest";
  const Mesh* nearShadow = drawnAs(f.shadowCasters, *near->mesh);
  ASSERT_NE(nearShadow, nullptr);
  EXPECT_LT(nearShadow->triangleCount(), near->mesh->triangleCount()) << "a ball is a few texels in the map";
  EXPECT_EQ(drawnAs(f.shadowCasters, *away->mesh), nullptr);
  EXPECT_EQ(drawnAs(opaque, *away->mesh), nullptr) << "outside the view too";
}

// A renderer that keeps its place and data for kSettleFrames frames is marked
// settled, for the backend's merged draws; moving or new data unsettles it.
TEST(RenderFrame, RenderersSettleWhenStillAndUnsettleWhenMoved) {
  EngineState::Reset();
  Screen::SetSize(540, 960);
  RenderTestScene::Register();
  ASSERT_TRUE(SceneManager::LoadSceneNow(RenderTestScene::kName));
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  auto* r = GameObject::Create("box")->AddComponent<MeshRenderer>();
  r->mesh = MeshBuilder::Box();
  r->sharedMaterial = std::make_shared<Material>();
  r->transform()->set_position(cam->transform()->position() + cam->transform()->forward() * 5.0f);
  FrameData f;
  auto item = [&]() -> const DrawItem* {
    for (const auto& d : f.cameras.at(0).opaque)
      if (d.mesh == r->mesh.get()) return &d;
    return nullptr;
  };
  Renderer::BuildFrame(f);
  ASSERT_NE(item(), nullptr);
  EXPECT_FALSE(item()->settled);
  for (int i = 0; i < MeshRenderer::kSettleFrames; ++i) Renderer::BuildFrame(f);
  EXPECT_TRUE(item()->settled);
  r->transform()->set_position(r->transform()->position() + Vector3(0.01f, 0, 0));
  Renderer::BuildFrame(f);
  EXPECT_FALSE(item()->settled) << "moved";
  for (int i = 0; i < MeshRenderer::kSettleFrames; ++i) Renderer::BuildFrame(f);
  EXPECT_TRUE(item()->settled);
  r->mesh->MarkChanged();
  Renderer::BuildFrame(f);
  EXPECT_FALSE(item()->settled) << "new data";
}

// Ground-sized surfaces come last among the opaque draws, smallest first,
// whatever their material; the rest keep the order of their keys.
TEST(RenderFrame, DrawsGroundSizedSurfacesAfterWhatStandsOnThem) {
  ASSERT_TRUE(LoadRenderTestScene());
  const Vector3 ahead = Camera::main()->transform()->position() + Camera::main()->transform()->forward() * 6.0f;
  auto place = [&](const char* name, std::shared_ptr<Mesh> mesh) {
    auto* r = GameObject::Create(name)->AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->sharedMaterial = std::make_shared<Material>();
    r->transform()->set_position(ahead);
    return r->mesh.get();
  };
  // Made largest first, so that neither their materials nor their meshes
  // order them as the rule does.
  const Mesh* land = place("land", MeshBuilder::Plane(300, 300, 1));
  const Mesh* court = place("court", MeshBuilder::Plane(30, 30, 1));
  const Mesh* crate = place("crate", MeshBuilder::Box());

  FrameData f;
  Renderer::BuildFrame(f);
  const auto& opaque = f.cameras.at(0).opaque;
  auto at = [&](const Mesh* m) {
    for (std::size_t i = 0; i < opaque.size(); ++i)
      if (opaque[i].mesh == m) return static_cast<int>(i);
    return -1;
  };
  ASSERT_GE(at(crate), 0);
  ASSERT_GE(at(court), 0);
  EXPECT_EQ(at(land), static_cast<int>(opaque.size()) - 1) << "the largest last";
  EXPECT_LT(at(court), at(land));
  EXPECT_LT(at(crate), at(court));
  EXPECT_TRUE(std::is_sorted(opaque.begin(), opaque.end(), [](auto& a, auto& b) { return a.key < b.key; }));
}

// A net's strands are made again only when its nodes or the eye moved, and a
// kept net looks as one made afresh.
TEST(RenderFrame, NetStrandsAreKeptWhileNodesAndEyeStayAndMatchFreshOnes) {
  EngineState::Reset();
  SceneManager::CreateEmptyScene();
  Screen::SetSize(540, 960);
  auto* camGo = GameObject::Create("cam");
  camGo->set_tag("MainCamera");
  camGo->AddComponent<Camera>();
  camGo->transform()->set_position({0, 2, -3});
  std::vector<Vector3> shape = {{-0.2f, 2, 0}, {0.2f, 2, 0}, {-0.2f, 1.6f, 0}, {0.2f, 1.6f, 0}};
  std::uint64_t version = 1;
  int asked = 0;
  auto makeNet = [&](const char* name) {
    auto* net = GameObject::Create(name)->AddComponent<ClothRenderer>();
    net->links = ClothRenderer::GridLinks(2, 2, false);
    net->nodeProvider = [&](std::vector<Vector3>& out) {
      ++asked;
      out = shape;
    };
    net->nodesVersion = [&] { return version; };
    return net;
  };
  ClothRenderer* net = makeNet("net");
  FrameData f;
  auto strands = [&] {
    Renderer::BuildFrame(f);
    return f.cameras.at(0).solid;
  };
  auto fresh = [&] {
    // A new renderer of the same net has nothing kept.
    net->set_enabled(false);
    ClothRenderer* twin = makeNet("twin");
    std::vector<ImmediateVertex> made = strands();
    Object::DestroyImmediate(twin->gameObject());
    net->set_enabled(true);
    return made;
  };
  auto same = [](const std::vector<ImmediateVertex>& a, const std::vector<ImmediateVertex>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(ImmediateVertex)) == 0;
  };
  const std::vector<ImmediateVertex> first = strands();
  ASSERT_EQ(first.size(), 4u * 4u) << "four strands";
  EXPECT_TRUE(same(strands(), first));
  EXPECT_EQ(asked, 1) << "the same version: the provider is not asked again";

  camGo->transform()->set_position({1, 2, -3});
  const std::vector<ImmediateVertex> moved = strands();
  EXPECT_FALSE(same(moved, first)) << "the strands face the new eye";
  EXPECT_TRUE(same(moved, fresh()));

  shape[3].y = 1.5f;
  EXPECT_TRUE(same(strands(), moved)) << "nodes are read again only for a new version";
  ++version;
  const std::vector<ImmediateVertex> lowered = strands();
  EXPECT_FALSE(same(lowered, moved));
  EXPECT_TRUE(same(lowered, fresh()));
}
