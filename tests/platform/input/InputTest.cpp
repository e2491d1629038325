/*
 * Checks that pointer events, scripted or pushed by hand, show in the mouse-button queries in the
 * right frame. Down and up last one frame, while the held state follows the latest event.
 */
#include "platform/core/CoreFixture.h"
#include "platform/input/Input.h"

using InputTest = CoreTest;

TEST_F(InputTest, ScriptedPressesArriveInTheirFrames) {
  auto script = std::make_shared<ScriptedInput>();
  // Pressed at 0.10 s and held for 0.35 s, so the release falls due at 0.45 s, between frames 22
  // and 23.
  script->Tap(0.1f, 0.35f, {270, 400});
  Input::SetSource(script);
  struct Probe : ComponentT<Probe> {
    std::vector<std::string> seen;
    void Update() override {
      if (Input::GetMouseButtonDown(0)) seen.push_back("down@" + std::to_string(Time::frameCount()));
      if (Input::GetMouseButtonUp(0)) seen.push_back("up@" + std::to_string(Time::frameCount()));
      if (Input::GetButton("Fire1") != Input::GetMouseButton(0)) seen.push_back("fire1 mismatch");
    }
  };
  auto* p = GameObject::Create("probe")->AddComponent<Probe>();
  Frames(40, 0.02f);
  // 0.10 s is frame 5 at 20 ms a frame; 0.45 s is frame 23.
  EXPECT_EQ(p->seen, (std::vector<std::string>{"down@5", "up@23"}));
  EXPECT_EQ(Input::mousePosition().x, 270.0f);
  EXPECT_TRUE(script->finished());
}

TEST_F(InputTest, PressAndReleaseInOneFrameStillCount) {
  // Both events are queued before the frame runs; neither edge may cancel the other.
  Input::Push({PointerEvent::Kind::Press, {1, 2}});
  Input::Push({PointerEvent::Kind::Release, {1, 2}});
  Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  Frames(1);
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
}
