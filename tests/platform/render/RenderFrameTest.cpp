#include <gtest/gtest.h>

#include "game/scenes/RenderTestScene.h"
#include "platform/app/Runtime.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"

// The CPU half of a frame, without any GL.
TEST(RenderFrame, BuildsCulledSortedDrawsAndWidgetsHeadless) {
  Runtime::ResetForTests();
  Screen::SetSize(540, 960);
  RenderTestScene::Register();
  ASSERT_TRUE(SceneManager::LoadSceneNow(RenderTestScene::kName));
  Engine::Tick(1 / 60.f);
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
