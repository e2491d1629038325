// Contact callbacks: who gets them, how often, and when they stop.
#include "platform/physics/PhysicsFixture.h"

using namespace physics_test;

// Each side's recorder must describe the other object, not its own.
TEST(PhysicsContacts, CollisionReachesBothObjectsWithTheOtherSidesNameAndTag) {
  FreshScene();
  auto* floor = MakeBox("Floor", Vector3(0, -0.5f, 0), Vector3(10, 1, 10), false, 0.0f);
  floor->set_tag("Ground");
  auto* floorRec = floor->AddComponent<ContactRecorder>();
  Rigidbody* ball = MakeBall(Vector3(0, 1, 0), "7", 0.0f);
  ball->gameObject()->set_tag("playerBall");
  auto* ballRec = ball->gameObject()->AddComponent<ContactRecorder>();
  // The 0.88 m fall takes about 0.42 s, so the ball has landed well within the second, and it must
  // not report a second enter while it lies there.
  RunSteps(1.0f);
  ASSERT_EQ(floorRec->Count("collision"), 1);
  ASSERT_EQ(ballRec->Count("collision"), 1);
  EXPECT_EQ(floorRec->hits[0].name, "7");
  EXPECT_EQ(floorRec->hits[0].tag, "playerBall");
  EXPECT_EQ(ballRec->hits[0].name, "Floor");
  EXPECT_EQ(ballRec->hits[0].tag, "Ground");
  // The floor is 1 m thick and centred at −0.5, so its top, where the contact lies, is at 0.
  EXPECT_NEAR(ballRec->hits[0].point.y, 0.0f, 0.02f);
  // Impact speed of a 0.88 m drop, seen from the floor: the ball comes down.
  EXPECT_NEAR(floorRec->hits[0].relativeVelocity.y, -std::sqrt(2 * 9.81f * 0.88f), 0.15f);
}

TEST(PhysicsContacts, TriggerEntryReachesBothObjectsOncePerEntry) {
  FreshScene();
  auto* hoop = MakeBox("Hoop", Vector3(0, 0, 0), Vector3(1, 0.05f, 1), true);
  auto* hoopRec = hoop->AddComponent<ContactRecorder>();
  Rigidbody* ball = MakeBall(Vector3(0, 1, 0), "3");
  ball->gameObject()->set_tag("opponentBall");
  auto* ballRec = ball->gameObject()->AddComponent<ContactRecorder>();
  // In one second of free fall the ball drops about 4.9 m, clean through the trigger, which gives
  // one enter and one exit.
  RunSteps(1.0f);
  EXPECT_EQ(hoopRec->Count("triggerEnter"), 1);
  EXPECT_EQ(hoopRec->Count("triggerExit"), 1);
  ASSERT_EQ(ballRec->Count("triggerEnter"), 1);
  EXPECT_EQ(hoopRec->hits[0].name, "3");
  EXPECT_EQ(hoopRec->hits[0].tag, "opponentBall");
  EXPECT_EQ(ballRec->hits[0].name, "Hoop");
  EXPECT_EQ(ballRec->Count("collision"), 0) << "a trigger is not solid";
  // Throw it back up from below: in on the way up and again on the way down.
  ball->transform()->set_position(Vector3(0, -0.5f, 0));
  // At 6 m/s it climbs about 1.8 m, to roughly 1.3, and so leaves the trigger at the top before
  // falling back. Two more entries join the first, making three.
  ball->set_velocity(Vector3(0, 6, 0));
  RunSteps(1.5f);
  EXPECT_EQ(hoopRec->Count("triggerEnter"), 3);
}

TEST(PhysicsContacts, BallBouncingTwiceOnASolidGivesTwoCollisionEnters) {
  FreshScene();
  auto* floor = MakeBox("Floor", Vector3(0, -0.5f, 0), Vector3(10, 1, 10), false, 0.8f);
  auto* rec = floor->AddComponent<ContactRecorder>();
  Rigidbody* ball = MakeBall(Vector3(0, 2, 0), "0", 0.8f);
  std::vector<float> heights;
  RunSteps(2.2f, [&] { heights.push_back(ball->position().y); });
  // The first two bounces come at about 0.6 s and 1.3 s: stop between the second and the third.
  EXPECT_EQ(rec->Count("collision"), 2);
  // Only the later half of the samples is searched, from about 1.1 s on; the starting height of 2
  // would otherwise meet the check without any bounce.
  EXPECT_GT(*std::max_element(heights.begin() + heights.size() / 2, heights.end()), 0.5f) << "it really bounced";
}

TEST(PhysicsContacts, DisabledColliderOrInactiveObjectTakesNoPart) {
  enum Case { DisableTrigger, DeactivateTrigger, DeactivateBall, DisableBallCollider };
  // Each case takes one side out in one way, in a fresh scene, and no trigger entry may reach
  // either side.
  for (Case c : {DisableTrigger, DeactivateTrigger, DeactivateBall, DisableBallCollider}) {
    SCOPED_TRACE(c);
    FreshScene();
    auto* trigger = MakeBox("Hoop", Vector3(0, 0, 0), Vector3(1, 0.05f, 1), true);
    auto* rec = trigger->AddComponent<ContactRecorder>();
    // Lies below the trigger, to show whether a ball without its collider still meets something
    // solid.
    auto* floor = MakeBox("Floor", Vector3(0, -1.5f, 0), Vector3(10, 1, 10));
    auto* floorRec = floor->AddComponent<ContactRecorder>();
    Rigidbody* ball = MakeBall(Vector3(0, 1, 0));
    auto* ballRec = ball->gameObject()->AddComponent<ContactRecorder>();
    if (c == DisableTrigger) trigger->GetComponent<Collider>()->set_enabled(false);
    if (c == DeactivateTrigger) trigger->SetActive(false);
    if (c == DeactivateBall) ball->gameObject()->SetActive(false);
    if (c == DisableBallCollider) ball->GetComponent<Collider>()->set_enabled(false);
    RunSteps(1.0f);
    EXPECT_EQ(rec->Count("triggerEnter"), 0);
    EXPECT_EQ(ballRec->Count("triggerEnter"), 0);
    if (c == DisableBallCollider) {
      // Free fall from 1 reaches about −3.9 in a second, far below the floor's top at −1.
      EXPECT_LT(ball->position().y, -2.0f) << "a body without its collider falls through everything";
      EXPECT_EQ(floorRec->Count("collision"), 0);
    }
    if (c == DeactivateBall) {
      EXPECT_FLOAT_EQ(ball->transform()->position().y, 1.0f) << "an inactive body stays put";
    }
  }
}

