/*
 * Follows single shots in the classic scene, from the press through the meter and the launch to
 * the score, along with what surrounds them: the first-play prompt, haptics, the shooter's move
 * and the net. Shots come either from pointer events pushed by the test or from the perfect bot,
 * which must be chosen before Ready loads the scene. Ready returns once a ball is in hand and the
 * shooter is idle, and each test goes on from there.
 */
#include "ClassicSceneFixture.h"

#include "game/gameplay/BallLauncher.h"
#include "game/gameplay/BallPool.h"
#include "platform/input/Input.h"
#include "platform/physics/Cloth.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Text.h"

namespace {
const Vector2 kOpenCourt{270, 600};  // a point of the screen with no widget on it
void Press() { Input::Push({PointerEvent::Kind::Press, kOpenCourt}); }
void Release() { Input::Push({PointerEvent::Kind::Release, kOpenCourt}); }
}  // namespace

class ClassicShotTest : public ClassicSceneTest {
 protected:
  // Uses EXPECT because gtest's ASSERT macros return without a value and so do not compile in a
  // function that returns a pointer.
  PlayerController* Ready() {
    Load();
    PlayerController* pc = PlayerController::Peek();
    EXPECT_NE(pc, nullptr);
    EXPECT_TRUE(RunUntil([pc] { return pc->ball && pc->ShootState() == 0; }, 5.0f));
    return pc;
  }
};

TEST_F(ClassicShotTest, FirstPlayShowsThePressPromptAndNoMenuThenTheMenuComesBack) {
  PlayerController* pc = Ready();
  HoopGameManager* m = HoopGameManager::Instance();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(HoopGameManager::FirstPlay(), 1);
  EXPECT_FALSE(m->ShowingMainMenu());
  EXPECT_FALSE(m->MainMenu->activeSelf());
  EXPECT_TRUE(m->tutorialPress->activeSelf());
  EXPECT_EQ(m->textTutorial1->text, "Press and Hold");
  (void)pc;
  // A later start (the first match has ended) shows the main menu.
  PlayerPrefs::SetInt("firstPlay", 0);
  PlayerPrefs::Save();
  Load();
  Frames(2);
  // Fetched again because the reload builds the scene anew and the earlier pointer belongs to the
  // old one.
  m = HoopGameManager::Instance();
  EXPECT_TRUE(m->ShowingMainMenu());
  EXPECT_TRUE(m->MainMenu->activeSelf());
  EXPECT_FALSE(m->textScore->gameObject()->activeSelf());
}

TEST_F(ClassicShotTest, AHoldOverHalfASecondIsRefusedAndAGoodOneShoots) {
  PlayerController* pc = Ready();
  Press();
  Frames(40);  // 0.67 s
  Release();
  Frames(2);
  EXPECT_EQ(pc->shots, 0);
  // The refused hold must bring the shooter back to idle, or the second press below could not
  // start a shot.
  EXPECT_EQ(pc->ShootState(), 0);
  EXPECT_FALSE(SliderUpdater::Instance()->counting());
  EXPECT_TRUE(Vibrations::Recorded().empty());
  // Released when the meter is full: counted, launched, a Success pulse.
  Press();
  ASSERT_TRUE(RunUntil([] { return SliderUpdater::Instance()->GetValue() >= 1.0f; }, 1.0f));
  Release();
  Frames(2);
  EXPECT_EQ(pc->shots, 1);
  // The hand empties at the launch, which comes some time after the release is counted, so the
  // pulse is looked for only then.
  ASSERT_TRUE(RunUntil([pc] { return !pc->ball; }, 2.0f));
  ASSERT_FALSE(Vibrations::Recorded().empty());
  EXPECT_EQ(Vibrations::Recorded().back().type, HapticTypes::Success);
  HoopGameManager* m = HoopGameManager::Instance();
  // The manager counts a shot later than the shooter does: pc->shots is already 1 here while
  // m->shoots may still be 0.
  ASSERT_TRUE(RunUntil([m] { return m->shoots == 1; }, 4.0f));
  EXPECT_EQ(m->score, 1);
}

