// Virtual cameras and the brain that shows them.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "platform/app/Runtime.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineState.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/vcam/CameraBrain.h"
#include "platform/vcam/DollyPath.h"
#include "platform/vcam/VirtualCamera.h"

namespace {
// Twenty frames make one second, the length of the default blend, so ten frames are its midpoint.
constexpr float kDt = 0.05f;

// Sets up one object holding both the camera and the brain in an empty scene. The brain moves its
// own transform to what it shows, so Shown() reads the picture's position from there. Tests add
// virtual cameras with Cam(), let the brain react with Frames(), then look at the result.
struct CameraBrainTest : ::testing::Test {
  CameraBrain* brain = nullptr;
  Camera* camera = nullptr;
  void SetUp() override {
    EngineState::Reset();
    SceneManager::CreateEmptyScene();
    auto* main = GameObject::Create("Main Camera");
    main->set_tag("MainCamera");
    camera = main->AddComponent<Camera>();
    brain = main->AddComponent<CameraBrain>();
  }
  // Cameras made with the default priority tie, so the one created last takes over at the next
  // frame. Many tests start a blend just by calling this again.
  VirtualCamera* Cam(const std::string& name, const Vector3& at, int priority = 10) {
    auto* go = GameObject::Create(name);
    go->transform()->set_position(at);
    auto* cam = go->AddComponent<VirtualCamera>();
    cam->Priority = priority;
    return cam;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::Tick(kDt);
  }
  Vector3 Shown() const { return brain->transform()->position(); }
};
}  // namespace

// After the first cut, only activeCamera() is checked: it names the new camera at once, while the
// shown position would still be blending.
TEST_F(CameraBrainTest, ShowsTheLiveCameraOfHighestPriorityAndTheNewestOnATie) {
  VirtualCamera* low = Cam("Low", Vector3(1, 0, 0), 5);
  VirtualCamera* high = Cam("High", Vector3(2, 0, 0), 20);
  Frames(1);
  EXPECT_EQ(brain->activeCamera(), high);
  EXPECT_EQ(Shown(), Vector3(2, 0, 0)) << "the first camera is a cut";
  high->gameObject()->SetActive(false);
  Frames(1);
  EXPECT_EQ(brain->activeCamera(), low);
  VirtualCamera* other = Cam("Other", Vector3(3, 0, 0), 5);
  Frames(1);
  EXPECT_EQ(brain->activeCamera(), other) << "same priority: the most recently activated wins";
  low->gameObject()->SetActive(false);
  // Switching it off and on makes Low the most recently activated, so it now beats Other, although
  // Other was created later.
  low->gameObject()->SetActive(true);
  Frames(1);
  EXPECT_EQ(brain->activeCamera(), low);
  low->set_enabled(false);
  Frames(1);
  EXPECT_EQ(brain->activeCamera(), other) << "a disabled camera is not live";
  EXPECT_EQ(CameraBrain::main(), brain);
  low->set_enabled(true);
  Object::Destroy(low->gameObject());
  // Updates the brain without an engine tick, so Low is still waiting to be destroyed. Being
  // enabled again would otherwise let it compete with Other.
  brain->ManualUpdate(kDt);
  EXPECT_EQ(brain->activeCamera(), other) << "a camera on its way out is not live, even before it goes";
  Object::Destroy(other->gameObject());
  Frames(1);
  EXPECT_EQ(brain->activeCamera(), nullptr);
}

TEST_F(CameraBrainTest, BlendsEaseInOutOverOneSecondByDefault) {
  VirtualCamera* a = Cam("PlayerCam", Vector3(0, 0, 0));
  a->fieldOfView = 40;
  Frames(1);
  VirtualCamera* b = Cam("BallCam", Vector3(10, 0, 0));
  b->fieldOfView = 60;
  Frames(5);  // 0.25 s
  EXPECT_TRUE(brain->isBlending());
  // The curve is 3t² - 2t³: at t = 0.25 that is 0.1875 - 0.03125 = 0.15625. The frame that first
  // sees BallCam already advances the blend, so five frames are a full 0.25 s.
  EXPECT_NEAR(Shown().x, 10 * 0.15625f, 1e-3f) << "eased: slower than linear at the start";
  Frames(5);  // 0.5 s
  EXPECT_NEAR(Shown().x, 5.0f, 1e-3f);
  EXPECT_NEAR(camera->fieldOfView, 50.0f, 1e-3f) << "the lens blends too";
  Frames(10);
  EXPECT_FALSE(brain->isBlending());
  EXPECT_NEAR(Shown().x, 10.0f, 1e-4f);
}

