/*
 * Checks how the court manager builds the current and next court from separate lists of floors and
 * prop sets, and how it slides from one court to the other. A court is compared as a "floor/props"
 * pair of names, so one string shows which entry was picked from each list. The lists and
 * containers must be filled before the manager's object becomes active, and GenerateCourts comes
 * before a transition. Preferences are wiped around each test so that nothing stored carries over.
 */
#include <gtest/gtest.h>

#include "game/controllers/CameraController.h"
#include "game/controllers/CourtManager.h"
#include "packages/tech/BinaryPrefs.h"
#include "platform/app/Runtime.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineState.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/vcam/DollyPath.h"
#include "platform/vcam/VirtualCamera.h"

namespace {
// A court manager with its two containers and a hoop, courts from a
// definition of `floors` floors and `props` prop sets named by index.
class CourtManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EngineState::Reset();
    BinaryPrefs::DropUnsaved();
    BinaryPrefs::DeleteAll();
    SceneManager::CreateEmptyScene();
  }
  void TearDown() override {
    EngineState::Reset();
    BinaryPrefs::DeleteAll();
  }
  CourtManager* Make(int floors, int props) {
    GameObject* go = GameObject::Create("CourtManager");
    // While the object is inactive the component's start-up is held back; otherwise it would run
    // with empty lists and null containers.
    go->SetActive(false);  // fields first, as the scene data sets them
    auto* c = go->AddComponent<CourtManager>();
    for (int i = 0; i < floors; ++i) c->_courtDefinition._courtFloors.push_back({"F" + std::to_string(i)});
    for (int i = 0; i < props; ++i) c->_courtDefinition._props.push_back({"P" + std::to_string(i), {}});
    c->_currentCourtParent = GameObject::Create("Current");
    c->_nextCourtParent = GameObject::Create("Next");
    c->_hoop = GameObject::Create("Hoop");
    // The height of 3 is what the transition test expects the hoop to return to.
    c->_hoop->transform()->set_position({0, 3, 0});
    go->SetActive(true);
    return c;
  }
  // A null reference reads as "-", so a court without floor and props compares as "-/-" instead of
  // crashing the test.
  static std::string Name(const Ref<GameObject>& go) { return go ? go->name() : "-"; }
  static std::string Court(const CourtGroup& g) { return Name(g.floor) + "/" + Name(g.props); }
  static void Seconds(float s) {
    for (int i = 0; i < static_cast<int>(s * 60.0f + 0.5f); ++i) Engine::Tick(1.0f / 60.0f);
  }
};
}  // namespace

TEST_F(CourtManagerTest, LevelsPickFloorsAndPropsIndependently) {
  // Without a level manager the level reads as 1.
  CourtManager* courts = Make(3, 2);
  courts->GenerateCourts();
  EXPECT_EQ(Court(courts->_currentCourtGroup), "Court_F0(Clone)/Props_P0(Clone)");
  EXPECT_EQ(Court(courts->_nextCourtGroup), "Court_F1(Clone)/Props_P1(Clone)");
  // Level 4 plays (3 mod 3, 3 mod 2) and shows the next ones, prop index P wrapping once.
  Transform* parent = courts->_nextCourtParent->transform();
  // The numbers are a floor index and a prop index. For level 4 the current court has 3 mod 3 = 0
  // and 3 mod 2 = 1; the next has floor 4 mod 3 = 1 and prop 1 + 1 = 2, which wraps to 0.
  EXPECT_EQ(Court(courts->GenerateLevel(parent, 0, 1)), "Court_F0(Clone)/Props_P1(Clone)");
  EXPECT_EQ(Court(courts->GenerateLevel(parent, 1, 2)), "Court_F1(Clone)/Props_P0(Clone)");
  // The next container stands 50 units on, both under the manager.
  EXPECT_FLOAT_EQ(courts->_nextCourtParent->transform()->position().x, 50.0f);
  EXPECT_EQ(courts->_currentCourtParent->transform()->parent(), courts->transform());
}

TEST_F(CourtManagerTest, OneFloorAndOnePropSetServeBothCourts) {
  CourtManager* courts = Make(1, 1);
  courts->GenerateCourts();
  EXPECT_EQ(Court(courts->_currentCourtGroup), "Court_F0(Clone)/Props_P0(Clone)");
  // The next index, 1, wraps to 0 in lists of one entry, so both courts look the same.
  EXPECT_EQ(Court(courts->_nextCourtGroup), "Court_F0(Clone)/Props_P0(Clone)");
}

TEST_F(CourtManagerTest, EmptyListsBuildBareCourts) {
  LogCapture cap;
  CourtManager* courts = Make(0, 0);
  courts->GenerateCourts();
  EXPECT_EQ(Court(courts->_currentCourtGroup), "-/-");
  // Even a bare court keeps its container; only the floor and the props are left out.
  EXPECT_TRUE(courts->_currentCourtGroup.container);
  EXPECT_TRUE(cap.Contains("no floors"));
  EXPECT_TRUE(cap.Contains("no prop sets"));
}

TEST_F(CourtManagerTest, TransitionSlidesTheNextCourtIn) {
  GameObject* rigObject = GameObject::Create("Rig");
  auto* rig = rigObject->AddComponent<CameraController>();
  auto* cam = GameObject::Create("CMFollowPlayer")->AddComponent<VirtualCamera>();
  // The transition switches this camera off at once and on again at its end, which the test
  // follows through enabled().
  rig->CMFollowPlayer = cam;
  CourtManager* courts = Make(3, 3);
  courts->GenerateCourts();
  Engine::Tick(1.0f / 60.0f);

  float completedAt = -1.0f;
  float t = 0.0f;
  // `t` grows after each tick, so the time stored here is up to one frame early, well within the
  // tolerance of 0.05.
  courts->GenerateNextCourt([&] { completedAt = t; });
  EXPECT_FALSE(cam->enabled());
  bool cameraBackBy8 = false;
  // Nine seconds cover both the callback near 2.95 s and the camera's return, which must fall
  // after 8 s.
  for (int i = 0; i < 9 * 60; ++i) {
    Engine::Tick(1.0f / 60.0f);
    t += 1.0f / 60.0f;
    if (t < 8.0f && cam->enabled()) cameraBackBy8 = true;
  }
  EXPECT_NEAR(completedAt, 2.95f, 0.05f);
  EXPECT_FALSE(cameraBackBy8);
  EXPECT_TRUE(cam->enabled());
  // The level's next court is now current, at x = 0, and a new next court stands at 50.
  EXPECT_EQ(Court(courts->_currentCourtGroup), "Court_F1(Clone)/Props_P1(Clone)");
  // At level 1 the next index is 1 for floor and props alike, so the fresh next court matches the
  // one that has just slid in.
  EXPECT_EQ(Court(courts->_nextCourtGroup), "Court_F1(Clone)/Props_P1(Clone)");  // level still 1 here
  EXPECT_NEAR(courts->_currentCourtParent->transform()->position().x, 0.0f, 1e-3f);
  EXPECT_NEAR(courts->_nextCourtParent->transform()->position().x, 50.0f, 1e-3f);
  // Whatever the transition does to the hoop on the way, it must end at its old height and full
  // scale.
  EXPECT_NEAR(courts->_hoop->transform()->position().y, 3.0f, 1e-3f);
  EXPECT_NEAR(courts->_hoop->transform()->localScale().x, 1.0f, 1e-3f);
}
