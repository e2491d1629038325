// The scene runs each phase only for started behaviours whose class has it,
// yet in creation order, as if it walked every behaviour each time.
#include "CoreFixture.h"

namespace {
// Shared by all components here, so its order is the order in which the scene called them.
std::vector<std::string> g_log;

// Logs its fixed and normal updates and can change the scene from inside Update, while the scene
// is still running that phase.
class Ticker : public ComponentT<Ticker> {
 public:
  std::string id = "t";
  GameObject* spawnOnUpdate = nullptr;  // gets a new Ticker "spawned" once
  Object* destroyOnUpdate = nullptr;    // destroyed at once, once
  void FixedUpdate() override { g_log.push_back(id + ".Fixed"); }
  void Update() override {
    g_log.push_back(id + ".Update");
    if (spawnOnUpdate) {
      spawnOnUpdate->AddComponent<Ticker>()->id = "spawned";
      // Cleared so that later frames do not spawn again.
      spawnOnUpdate = nullptr;
    }
    if (destroyOnUpdate) {
      Object::DestroyImmediate(destroyOnUpdate);
      destroyOnUpdate = nullptr;
    }
  }
};

// Implements LateUpdate only.
class Late : public ComponentT<Late> {
 public:
  void LateUpdate() override { g_log.push_back("late"); }
};

// A second base, so that the component's address and the interface's differ.
struct Probe {
  virtual ~Probe() = default;
  // Read through a Probe pointer: a pointer to the wrong part of the object would hardly give 7.
  int probeValue = 7;
};
class Shape : public Behaviour {};
class Round : public ComponentT<Round, Shape>, public Probe {};
class Square : public ComponentT<Square, Shape> {};

// Keeps only the Update entries, because the number of fixed steps varies from frame to frame.
std::vector<std::string> Updates() {
  std::vector<std::string> out;
  for (auto& s : g_log)
    if (s.find(".Update") != std::string::npos) out.push_back(s);
  return out;
}
}  // namespace

class PhaseListsTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    g_log.clear();
  }
  // The id is set after AddComponent returns, which is early enough, since Ticker logs only in
  // frame phases.
  static Ticker* Add(GameObject* go, const std::string& id) {
    auto* t = go->AddComponent<Ticker>();
    t->id = id;
    return t;
  }
};

TEST_F(PhaseListsTest, LateStartersKeepTheirCreationPlace) {
  auto* go = GameObject::Create("a");
  Ticker* first = Add(go, "first");
  // Switched off before any frame, so it has not started when second and fourth do.
  first->set_enabled(false);
  Add(go, "second");
  auto* hidden = GameObject::Create("hidden");
  hidden->SetActive(false);
  Add(hidden, "third");
  Add(go, "fourth");
  Frames(2);
  // Both now start after second and fourth, yet must run first and third, by creation and not by
  // start.
  first->set_enabled(true);
  hidden->SetActive(true);
  g_log.clear();
  Frames(1);
  EXPECT_EQ(Updates(), (std::vector<std::string>{"first.Update", "second.Update", "third.Update", "fourth.Update"}));
  // Switched off and on again: same place.
  hidden->SetActive(false);
  Frames(1);
  hidden->SetActive(true);
  g_log.clear();
  Frames(1);
  EXPECT_EQ(Updates(), (std::vector<std::string>{"first.Update", "second.Update", "third.Update", "fourth.Update"}));
}

TEST_F(PhaseListsTest, AddedDuringUpdateRunsFromTheNextFrameAndRemovedOnesNever) {
  auto* go = GameObject::Create("a");
  Ticker* a = Add(go, "a");
  auto* bObject = GameObject::Create("b");
  Add(bObject, "b");
  Add(go, "c");
  Frames(1);
  a->spawnOnUpdate = go;
  // When a updates, b is still waiting for its turn in the same frame, so it must be skipped. The
  // Ticker spawned in that Update waits for the next frame.
  a->destroyOnUpdate = bObject;
  g_log.clear();
  Frames(1);
  EXPECT_EQ(Updates(), (std::vector<std::string>{"a.Update", "c.Update"}));
  g_log.clear();
  Frames(1);
  // The spawned one comes last although it sits on the first object: the order follows the
  // components' creation.
  EXPECT_EQ(Updates(), (std::vector<std::string>{"a.Update", "c.Update", "spawned.Update"}));
}

TEST_F(PhaseListsTest, ADestroyedTreeLeavesEveryListAndTheRestKeepTheirOrder) {
  Add(GameObject::Create("first"), "first");
  auto* parent = GameObject::Create("parent");
  Add(parent, "parent");
  auto* child = GameObject::Create("child");
  child->transform()->SetParent(parent->transform());
  Add(child, "child");
  child->AddComponent<Late>();
  auto* last = GameObject::Create("last");
  Add(last, "last");
  last->AddComponent<Late>();
  Frames(1);
  // Takes the child along, so its Ticker and Late must leave their lists too.
  Object::Destroy(parent);
  Frames(1);  // gone at the end of this frame
  g_log.clear();
  Frames(1);
  // Two fixed steps fall into this frame, and each runs through all objects before the next
  // begins. The number of frames ticked before it affects that, so changing them can change this
  // list.
  EXPECT_EQ(g_log, (std::vector<std::string>{"first.Fixed", "last.Fixed", "first.Fixed", "last.Fixed", "first.Update",
                                             "last.Update", "late"}));
  std::vector<std::string> names;
  for (auto& go : SceneManager::GetActiveScene()->objects()) names.push_back(go->name());
  EXPECT_EQ(names, (std::vector<std::string>{"first", "last"}));
}

TEST_F(PhaseListsTest, EachPhaseCallsOnlyWhatImplementsIt) {
  auto* go = GameObject::Create("a");
  go->AddComponent<Late>();
  Add(go, "t");
  Frames(3);
  int late = 0, fixed = 0, updates = 0;
  for (auto& s : g_log) {
    late += s == "late";
    fixed += s == "t.Fixed";
    updates += s == "t.Update";
  }
  EXPECT_EQ(late, 3);
  EXPECT_EQ(updates, 3);
  // Only a lower bound, as the number of fixed steps depends on the step length and not on the
  // frame count.
  EXPECT_GT(fixed, 0);
}

TEST_F(PhaseListsTest, SearchesByTypeFollowBasesAndInterfaces) {
  auto* go = GameObject::Create("a");
  go->AddComponent<Square>();
  Round* round = go->AddComponent<Round>();
  for (int pass = 0; pass < 2; ++pass) {  // the second pass answers from the table
    Probe* probe = go->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    // The cast moves the pointer to the Probe part of Round, and the search must return that same
    // address.
    EXPECT_EQ(probe, static_cast<Probe*>(round));
    EXPECT_EQ(probe->probeValue, 7);
    // Square and Round both count, since each derives from Shape through ComponentT.
    EXPECT_EQ(go->GetComponents<Shape>().size(), 2u);
    EXPECT_EQ(go->GetComponent<Round>(), round);
    // A type that is absent must give null on both passes.
    EXPECT_EQ(go->GetComponent<Late>(), nullptr);
    EXPECT_EQ(scene->FindObjectsOfType<Probe>().size(), 1u);
  }
}
