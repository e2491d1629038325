// The animation state machine: parameters, transitions, events, speed, clip ids.
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/app/Runtime.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineState.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"

namespace {
// The step behind the frame counts below: 30 frames are half a second.
constexpr float kFrame = 1.0f / 60.0f;

std::shared_ptr<AnimationClip> Clip(int id, const char* name, float length, bool loop) {
  return std::make_shared<AnimationClip>(id, name, length, loop);
}

// A → B on "go" (cut), B → C on "go" (blend 0.2 s), C → A at its end.
std::shared_ptr<AnimatorController> Abc() {
  auto c = std::make_shared<AnimatorController>();
  c->AddTrigger("go");
  c->AddBool("flag");
  c->AddInt("level");
  AnimatorLayer& l = c->AddLayer("Base Layer");
  // The returned indices name the ends of the transitions. A is added first and is where the
  // machine starts.
  int a = l.AddState("A", Clip(11, "ClipA", 1.0f, true));
  int b = l.AddState("B", Clip(12, "ClipB", 1.0f, true));
  int cc = l.AddState("C", Clip(13, "ClipC", 0.5f, false));
  l.AddTransition(a, b).When(AnimatorCondition::If, "go").Blend(0.0f);
  l.AddTransition(b, cc).When(AnimatorCondition::If, "go").Blend(0.2f);
  // Has no condition: it fires when C's 0.5 s clip has played through once.
  l.AddTransition(cc, a).ExitAt(1.0f).Blend(0.0f);
  // A second way out of A, taken only when level is strictly above 2.
  l.AddTransition(a, cc).When(AnimatorCondition::Greater, "level", 2).Blend(0.0f);
  return c;
}

struct AnimatorFixture : ::testing::Test {
  Animator* animator = nullptr;
  void SetUp() override {
    EngineState::Reset();
    SceneManager::CreateEmptyScene();
    auto* go = GameObject::Create("Character");
    animator = go->AddComponent<Animator>();
    // Enters the first state at once; tests read "A" before any frame has run.
    animator->set_controller(Abc());
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::Tick(kFrame);
  }
};

// Records calls of one event.
class Listener : public ComponentT<Listener> {
 public:
  std::vector<float> calls;
};
}  // namespace

TEST_F(AnimatorFixture, TriggerFiresExactlyOneTransitionAndIsUsedUp) {
  EXPECT_EQ(animator->GetCurrentStateName(), "A");
  animator->SetTrigger("go");
  // A trigger that has not been used yet reads as true.
  EXPECT_TRUE(animator->GetBool("go"));
  // Four frames more than the cut needs, so a trigger that was not used up would also have carried
  // B on towards C.
  Frames(5);
  EXPECT_EQ(animator->GetCurrentStateName(), "B") << "the one trigger took A → B, not on to C";
  EXPECT_FALSE(animator->GetBool("go"));
  animator->SetTrigger("go");
  Frames(1);
  EXPECT_TRUE(animator->IsInTransition());
  EXPECT_EQ(animator->GetCurrentStateName(), "B") << "during a blend the current state is the one being left";
  EXPECT_EQ(animator->GetNextStateName(), "C");
  // With the frame before, 16 frames or about 0.27 s, which is past the 0.2 s blend.
  Frames(15);
  EXPECT_EQ(animator->GetCurrentStateName(), "C");
  // Brings the time since the trigger to about 0.93 s, well past C's 0.5 s clip. A then stays, as
  // nothing asks it to leave.
  Frames(40);
  EXPECT_EQ(animator->GetCurrentStateName(), "A") << "C leaves at its exit time";
}

TEST_F(AnimatorFixture, ConditionsOnIntsAndUnknownParameters) {
  // Exactly at the threshold, where Greater must not fire.
  animator->SetInteger("level", 2);
  Frames(2);
  EXPECT_EQ(animator->GetCurrentStateName(), "A");
  animator->SetInteger("level", 3);
  Frames(2);
  EXPECT_EQ(animator->GetCurrentStateName(), "C");
  LogCapture cap;
  animator->SetBool("missing", true);
  animator->SetTrigger("missing");
  EXPECT_FALSE(animator->GetBool("missing"));
  // Two writes and one read of the unknown name give a single entry between them, and the read
  // answers false.
  EXPECT_EQ(cap.Count("parameter 'missing' does not exist"), 1) << "logged once, not every frame";
}

