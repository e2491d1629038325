// Pictures of the test scene without any X server (SDL's offscreen EGL driver).
#include <gtest/gtest.h>

#include <stb_image.h>

#include <cstdlib>
#include <filesystem>

#include "platform/app/Runtime.h"
#include "platform/app/WindowedRun.h"
#include "platform/core/Application.h"
#include "platform/core/EngineState.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UIWalker.h"
#include "support/RenderTestScene.h"

namespace {
// Pixels are three bytes each, top row first as stb_image gives them, while At takes y upwards as
// the UI rectangles do.
struct Picture {
  int w = 0, h = 0;
  std::vector<unsigned char> px;
  bool Load(const std::string& path) {
    int n = 0;
    // The 3 makes stb_image convert to RGB whatever the file holds; n receives the file's own
    // channel count and is not used.
    unsigned char* d = stbi_load(path.c_str(), &w, &h, &n, 3);
    if (!d) return false;
    px.assign(d, d + static_cast<std::ptrdiff_t>(w) * h * 3);
    stbi_image_free(d);
    return true;
  }
  // Average colour of a small square around window pixel (x, y), y up.
  Color At(float x, float y) const {
    // Flips y to the image's row order: with h = 960, y = 930 is row 29 from the top.
    int cx = static_cast<int>(x), cy = h - 1 - static_cast<int>(y);
    float r = 0, g = 0, b = 0;
    int n = 0;
    for (int j = cy - 2; j <= cy + 2; ++j)
      for (int i = cx - 2; i <= cx + 2; ++i) {
        // Near an edge only the pixels inside the picture count, so the average is over fewer than
        // 25. A square wholly outside leaves n at 0, which the max below turns into 1, and the
        // result is black.
        if (i < 0 || j < 0 || i >= w || j >= h) continue;
        const unsigned char* p =
            &px[(static_cast<std::size_t>(j) * static_cast<std::size_t>(w) + static_cast<std::size_t>(i)) * 3];
        r += p[0];
        g += p[1];
        b += p[2];
        ++n;
      }
    n = std::max(1, n);
    return {r / n / 255.0f, g / n / 255.0f, b / n / 255.0f, 1};
  }
};

// Runs the test scene in a window until its screenshot is written and returns the file's path. The
// engine is reset at the start, not the end, so the scene's objects can still be looked up
// afterwards. The checks are EXPECT_ because ASSERT_ needs a function that returns void.
std::string Shoot(float at, const std::string& name) {
  EngineState::Reset();
  RenderTestScene::Register();
  EXPECT_TRUE(SceneManager::LoadSceneNow(RenderTestScene::kName));
  std::string path = (std::filesystem::path(Application::persistentDataPath()) / name).string();
  WindowOptions o;
  o.screenshotPath = path;
  o.screenshotAt = at;
  o.audio = false;
  EXPECT_EQ(RunWindowed(o), 0);
  return path;
}

// Needs the scene that Shoot loaded. If the object is missing, the failure is recorded and the
// centre of the initial rectangle is returned, so the test goes on.
Vector2 CentreOf(const std::string& object) {
  Rect r{};
  GameObject* go = GameObject::Find(object);
  EXPECT_NE(go, nullptr) << object;
  if (go) {
    EXPECT_TRUE(UIWalker::ScreenRect(go, r));
  }
  return r.center();
}
}  // namespace

TEST(OffscreenRender, ScreenshotShowsSkyCourtAndWidgets) {
  std::string path = Shoot(1.0f, "shot.png");
  Picture p;
  ASSERT_TRUE(p.Load(path)) << path;
  EXPECT_EQ(p.w, 540);
  EXPECT_EQ(p.h, 960);
  Color sky = p.At(30, 930);
  EXPECT_GT(sky.b, sky.r) << "blue sky at the top";
  Vector2 b = CentreOf("PlayButton");
  Color button = p.At(b.x - 70, b.y);
  EXPECT_GT(button.r, 0.8f) << "orange button";
  EXPECT_LT(button.b, 0.45f);
  Vector2 pc = CentreOf("Panel");
  Color panel = p.At(pc.x + 200, pc.y + 20);
  EXPECT_LT(panel.r, 0.25f) << "dark panel";
  Vector2 sc = CentreOf("Slider");
  Color fill = p.At(sc.x - 150, sc.y);
  EXPECT_GT(fill.g, fill.r + 0.2f) << "green slider fill";
  Color floor = p.At(270, 300);
  EXPECT_GT(floor.r, floor.b) << "wooden floor";

  // Within a tolerance, the same picture as the one in docs/ (another Mesa may
  // round differently; a changed scene needs a new picture).
  Picture golden;
  std::string docs = std::string(BACKSPIN_SOURCE_ASSETS) + "/../docs/render_test.png";
  // The colour checks above have run by now, so without a reference only the comparison is
  // skipped.
  if (!golden.Load(docs)) GTEST_SKIP() << "no reference picture";
  ASSERT_EQ(golden.px.size(), p.px.size());
  double sum = 0;
  std::size_t far = 0;
  for (std::size_t i = 0; i < p.px.size(); ++i) {
    int d = std::abs(static_cast<int>(p.px[i]) - static_cast<int>(golden.px[i]));
    sum += d;
    if (d > 40) ++far;
  }
  // The two limits catch different changes: the mean shows a slight shift over the whole picture,
  // the count a strong change in a small part. Both are per colour byte, not per pixel: 540 x 960
  // x 3 = 1555200 bytes, so fewer than 15552 may differ by more than 40.
  EXPECT_LT(sum / static_cast<double>(p.px.size()), 2.0);
  EXPECT_LT(static_cast<double>(far) / static_cast<double>(p.px.size()), 0.01);
}

// Textures and meshes kept from the first window's scene must not keep that
// context's GL names in the second (they name other objects there, or none).
TEST(OffscreenRender, ASecondWindowDrawsTheSamePicture) {
  Picture first, second;
  ASSERT_TRUE(first.Load(Shoot(1.0f, "first.png")));
  ASSERT_TRUE(second.Load(Shoot(1.0f, "second.png")));
  // The loop indexes both pictures by the first one's size, so a mismatch has to end the test
  // here.
  ASSERT_EQ(first.px.size(), second.px.size());
  std::size_t far = 0;
  for (std::size_t i = 0; i < first.px.size(); ++i)
    if (std::abs(static_cast<int>(first.px[i]) - static_cast<int>(second.px[i])) > 40) ++far;
  EXPECT_LT(static_cast<double>(far) / static_cast<double>(first.px.size()), 0.001);
}

// No window is run after the reset, so the renderer must report that it is not ready and a
// screenshot must fail with a logged reason. The log capture has to exist before the call to catch
// that message.
TEST(OffscreenRender, HeadlessRunsDrawNothing) {
  EngineState::Reset();
  EXPECT_FALSE(Renderer::ready());
  LogCapture log;
  EXPECT_FALSE(
      Renderer::SaveScreenshot((std::filesystem::path(Application::persistentDataPath()) / "none.png").string()));
  EXPECT_TRUE(log.Contains("Screenshot failed: nothing has been drawn"));
}