TEST_F(CameraBrainTest, CustomBlendsOverrideTheDefaultForTheirPair) {
  // An entry names the camera left, the camera entered and the blend between them, so this one
  // covers BallCam to PlayerCam and not the way back.
  brain->customBlends.push_back({"BallCam", "PlayerCam", {CameraBlendDefinition::Style::Linear, 0.5f}});
  brain->customBlends.push_back({CameraBrain::kAnyCamera, "Board", {CameraBlendDefinition::Style::Cut, 0.0f}});
  VirtualCamera* player = Cam("PlayerCam", Vector3(0, 0, 0));
  VirtualCamera* ball = Cam("BallCam", Vector3(10, 0, 0), 20);
  Frames(1);
  ball->gameObject()->SetActive(false);
  Frames(5);
  // The default one-second ease would still be near x = 8.4 at this point.
  EXPECT_NEAR(Shown().x, 5.0f, 1e-3f) << "linear, half of a 0.5 s blend";
  Frames(5);
  EXPECT_NEAR(Shown().x, 0.0f, 1e-4f);
  EXPECT_EQ(brain->activeCamera(), player);
  Cam("Board", Vector3(0, 7, 0), 30);
  Frames(1);
  EXPECT_EQ(Shown(), Vector3(0, 7, 0)) << "any camera to Board: a cut";
}

TEST_F(CameraBrainTest, NewCameraDuringABlendStartsFromWhatIsOnScreen) {
  Cam("A", Vector3(0, 0, 0));
  Frames(1);
  VirtualCamera* b = Cam("B", Vector3(10, 0, 0));
  Frames(10);  // halfway: x = 5
  b->gameObject()->SetActive(false);
  // C has the same x as the halfway picture, so a blend that starts from the screen keeps x at 5
  // throughout. One starting from A would show about 0.04 after the first frame.
  Cam("C", Vector3(5, 10, 0));
  Frames(1);
  EXPECT_NEAR(Shown().x, 5.0f, 0.05f) << "no jump back to A";
  Frames(20);
  EXPECT_NEAR(Vec3::Distance(Shown(), Vector3(5, 10, 0)), 0.0f, 1e-4f);
}

TEST_F(CameraBrainTest, TransposerFollowsItsTargetAndLooksAtIt) {
  auto* player = GameObject::Create("Player");
  player->transform()->set_position(Vector3(1, 0, 1));
  player->transform()->set_rotation(Quat::Euler(0, 90, 0));  // facing +x
  VirtualCamera* cam = Cam("PlayerCam", Vector3(0, 0, 0));
  cam->body = VirtualCamera::Body::Transposer;
  cam->Follow = player->transform();
  cam->LookAt = player->transform();
  // Turned 90 degrees, the target's backward 5 becomes -5 along world x, so the camera belongs at
  // (1 - 5, 0 + 2, 1) = (-4, 2, 1).
  cam->followOffset = Vector3(0, 2, -5);
  Frames(1);
  EXPECT_NEAR(Vec3::Distance(Shown(), Vector3(-4, 2, 1)), 0.0f, 1e-4f) << "5 m behind, 2 m up, in the target's frame";
  Vector3 look = brain->transform()->forward();
  EXPECT_NEAR(Vec3::Dot(look, Vec3::Normalized(Vector3(5, -2, 0))), 1.0f, 1e-4f);
  player->transform()->set_position(Vector3(3, 0, 1));
  Frames(1);
  // The camera covers the whole move in a single frame: 3 - 5 = -2.
  EXPECT_NEAR(Shown().x, -2.0f, 1e-4f);
}