TEST_F(AnimatorFixture, ClipEventsReachTheRegisteredCallbackAtTheirKeyTime) {
  auto clip = Clip(21, "Events", 1.0f, true);
  clip->AddEvent(0.5f, "Hit");
  auto c = std::make_shared<AnimatorController>();
  c->AddLayer("Base Layer").AddState("Loop", clip);
  animator->set_controller(c);
  auto* listener = animator->gameObject()->AddComponent<Listener>();
  // The test's own clock. It is moved on before each Advance, so a callback notes the time at the
  // end of the step it fired in.
  float t = 0;
  animator->RegisterEvent("Hit", listener, [&] { listener->calls.push_back(t); });
  animator->RegisterEvent("Other", listener, [&] { ADD_FAILURE() << "an unrelated name was called"; });
  // 100 steps of 0.02 s make 2 s, two rounds of the clip, with the event due at 0.5 and 1.5.
  for (int i = 0; i < 100; ++i) {
    t += 0.02f;
    animator->Advance(0.02f);
  }
  ASSERT_EQ(listener->calls.size(), 2u) << "once per loop";
  // The tolerance is one step of 0.02 plus a little for rounding, since an event can be noticed up
  // to a step late.
  EXPECT_NEAR(listener->calls[0], 0.5f, 0.021f);
  EXPECT_NEAR(listener->calls[1], 1.5f, 0.021f);
  // A destroyed owner's callbacks stop.
  Object::DestroyImmediate(listener);
  // Runs across the next event time, 2.5 s. A callback still registered would write into the
  // destroyed listener.
  animator->Advance(1.0f);
}

TEST_F(AnimatorFixture, SpeedZeroFreezesTimeInTheState) {
  Frames(10);
  float before = animator->GetNormalizedTime();
  animator->set_speed(0.0f);
  // Set while frozen, the trigger is neither used nor lost: it waits and takes effect on the first
  // frame after the speed returns.
  animator->SetTrigger("go");
  Frames(30);
  EXPECT_EQ(animator->GetNormalizedTime(), before);
  EXPECT_EQ(animator->GetCurrentStateName(), "A") << "frozen: no transition either";
  animator->set_speed(1.0f);
  Frames(1);
  EXPECT_EQ(animator->GetCurrentStateName(), "B");
  animator->set_speed(2.0f);
  Frames(30);
  // 30 frames at double speed advance 1 s through a 1 s clip. The time counts on past a loop
  // instead of wrapping to 0, and the tolerance covers the frame already spent in B.
  EXPECT_NEAR(animator->GetNormalizedTime(), 1.0f, 0.05f) << "double speed: half a second is a whole clip";
}

TEST_F(AnimatorFixture, CurrentClipIdFollowsTheBaseLayer) {
  EXPECT_EQ(animator->GetCurrentClipId(), 11);
  EXPECT_EQ(animator->GetCurrentClipName(), "ClipA");
  animator->Play("C");
  // Play switches at once, with no frame in between.
  EXPECT_EQ(animator->GetCurrentClipId(), 13);
  EXPECT_EQ(animator->GetCurrentClipId(5), 0) << "no such layer";
  LogCapture cap;
  animator->Play("Nowhere");
  EXPECT_TRUE(cap.Contains("state 'Nowhere' does not exist"));
  // A failed Play leaves the current state as it was.
  EXPECT_EQ(animator->GetCurrentClipId(), 13);
}

