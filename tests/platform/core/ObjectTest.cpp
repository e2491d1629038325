/*
 * Covers copying templates, parenting, rotation conventions and references to destroyed objects.
 * Instantiate clones a whole tree: references to objects inside it are turned to the copies, while
 * references to outside objects stay as they are. The pose tests fix the handedness and the
 * turning direction that other transform code relies on.
 */
#include "CoreFixture.h"

namespace {
// Carries one reference of each kind plus a mixed list, so copying can be checked for single
// fields and for containers.
class Holder : public ComponentT<Holder> {
 public:
  Ref<Transform> target;    // inside the copied tree: follows the copy
  Ref<GameObject> outside;  // outside: stays
  std::vector<Ref<GameObject>> list;
  int value = 0;
  int awakes = 0;
  void Awake() override { ++awakes; }
};
}  // namespace

using ObjectTest = CoreTest;

TEST_F(ObjectTest, InstantiateCopiesTreeAndRedirectsInnerReferences) {
  auto* outside = GameObject::Create("world");
  auto* tmpl = GameObject::Create("Ball");
  // Marked before Holder is added, so that Awake never runs on the template and its count stays at
  // zero.
  tmpl->MarkAsTemplate();
  tmpl->set_tag("playerBall");
  auto* child = GameObject::Create("Skin");
  child->transform()->SetParent(tmpl->transform());
  child->transform()->set_localPosition({0, 1, 0});
  auto* h = tmpl->AddComponent<Holder>();
  h->target = child->transform();
  h->outside = outside;
  h->list = {child, outside};
  h->value = 7;
  EXPECT_EQ(h->awakes, 0);  // templates get no lifecycle
  EXPECT_FALSE(tmpl->activeInHierarchy());
  EXPECT_EQ(FindObjectOfType<Holder>(), nullptr);

  // Moves the child along, so the copied child is expected at (3, 1, 0).
  tmpl->transform()->set_position({3, 0, 0});
  GameObject* copy = Object::Instantiate(tmpl);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->activeInHierarchy());
  EXPECT_EQ(copy->tag(), "playerBall");
  auto* hc = copy->GetComponent<Holder>();
  ASSERT_NE(hc, nullptr);
  EXPECT_EQ(hc->value, 7);
  // Exactly one Awake, run on the copy itself.
  EXPECT_EQ(hc->awakes, 1);
  Transform* copiedChild = copy->transform()->Find("Skin");
  ASSERT_NE(copiedChild, nullptr);
  EXPECT_EQ(hc->target.get(), copiedChild);
  EXPECT_EQ(hc->outside.get(), outside);
  EXPECT_EQ(hc->list[0].get(), copiedChild->gameObject());
  EXPECT_EQ(hc->list[1].get(), outside);
  EXPECT_NEAR(copiedChild->position().x, 3.0f, 1e-5f);
  EXPECT_NEAR(copiedChild->position().y, 1.0f, 1e-5f);
  EXPECT_EQ(FindObjectOfType<Holder>(), hc);
}

TEST_F(ObjectTest, ParentingKeepsWorldPoseOrLocalPose) {
  auto* p = GameObject::Create("p");
  p->transform()->set_position({1, 2, 3});
  p->transform()->set_rotation(Quat::Euler(0, 90, 0));
  auto* c = GameObject::Create("c");
  c->transform()->set_position({1, 2, 4});
  c->transform()->SetParent(p->transform(), true);
  // The child lies (0, 0, 1) from its parent in world space; undoing the parent's 90° turn makes
  // that (-1, 0, 0) locally.
  EXPECT_NEAR(glm::distance(c->transform()->position(), Vector3(1, 2, 4)), 0.0f, 1e-5f);
  // Local (0,0,1) under a parent turned 90° clockwise points along +x.
  EXPECT_NEAR(c->transform()->localPosition().x, -1.0f, 1e-5f);
  auto* d = GameObject::Create("d");
  d->transform()->set_position({0, 0, 1});
  d->transform()->SetParent(p->transform(), false);
  // Here the local (0, 0, 1) is kept: turned by the parent it becomes (1, 0, 0), and added to (1,
  // 2, 3) it gives (2, 2, 3).
  EXPECT_NEAR(glm::distance(d->transform()->position(), Vector3(2, 2, 3)), 0.0f, 1e-5f);
}

TEST_F(ObjectTest, FrameConventions) {
  auto* t = GameObject::Create("t")->transform();
  // A positive turn about the vertical is clockwise seen from above: forward goes to right.
  t->set_rotation(Quat::Euler(0, 90, 0));
  EXPECT_NEAR(glm::distance(t->forward(), Vector3(1, 0, 0)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(t->right(), Vector3(0, 0, -1)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(Vec3::Cross(Vec3::up, Vec3::forward), Vec3::right), 0.0f, 1e-6f);
  // Euler round trip.
  for (Vector3 e : {Vector3(10, 20, 30), Vector3(0, 270, 0), Vector3(350, 45, 5)}) {
    Vector3 back = Quat::ToEuler(Quat::Euler(e));
    // Compares rotations rather than angles, since different triples can mean the same turn, such
    // as 350° and -10°.
    EXPECT_LT(Quat::Angle(Quat::Euler(back), Quat::Euler(e)), 0.01f);
  }
  // RotateAround the hoop by 90° moves a shooter from -z to -x side.
  auto* s = GameObject::Create("s")->transform();
  s->set_position({0, 0, -5});
  s->RotateAround({0, 0, 0}, Vec3::up, 90);
  EXPECT_NEAR(glm::distance(s->position(), Vector3(-5, 0, 0)), 0.0f, 1e-4f);
  s->LookAt(Vector3(0, 0, 0));
  EXPECT_NEAR(glm::distance(s->forward(), Vector3(1, 0, 0)), 0.0f, 1e-5f);
}

TEST_F(ObjectTest, DestroyedRefReadsNullEvenViaCopies) {
  auto* go = GameObject::Create("x");
  Ref<GameObject> a(go);
  Ref<GameObject> b = a;
  // Takes effect at once, so both references read null without a frame in between.
  Object::DestroyImmediate(go);
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  EXPECT_EQ(b.get(), nullptr);
}
