#include <gtest/gtest.h>

#include "platform/app/Runtime.h"
#include "platform/core/EngineState.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EngineState::Reset();
    SceneManager::CreateEmptyScene();
    Screen::SetSize(540, 960);
    auto* go = GameObject::Create("cam");
    go->set_tag("MainCamera");
    cam = go->AddComponent<Camera>();
    go->transform()->set_position({1, 2, -5});
  }
  Camera* cam = nullptr;
};

TEST_F(CameraTest, WorldFrameIsLeftHandedOnScreen) {
  // Looking along +z: +x is to the right of the screen and +y up.
  Vector3 centre = cam->WorldToScreenPoint({1, 2, 5});
  EXPECT_NEAR(centre.x, 270, 1e-3f);
  EXPECT_NEAR(centre.y, 480, 1e-3f);
  EXPECT_NEAR(centre.z, 10, 1e-4f);
  EXPECT_GT(cam->WorldToScreenPoint({2, 2, 5}).x, 270);
  EXPECT_GT(cam->WorldToScreenPoint({1, 3, 5}).y, 480);
  // Turned 90° clockwise seen from above, the camera looks along +x.
  cam->transform()->set_eulerAngles({0, 90, 0});
  EXPECT_NEAR(cam->WorldToScreenPoint({11, 2, -5}).x, 270, 1e-3f);
  EXPECT_LT(cam->WorldToScreenPoint({11, 2, -4}).x, 270) << "+z is now on the left";
}

TEST_F(CameraTest, ScreenAndWorldPointsRoundTrip) {
  cam->transform()->set_eulerAngles({20, -35, 5});
  cam->fieldOfView = 50;
  for (Vector3 s : {Vector3{10, 20, 3}, Vector3{270, 480, 8}, Vector3{530, 950, 0.5f}}) {
    Vector3 w = cam->ScreenToWorldPoint(s);
    Vector3 back = cam->WorldToScreenPoint(w);
    EXPECT_NEAR(back.x, s.x, 1e-2f);
    EXPECT_NEAR(back.y, s.y, 1e-2f);
    EXPECT_NEAR(back.z, s.z, 1e-4f);
    Ray ray = cam->ScreenPointToRay(s);
    // The world point lies on the ray through its screen point.
    Vector3 toPoint = w - ray.origin;
    EXPECT_NEAR(glm::length(glm::cross(toPoint, ray.direction)), 0.0f, 1e-3f);
  }
  // The top edge of the view is half the field of view above the axis.
  cam->transform()->set_eulerAngles({0, 0, 0});
  Vector3 top = cam->ScreenToWorldPoint({270, 960, 1});
  EXPECT_NEAR(std::atan2(top.y - 2, 1.0f) * Mathf::Rad2Deg, 25.0f, 1e-3f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCamera) {
  auto* other = GameObject::Create("other")->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), cam);
  cam->set_enabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  other->gameObject()->set_tag("MainCamera");
  EXPECT_EQ(Camera::main(), other);
}