TEST(PhysicsContacts, ReenabledColliderTakesPartAgain) {
  FreshScene();
  auto* trigger = MakeBox("Hoop", Vector3(0, 0, 0), Vector3(1, 0.05f, 1), true);
  auto* rec = trigger->AddComponent<ContactRecorder>();
  auto* col = trigger->GetComponent<Collider>();
  // Switched off before the ball falls, so the first pass must go unheard.
  col->set_enabled(false);
  Rigidbody* ball = MakeBall(Vector3(0, 0.5f, 0));
  RunSteps(0.5f);
  EXPECT_EQ(rec->Count("triggerEnter"), 0);
  col->set_enabled(true);
  // The first fall took the ball below the trigger; it is put back and its speed cleared so that
  // the second pass repeats the first.
  ball->transform()->set_position(Vector3(0, 0.5f, 0));
  ball->set_velocity(Vector3(0.0f));
  RunSteps(0.5f);
  EXPECT_EQ(rec->Count("triggerEnter"), 1);
}

// Object::Destroy waits for the end of the frame, but the physics steps still to run in that frame
// must already treat the ball as gone.
TEST(PhysicsContacts, DestroyedBallLeavesTheWorldAtOnceAndGetsNoMoreCallbacks) {
  FreshScene();
  auto* trigger = MakeBox("Hoop", Vector3(0, 0, 0), Vector3(1, 0.02f, 1), true);
  auto* hoopRec = trigger->AddComponent<ContactRecorder>();
  // Right under the trigger: a ball that survived the trigger would hit it in the same frame.
  auto* floor = MakeBox("Floor", Vector3(0, -0.5f, 0), Vector3(10, 0.9f, 10));
  auto* floorRec = floor->AddComponent<ContactRecorder>();
  Rigidbody* ball = MakeBall(Vector3(0, 0.3f, 0));
  auto* ballRec = ball->gameObject()->AddComponent<ContactRecorder>();
  int ballCallbacks = 0;  // the recorder goes with the ball
  // Counted in a local, since the recorder and its hits cannot be read once the ball is destroyed.
  ballRec->onTriggerEnter = [&](Collider&) { ++ballCallbacks; };
  ballRec->onCollisionEnter = [&](Collision&) { ++ballCallbacks; };
  ball->set_velocity(Vector3(0, -8, 0));
  // Taken with the ball already in the world, so exactly one body fewer is expected at the end.
  int bodiesBefore = Physics::bodyCount();
  // Runs inside the contact callback. The ball's own recorder must then not hear even of this same
  // entry, nor of the floor just beneath.
  hoopRec->onTriggerEnter = [](Collider& other) { Object::Destroy(other.gameObject()); };
  // One long frame: many fixed steps run before the end-of-frame destruction.
  Engine::Tick(0.2f);
  EXPECT_EQ(hoopRec->Count("triggerEnter"), 1);
  EXPECT_EQ(ballCallbacks, 0) << "the destroyed ball is told nothing";
  EXPECT_EQ(floorRec->Count("collision"), 0);
  EXPECT_EQ(Physics::bodyCount(), bodiesBefore - 1);
}

TEST(PhysicsContacts, CallbacksGoToEveryBehaviourOfTheObject) {
  FreshScene();
  auto* trigger = MakeBox("Hoop", Vector3(0, 0, 0), Vector3(1, 0.05f, 1), true);
  auto* first = trigger->AddComponent<ContactRecorder>();
  auto* second = trigger->AddComponent<ContactRecorder>();
  // Disabled before the contact happens; the object stays active, so only the behaviour's own
  // switch is tested.
  second->set_enabled(false);
  MakeBall(Vector3(0, 0.5f, 0));
  RunSteps(0.5f);
  EXPECT_EQ(first->Count("triggerEnter"), 1);
  EXPECT_EQ(second->Count("triggerEnter"), 1) << "like the engine it models, a disabled behaviour still hears contacts";
}

TEST(PhysicsContacts, StaticTriggerIgnoresStaticCollidersAndOtherTriggers) {
  FreshScene();
  // The boxes overlap from the start and none is given a body, so a few steps are enough for any
  // wrong report to appear.
  auto* trigger = MakeBox("Hoop", Vector3(0, 0, 0), Vector3(1, 1, 1), true);
  auto* rec = trigger->AddComponent<ContactRecorder>();
  MakeBox("Wall", Vector3(0.2f, 0, 0), Vector3(1, 1, 1));
  MakeBox("Other", Vector3(-0.2f, 0, 0), Vector3(1, 1, 1), true);
  RunSteps(0.1f);
  // Checks the whole record, so neither a collision nor a trigger event of any kind may have come
  // in.
  EXPECT_TRUE(rec->hits.empty());
}