TEST_F(CameraBrainTest, TrackedDollyRunsToThePointOfThePathNearestTheTarget) {
  auto* rail = GameObject::Create("Path");
  rail->transform()->set_position(Vector3(0, 4, -2));
  auto* path = rail->AddComponent<DollyPath>();
  // Waypoints are local to the path's object; in the world this rail runs from (-5, 4, -2) to (5,
  // 4, -2).
  path->waypoints = {{-5, 0, 0}, {0, 0, 0}, {5, 0, 0}};
  auto* ball = GameObject::Create("0");
  ball->transform()->set_position(Vector3(2, 3, 6));
  VirtualCamera* cam = Cam("BallCam", Vector3(0, 0, 0));
  cam->SetDollyPath(path);
  cam->Follow = ball->transform();
  cam->lookAtFollow = true;
  Frames(1);
  EXPECT_NEAR(Vec3::Distance(Shown(), Vector3(2, 4, -2)), 0.0f, 1e-3f);
  // Path positions count waypoints: x = 2 lies between waypoint 1 at x = 0 and waypoint 2 at x =
  // 5.
  EXPECT_GT(cam->pathPosition, 1.0f);
  EXPECT_LT(cam->pathPosition, 2.0f);
  ball->transform()->set_position(Vector3(40, 0, 0));
  Frames(1);
  EXPECT_NEAR(Vec3::Distance(Shown(), Vector3(5, 4, -2)), 0.0f, 1e-3f) << "held at the end of an open path";
  EXPECT_GT(brain->transform()->forward().x, 0.9f) << "looking at the ball";
}

TEST(DollyPath, CurvesThroughItsWaypointsAndWrapsWhenLooped) {
  EngineState::Reset();
  SceneManager::CreateEmptyScene();
  auto* go = GameObject::Create("Path");
  auto* path = go->AddComponent<DollyPath>();
  path->waypoints = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {1, -1, 0}};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(Vec3::Distance(path->EvaluatePosition(i), path->waypoints[i]), 0.0f, 1e-5f);
  EXPECT_FLOAT_EQ(path->MaxPosition(), 3.0f);
  path->looped = true;
  // Closing the loop adds a segment from the last waypoint back to the first, so position 4 is
  // waypoint 0 again.
  EXPECT_FLOAT_EQ(path->MaxPosition(), 4.0f);
  EXPECT_NEAR(Vec3::Distance(path->EvaluatePosition(4.0f), path->waypoints[0]), 0.0f, 1e-5f);
  EXPECT_NEAR(path->FindClosestPoint(Vector3(1, -3, 0)), 3.0f, 1e-3f);
  path->waypoints.clear();
  EXPECT_EQ(path->EvaluatePosition(2.0f), Vector3(0.0f)) << "an empty path is a point";
  EXPECT_EQ(path->FindClosestPoint(Vector3(1, 1, 1)), 0.0f);
}

TEST(DollyPath, ClosestPointFollowsAPathThatMovesOrChangesShape) {
  EngineState::Reset();
  SceneManager::CreateEmptyScene();
  auto* rail = GameObject::Create("Path");
  auto* path = rail->AddComponent<DollyPath>();
  path->waypoints = {{0, 0, 0}, {4, 0, 0}, {8, 0, 0}};
  // A new path in the same place, searched once, gives the answer afresh.
  auto fresh = [&](const Vector3& point) {
    auto* go = GameObject::Create("Fresh");
    go->transform()->SetPositionAndRotation(rail->transform()->position(), rail->transform()->rotation());
    auto* p = go->AddComponent<DollyPath>();
    p->waypoints = path->waypoints;
    p->looped = path->looped;
    return p->FindClosestPoint(point);
  };
  // Searches once before any change, so whatever the path keeps from a search is already out of
  // date when the cases alter it.
  EXPECT_NEAR(path->FindClosestPoint({4, 1, 0}), 1.0f, 1e-3f);
  struct Case {
    const char* what;
    std::function<void()> change;
    Vector3 point;
    // Whether the change must give a different answer for the same point. It is false for the case
    // that leaves the path alone.
    bool moves = true;
  };
  // Each change is made after the previous ones (the loop's point is where
  // the path will be by then: moved and turned).
  rail->transform()->SetPositionAndRotation(Vector3(2, 0, 0), Quat::Euler(0, 90, 0));
  // The rail is put briefly in the pose it will have by the last case, to turn a local point into
  // world space. The next line puts it back, since the cases start from the origin.
  const Vector3 nearClosingSide = rail->transform()->TransformPoint({3, 0, 1});
  rail->transform()->SetPositionAndRotation(Vector3(0.0f), Quat::Euler(0, 0, 0));
  const Case cases[] = {
      {"the same path, another point", [] {}, {6, 1, 0}, false},
      {"the path moved", [&] { rail->transform()->set_position(Vector3(2, 0, 0)); }, {6, 1, 0}},
      {"the path turned", [&] { rail->transform()->set_rotation(Quat::Euler(0, 90, 0)); }, {0, 0, -5}},
      {"a waypoint moved",
       [&] {
         // Written straight into the vector, with no call that tells the path its shape changed;
         // the next search has to notice by itself.
         path->waypoints[2] = {4, 0, 4};
       },
       {0, 0, -5}},
      {"closed into a loop", [&] { path->looped = true; }, nearClosingSide},
  };
  for (const auto& c : cases) {
    // Uses the same point as the search after the change, so a different answer can come only from
    // the path.
    const float before = path->FindClosestPoint(c.point);
    c.change();
    const float after = path->FindClosestPoint(c.point);
    EXPECT_EQ(after, fresh(c.point)) << c.what;
    if (c.moves) {
      EXPECT_NE(after, before) << c.what;
    }
  }
}