TEST_F(ClassicShotTest, TheFifthShotMovesTheShooterRoundTheHoopAndRefillsTheRack) {
  GameConfig::Get().autoplay = GameConfig::Autoplay::Perfect;
  PlayerController* pc = Ready();
  Transform* group = pc->balls.get();
  ASSERT_NE(group, nullptr);
  Vector3 first = group->position();
  ASSERT_TRUE(RunUntil([pc] { return pc->shots == 5; }, 40.0f));
  HoopGameManager* m = HoopGameManager::Instance();
  ASSERT_TRUE(RunUntil([m] { return m->shoots == 5; }, 4.0f));
  // Two seconds after the fifth release the group has turned -45° about the hoop.
  ASSERT_TRUE(RunUntil([&] { return Vec3::Distance(group->position(), first) > 1.0f; }, 3.0f));
  // Read in the first frame that finds the group over 1 unit away. At radius 6 a turn of 45° moves
  // it about 4.6 units, so the turn has to be complete by then.
  Vector3 second = group->position();
  float a1 = std::atan2(first.x, first.z) * Mathf::Rad2Deg, a2 = std::atan2(second.x, second.z) * Mathf::Rad2Deg;
  // Adding 360 before fmod keeps the result positive across the ±180° seam: from 0° to -45° gives
  // 315, and from -170° to 145° gives 675, which also comes down to 315.
  EXPECT_NEAR(std::fmod(a2 - a1 + 360.0f, 360.0f), 315.0f, 0.5f);
  // Height is dropped, so this is the distance along the floor from the hoop's axis, which the
  // turn must leave at 6.
  EXPECT_NEAR(Vec3::Distance(Vector3(second.x, 0, second.z), Vector3(0, 0, 0)), 6.0f, 0.01f);
  // The rack lies full again with balls 5 to 9.
  BallPool* rack = pc->ballPool.get();
  ASSERT_NE(rack, nullptr);
  EXPECT_EQ(rack->BallLeft(), 25);
  for (int i = 5; i < 10; ++i) {
    ASSERT_TRUE(rack->balls[static_cast<std::size_t>(i)]);
    EXPECT_TRUE(rack->balls[static_cast<std::size_t>(i)]->activeInHierarchy()) << i;
  }
}

TEST_F(ClassicShotTest, NoHapticsWhenSwitchedOff) {
  PlayerPrefs::SetInt("HapticActive", 0);
  GameConfig::Get().autoplay = GameConfig::Autoplay::Perfect;
  PlayerController* pc = Ready();
  // Waits for the second ball to have left the hand, so that two launches have had their chance to
  // pulse.
  ASSERT_TRUE(RunUntil([pc] { return pc->shots == 2 && !pc->ball; }, 20.0f));
  EXPECT_TRUE(Vibrations::Recorded().empty());
}


TEST_F(ClassicShotTest, ThePerfectShotDropsThroughTheNetAndMovesIt) {
  // The net of the classic court reacts to each launched ball, as in the
  // level scene; it never pushes a ball back, so the make is the same.
  GameConfig::Get().autoplay = GameConfig::Autoplay::Perfect;
  PlayerController* pc = Ready();
  std::vector<Cloth*> nets = FindObjectsOfType<Cloth>();
  ASSERT_EQ(nets.size(), 1u);
  // A Ref and not the bare pointer, because the loop below tests it to stop if the net goes away.
  Ref<Cloth> net(nets[0]);
  Frames(30);
  // Taken after half a second of settling, so that the net's first sag is not counted as movement
  // caused by the ball.
  const std::vector<Vector3> hanging = net->nodePositions();
  ASSERT_TRUE(RunUntil([pc] { return pc->ballLauncher && pc->ballLauncher->ball; }, 5.0f));
  ASSERT_EQ(net->sphereColliders().size(), 1u);
  Rigidbody* shot = pc->ballLauncher->ball.get();
  ASSERT_NE(shot, nullptr);
  // The net must react to the very ball in flight, not to another one from the rack.
  EXPECT_EQ(net->sphereColliders()[0].first.get(), shot->GetComponent<SphereCollider>());
  float moved = 0.0f;
  HoopGameManager* m = HoopGameManager::Instance();
  // 150 frames are 2.5 seconds. moved keeps the largest distance of any node from its hanging
  // place over that time, so a brief swing still counts after the net has come to rest.
  for (int i = 0; i < 150 && net; ++i) {
    Frames(1);
    std::vector<Vector3> now = net->nodePositions();
    for (std::size_t k = 0; k < now.size() && k < hanging.size(); ++k)
      moved = std::max(moved, Vec3::Distance(now[k], hanging[k]));
  }
  EXPECT_EQ(m->score, 1) << "the first perfect shot is made with the net reacting";
  EXPECT_GT(moved, 0.01f) << "the ball through the net moves it";
}
