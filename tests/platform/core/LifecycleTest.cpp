/*
 * Pins down when components get their callbacks, when destroyed objects really go, what searches
 * by type return and when a scene change takes effect. Recorder components append their callbacks
 * to one shared list, which tests clear midway to look at a single stretch. Time moves only
 * through Frames, so each expected list follows from the number of ticks and their length.
 */
#include "CoreFixture.h"

namespace {
// Lives outside the components, so OnDestroy entries can still be read after their component is
// freed.
std::vector<std::string> g_calls;

// Logs callbacks under its id. Awake and OnEnable can run inside AddComponent, before a test sets
// the id, and are then logged as "r".
class Recorder : public ComponentT<Recorder> {
 public:
  std::string id = "r";
  void Awake() override { g_calls.push_back(id + ".Awake"); }
  void OnEnable() override { g_calls.push_back(id + ".OnEnable"); }
  void Start() override { g_calls.push_back(id + ".Start"); }
  void FixedUpdate() override { ++fixedUpdates; }
  void Update() override {
    // Only the first Update is logged, which keeps the lists short over many frames; the counter
    // goes on rising.
    if (updates++ == 0) g_calls.push_back(id + ".Update");
  }
  void OnDisable() override { g_calls.push_back(id + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(id + ".OnDestroy"); }
  int updates = 0;
  int fixedUpdates = 0;
};
}  // namespace

class LifecycleTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // Cleared after the engine reset, so callbacks from tearing down older objects cannot remain
    // in the list.
    g_calls.clear();
  }
};

TEST_F(LifecycleTest, AwakeEnableStartThenUpdateInOrder) {
  auto* go = GameObject::Create("a");
  go->AddComponent<Recorder>();
  // Awake and OnEnable have run by the time AddComponent returns; Start waits for the next frame.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  Frames(1);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update"}));
}

TEST_F(LifecycleTest, StartWaitsUntilEnabledAndRunsOnce) {
  auto* go = GameObject::Create("a");
  auto* r = go->AddComponent<Recorder>();
  r->set_enabled(false);
  // Drops Awake, OnEnable and OnDisable, so that the frames below must add nothing.
  g_calls.clear();
  Frames(3);
  EXPECT_TRUE(g_calls.empty());
  EXPECT_EQ(r->updates, 0);
  r->set_enabled(true);
  Frames(2);
  r->set_enabled(false);
  r->set_enabled(true);
  Frames(1);
  // Switching off and on repeats OnDisable and OnEnable but not Start. Later updates are missing
  // only because Recorder logs the first.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.OnEnable", "r.Start", "r.Update", "r.OnDisable", "r.OnEnable"}));
}

TEST_F(LifecycleTest, InactiveObjectIsNotAwokenUntilActivated) {
  auto* parent = GameObject::Create("p");
  parent->SetActive(false);
  auto* child = GameObject::Create("c");
  // The child itself is active; its inactive parent alone holds back Awake when the component is
  // added.
  child->transform()->SetParent(parent->transform());
  child->AddComponent<Recorder>();
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(g_calls.empty());
  parent->SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  parent->SetActive(false);
  EXPECT_EQ(g_calls.back(), "r.OnDisable");
}

TEST_F(LifecycleTest, BuiltSceneAwakensAfterFieldsAreSet) {
  // Fields set by the scene data are visible in Awake.
  std::string seen;
  struct Reader : ComponentT<Reader> {
    std::string value;
    std::string* out = nullptr;
    void Awake() override { *out = value; }
  };
  // The fields are set after AddComponent, so this only works if Awake is held back until the
  // builder has returned.
  SceneManager::RegisterScene("Built", [&](Scene& s) {
    auto* go = s.CreateGameObject("x");
    auto* r = go->AddComponent<Reader>();
    r->out = &seen;
    r->value = "from data";
  });
  ASSERT_TRUE(SceneManager::LoadSceneNow("Built"));
  EXPECT_EQ(seen, "from data");
}

TEST_F(LifecycleTest, FixedStepsFollowGameTime) {
  Time::set_fixedDeltaTime(0.01f);
  auto* r = GameObject::Create("a")->AddComponent<Recorder>();
  Frames(10, 0.05f);  // 0.5 s
  // 0.5 s in steps of 0.01 s makes 50; the tolerance of one allows for float rounding at the edge.
  EXPECT_NEAR(r->fixedUpdates, 50, 1);
  // With a scale of zero, frames still tick but game time stands still, so no fixed step comes
  // due.
  Time::set_timeScale(0.0f);
  int before = r->fixedUpdates;
  Frames(10, 0.05f);
  EXPECT_EQ(r->fixedUpdates, before);
}

