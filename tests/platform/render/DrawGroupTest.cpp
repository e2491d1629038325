// Small moving meshes drawn grouped, a slot each, must look as they do drawn
// one by one.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <cstdlib>
#include <filesystem>

#include "platform/app/Runtime.h"
#include "platform/app/WindowedRun.h"
#include "platform/core/Application.h"
#include "platform/core/EngineState.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/render/DrawGroup.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shaders.h"
#include "support/RenderTestScene.h"

namespace {
class Spin : public ComponentT<Spin> {
 public:
  void Update() override { transform()->Rotate({0, 90.0f * Time::deltaTime(), 30.0f * Time::deltaTime()}); }
};

struct Shot {
  std::vector<unsigned char> rgb;
  int width = 0, height = 0, drawCalls = 0;
};

// The render test scene with more spinning boxes than one grouped draw
// holds, each of its own colour and gloss, above the floor they shadow.
Shot Take(bool grouping, const std::string& name) {
  EngineState::Reset();
  RenderTestScene::Register();
  EXPECT_TRUE(SceneManager::LoadSceneNow(RenderTestScene::kName));
  const int boxes = DrawGroup::kSlots + 6;
  for (int i = 0; i < boxes; ++i) {
    auto* go = GameObject::Create("Box" + std::to_string(i));
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = MeshBuilder::Box({0.22f, 0.22f, 0.22f});
    auto m = std::make_shared<Material>(
        Material::Shader::Lit, Color{0.2f + 0.025f * static_cast<float>(i), 0.9f - 0.02f * static_cast<float>(i),
                                     static_cast<float>(i % 3) * 0.4f, 1.0f});
    m->SetFloat("_Glossiness", static_cast<float>(i % 4) * 0.3f);
    r->sharedMaterial = m;
    go->transform()->set_position(
        {-1.5f + 0.6f * static_cast<float>(i % 6), 1.1f + 0.35f * static_cast<float>(i / 6), 2.5f});
    go->transform()->set_localEulerAngles({static_cast<float>(i) * 11.0f, static_cast<float>(i) * 7.0f, 0});
    go->AddComponent<Spin>();
  }
  Renderer::set_grouping(grouping);
  // Grouped even on the software rasteriser the tests run on.
  RenderSettings::groupedDraws = RenderSettings::GroupedDraws::On;
  WindowOptions o;
  o.screenshotPath = (std::filesystem::path(Application::persistentDataPath()) / name).string();
  o.screenshotAt = 0.5f;
  o.audio = false;
  EXPECT_EQ(RunWindowed(o), 0);
  Shot s;
  s.drawCalls = Renderer::stats().drawCalls;
  int n = 0;
  unsigned char* d = stbi_load(o.screenshotPath.c_str(), &s.width, &s.height, &n, 3);
  EXPECT_NE(d, nullptr) << o.screenshotPath;
  if (d) s.rgb.assign(d, d + static_cast<std::ptrdiff_t>(s.width) * s.height * 3);
  stbi_image_free(d);
  return s;
}
}  // namespace

TEST(DrawGroup, GroupedDrawsLookAsDrawsOneByOne) {
  const Shot single = Take(false, "one_by_one.png");
  const Shot grouped = Take(true, "grouped.png");
  EngineState::Reset();
  ASSERT_FALSE(single.rgb.empty());
  ASSERT_EQ(single.rgb.size(), grouped.rgb.size());
  // Two grouped draws for the boxes in each pass instead of one a box.
  EXPECT_LE(grouped.drawCalls + DrawGroup::kSlots * 2, single.drawCalls);
  // The same picture: a drawing order changed within the opaque pass may
  // decide a rare pixel where two surfaces meet at the same depth.
  std::size_t far = 0;
  int largest = 0;
  for (std::size_t i = 0; i < single.rgb.size(); ++i) {
    const int d = std::abs(static_cast<int>(single.rgb[i]) - static_cast<int>(grouped.rgb[i]));
    largest = std::max(largest, d);
    if (d > 2) ++far;
  }
  EXPECT_LT(static_cast<double>(far) / static_cast<double>(single.rgb.size()), 0.0002) << "largest " << largest;
}

// The grouped programs are made from the lit and shadow texts; a text that no
// longer declares what they replace leaves every mesh drawn one by one.
TEST(DrawGroup, GroupedShadersReadTheSlotsArrays) {
  const std::string lit = GroupedVertexShader(Shaders::Lit().vertex, true);
  const std::string slots = "[" + std::to_string(DrawGroup::kSlots) + "]";
  EXPECT_NE(lit.find("uModels" + slots), std::string::npos) << lit;
  EXPECT_NE(lit.find("uNormalMats" + slots), std::string::npos);
  EXPECT_NE(lit.find("uLooks" + slots), std::string::npos);
  EXPECT_EQ(lit.find("uniform mat4 uModel;"), std::string::npos);
  const std::string shadow = GroupedVertexShader(Shaders::ShadowDepth().vertex, false);
  EXPECT_NE(shadow.find("uModels" + slots), std::string::npos) << shadow;
  EXPECT_TRUE(GroupedVertexShader("void main() { gl_Position = vec4(0.0); }", false).empty());
  EXPECT_TRUE(GroupedVertexShader(nullptr, true).empty());
}