TEST_F(AnimatorFixture, DisabledAnimatorOrInactiveObjectStandsStill) {
  animator->set_enabled(false);
  Frames(30);
  EXPECT_EQ(animator->GetNormalizedTime(), 0.0f);
  animator->set_enabled(true);
  animator->gameObject()->SetActive(false);
  Frames(30);
  EXPECT_EQ(animator->GetNormalizedTime(), 0.0f);
  animator->gameObject()->SetActive(true);
  Frames(30);
  // Only these 30 frames count, 0.5 s of a 1 s clip; the time spent disabled or inactive is not
  // caught up.
  EXPECT_NEAR(animator->GetNormalizedTime(), 0.5f, 0.02f);
}

TEST_F(AnimatorFixture, RigPoseMovesEveryChangedSubtreeOnce) {
  // Two identical rigs: one posed by Apply, one bone by bone through the transforms.
  auto* a = GameObject::Create("A");
  auto* b = GameObject::Create("B");
  HumanoidRig* rigA = HumanoidRig::Build(a, 1.8f);
  HumanoidRig* rigB = HumanoidRig::Build(b, 1.8f);
  auto* heldA = GameObject::Create("HeldA");
  // The held object is not a joint, so it shows whether a pose also reaches other things hanging
  // from a bone.
  heldA->transform()->SetParent(rigA->bone(Joint::RightHand), false);
  heldA->transform()->set_localPosition({0, -0.1f, 0});
  auto* heldB = GameObject::Create("HeldB");
  heldB->transform()->SetParent(rigB->bone(Joint::RightHand), false);
  heldB->transform()->set_localPosition({0, -0.1f, 0});
  // Read once so that cached world poses exist and must be noticed as stale.
  EXPECT_EQ(heldA->transform()->position(), heldB->transform()->position());

  struct Case {
    const char* what;
    std::vector<std::pair<Joint, Vector3>> turns;
    Vector3 hips;
    // Whether the object in the right hand is expected to move, directly or through a parent.
    bool armMoves;
  } cases[] = {
      // From the rest pose; each case then changes what the one before set.
      {"a leg turns, the arm stays", {{Joint::LeftUpperLeg, {-30, 0, 0}}}, {}, false},
      {"a parent and its child both turn", {{Joint::Chest, {20, 0, 0}}, {Joint::RightUpperArm, {0, 0, 40}}}, {}, true},
      {"the hand turns, the chest and arm go back", {{Joint::RightHand, {0, 30, 0}}}, {}, true},
      {"the hips move, the hand goes back", {}, {0, -0.1f, 0.05f}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts from the rest pose, so joints a case does not list go back to rest. That is why the
    // third case moves the arm although it names only the hand.
    Pose pose;
    for (auto& [joint, euler] : c.turns) pose[joint] = Quat::Euler(euler);
    pose.hipsOffset = c.hips;
    // The version tells whether the transform was touched, which comparing positions alone would
    // not show.
    const auto before = heldA->transform()->version();
    rigA->Apply(pose);
    // The reference rig sets every joint through its transform, changed or not, so its result does
    // not depend on Apply working out what moved.
    for (std::size_t i = 0; i < kJointCount; ++i)
      rigB->bone(static_cast<Joint>(i))->set_localRotation(pose.rotations[i]);
    Transform* hipsB = rigB->bone(Joint::Hips);
    // The hips rest at 0.95 and the offset is added to that: in the last case y becomes 0.85 and z
    // 0.05.
    hipsB->set_localPosition(Vector3(0, 0.95f, 0) + c.hips);
    for (std::size_t i = 0; i < kJointCount; ++i) {
      Transform* boneA = rigA->bone(static_cast<Joint>(i));
      Transform* boneB = rigB->bone(static_cast<Joint>(i));
      // Compared exactly, with no tolerance: Apply has to give the same world pose as the
      // step-by-step way.
      EXPECT_EQ(boneA->position(), boneB->position()) << HumanoidRig::JointName(static_cast<Joint>(i));
      EXPECT_EQ(boneA->rotation(), boneB->rotation()) << HumanoidRig::JointName(static_cast<Joint>(i));
    }
    EXPECT_EQ(heldA->transform()->position(), heldB->transform()->position());
    // Checks both directions: a moved arm must renew the held object's version, and the leg case
    // must leave it unchanged.
    EXPECT_EQ(heldA->transform()->version() != before, c.armMoves);
  }
}