TEST_F(LifecycleTest, DeferredDestroyRunsCallbacksAndNullsRefs) {
  auto* parent = GameObject::Create("p");
  auto* child = GameObject::Create("c");
  child->transform()->SetParent(parent->transform());
  auto* r = child->AddComponent<Recorder>();
  Ref<Recorder> ref(r);
  Ref<GameObject> childRef(child);
  Frames(1);
  g_calls.clear();
  // Only the parent is named; the child and its component must go with it.
  Object::Destroy(parent);
  EXPECT_TRUE(ref);  // still alive until the end of the frame
  EXPECT_TRUE(parent->isDestroying());
  Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRef);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
  EXPECT_EQ(scene->objects().size(), 0u);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsGameSeconds) {
  auto* go = GameObject::Create("ball");
  Ref<GameObject> ref(go);
  Object::Destroy(go, 5.0f);
  // 240 frames are 4 s, short of the 5 s delay. The next 61 bring it to 301 frames, just past 5 s.
  Frames(60 * 4);
  EXPECT_TRUE(ref);
  Frames(61);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyComponentOnly) {
  auto* go = GameObject::Create("a");
  auto* r = go->AddComponent<Recorder>();
  Ref<Recorder> ref(r);
  Object::Destroy(r);
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);  // hidden at once
  Frames(1);
  EXPECT_FALSE(ref);
  // The owning object outlives its destroyed component.
  EXPECT_TRUE(Ref<GameObject>(go));
}

TEST_F(LifecycleTest, FindByTypeSeesActiveObjectsOnly) {
  auto* a = GameObject::Create("a");
  a->AddComponent<Recorder>()->id = "a";
  auto* b = GameObject::Create("b");
  b->AddComponent<Recorder>()->id = "b";
  a->SetActive(false);
  ASSERT_NE(FindObjectOfType<Recorder>(), nullptr);
  EXPECT_EQ(FindObjectOfType<Recorder>()->id, "b");
  EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 1u);
  b->SetActive(false);
  EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
  // Answers follow every change of the scene's structure.
  auto* c = GameObject::Create("c");
  // The new object has no Recorder yet, so the search finds nothing; that empty answer must not
  // persist once one is added.
  EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
  auto* rc = c->AddComponent<Recorder>();
  EXPECT_EQ(FindObjectOfType<Recorder>(), rc);
  c->transform()->SetParent(b->transform());  // under an inactive parent
  EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
  c->transform()->SetParent(nullptr);
  EXPECT_EQ(FindObjectOfType<Recorder>(), rc);
  Object::Destroy(rc);
  EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
}

TEST_F(LifecycleTest, FindByTypeFollowsComponentsMadeAndFreed) {
  auto ids = [] {
    std::vector<std::string> out;
    for (Recorder* r : FindObjectsOfType<Recorder>()) out.push_back(r->id);
    return out;
  };
  auto* a = GameObject::Create("a");
  a->AddComponent<Recorder>()->id = "a";
  auto* b = GameObject::Create("b");
  auto* rb = b->AddComponent<Recorder>();
  rb->id = "b";
  auto* c = GameObject::Create("c");
  c->AddComponent<Recorder>()->id = "c";
  EXPECT_EQ(ids(), (std::vector<std::string>{"a", "b", "c"}));
  Object::Destroy(rb);
  Frames(1);  // freed
  EXPECT_EQ(ids(), (std::vector<std::string>{"a", "c"}));
  a->SetActive(false);
  EXPECT_EQ(ids(), (std::vector<std::string>{"c"}));
  // A new component keeps its object's place in creation order.
  b->AddComponent<Recorder>()->id = "b2";
  EXPECT_EQ(ids(), (std::vector<std::string>{"b2", "c"}));
  Object::Destroy(c);
  Frames(1);
  EXPECT_EQ(ids(), (std::vector<std::string>{"b2"}));
  a->SetActive(true);
  EXPECT_EQ(ids(), (std::vector<std::string>{"a", "b2"}));
}

TEST_F(LifecycleTest, SceneLoadIsDeferredToFrameEndAndDestroysOldObjects) {
  SceneManager::RegisterScene("One", [](Scene& s) { s.CreateGameObject("one")->AddComponent<Recorder>()->id = "one"; });
  SceneManager::RegisterScene("Two", [](Scene& s) { s.CreateGameObject("two"); });
  ASSERT_TRUE(SceneManager::LoadSceneNow("One"));
  Ref<GameObject> one(GameObject::Find("one"));
  ASSERT_TRUE(one);
  g_calls.clear();
  SceneManager::LoadScene("Two");
  // LoadScene only files the request; the old scene stays active until the frame ends.
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "One");
  Frames(1);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Two");
  EXPECT_FALSE(one);
  // The old scene still gets its whole frame, Start and Update included, before it is torn down.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"one.Start", "one.Update", "one.OnDisable", "one.OnDestroy"}));
  int index = SceneManager::GetActiveScene()->buildIndex();
  // One was registered just before Two, so the previous build index leads back to it.
  SceneManager::LoadScene(index - 1);
  Frames(1);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "One");
}