// The search's kept curve terms give the very sums EvaluatePosition does:
// the answer matches the plain search through EvaluatePosition bit for bit.
TEST(DollyPath, ClosestPointIsThePlainSearchBitForBit) {
  EngineState::Reset();
  SceneManager::CreateEmptyScene();
  auto* rail = GameObject::Create("Path");
  rail->transform()->SetPositionAndRotation(Vector3(1.3f, 2.1f, -0.7f), Quat::Euler(10, 37, 5));
  auto* path = rail->AddComponent<DollyPath>();
  path->waypoints = {{0, 0, 0}, {1.5f, 1, 0.3f}, {2.2f, 0, -1}, {1, -1.7f, 0.5f}, {-0.4f, 0.2f, 0.9f}};
  // The reference search. It samples 16 positions per segment, then halves the step twelve times
  // around the best one, from 1/32 down to 1/65536. To match it bit for bit, FindClosestPoint has
  // to settle on the same candidate, so changes to its sampling, tie-breaking or rounding show up
  // here.
  auto plain = [&](const Vector3& point) {
    const float max = path->MaxPosition();
    const int samples = static_cast<int>(max) * 16;
    float best = 0.0f, bestD = 1e30f;
    for (int s = 0; s <= samples; ++s) {
      float p = max * static_cast<float>(s) / static_cast<float>(samples);
      float d = Vec3::SqrMagnitude(path->EvaluatePosition(p) - point);
      // Strictly nearer, so of two equally distant positions the earlier one stays.
      if (d < bestD) {
        bestD = d;
        best = p;
      }
    }
    float step = 1.0f / 16;
    for (int round = 0; round < 12; ++round) {
      step *= 0.5f;
      // Both candidates are computed before the loop body runs, so the second is still measured
      // from the round's starting best even when the first one improves it.
      for (float p : {best - step, best + step}) {
        // On a loop a candidate may step below 0 or past the end; it is left as it is here and
        // wrapped into range on return.
        float q = path->looped ? p : Mathf::Clamp(p, 0.0f, max);
        float d = Vec3::SqrMagnitude(path->EvaluatePosition(q) - point);
        if (d < bestD) {
          bestD = d;
          best = q;
        }
      }
    }
    return path->looped ? Mathf::Repeat(best, max) : Mathf::Clamp(best, 0.0f, max);
  };
  const Vector3 points[] = {{0, 0, 0},  {3, 3, 3},       {-5, 0, 2}, {2.5f, 2, -1.5f},
                            {1, -4, 0}, {0.2f, 2, 0.1f}, {40, -9, 3}};
  for (bool looped : {false, true}) {
    path->looped = looped;
    for (const Vector3& p : points) {
      // The same path answers for all the points and then again as a loop, so terms kept from
      // earlier searches are reused and have to be renewed when looped changes.
      const float kept = path->FindClosestPoint(p), expected = plain(p);
      // Compares the bytes, which is stricter than ==: 0.0 and -0.0 would count as different.
      EXPECT_EQ(std::memcmp(&kept, &expected, sizeof(float)), 0)
          << (looped ? "looped " : "open ") << p.x << "," << p.y << "," << p.z << ": " << kept << " vs " << expected;
    }
  }
}
