/*
 * Checks how shared components are looked up and how a View panel fades. SingletonMB only searches
 * the scene and may answer null, while Singleton builds its object when there is none. The view
 * tests drive Show and Hide, then step frames with known durations and compare the CanvasGroup's
 * alpha and input flags with the expected share of the fade. Event counters tell a call that
 * merely raises its event from one that runs a transition.
 */
#include "packages/tech/Singleton.h"
#include "packages/tech/SingletonMB.h"
#include "packages/tech/View.h"
#include "platform/core/CoreFixture.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"

namespace {
class UIManager : public SingletonMB<UIManager> {
 public:
  int id = 0;
};
class GameManager : public SingletonMB<GameManager> {};
class RankManager : public Singleton<RankManager> {};
class MainMenuScreen : public View<MainMenuScreen> {};
}  // namespace

class SingletonTest : public CoreTest {
 protected:
  void SetUp() override { CoreTest::SetUp(); }
};

TEST_F(SingletonTest, MissingInstanceIsNullSilentlyAndSearchedAgain) {
  LogCapture cap;
  EXPECT_EQ(GameManager::Instance(), nullptr);
  EXPECT_TRUE(cap.entries().empty());
  auto* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
  // The earlier miss was not remembered: the same accessor searches again and finds the component
  // added since.
  EXPECT_EQ(GameManager::Instance(), gm);
  EXPECT_EQ(scene->objects().size(), 1u);  // the accessor never creates one
}

TEST_F(SingletonTest, TwoInstancesWarnOnceAndKeepTheFirst) {
  auto* a = GameObject::Create("A")->AddComponent<UIManager>();
  auto* b = GameObject::Create("B")->AddComponent<UIManager>();
  a->id = 1;
  b->id = 2;
  LogCapture cap;
  EXPECT_EQ(UIManager::Instance(), a);
  // The second call answers from the remembered instance without a new search, which is why the
  // warning is counted once.
  EXPECT_EQ(UIManager::Instance(), a);
  EXPECT_EQ(cap.Count("There is more than one manager of this type in this scene : UIManager"), 1);
  ASSERT_EQ(cap.entries().size(), 1u);
  EXPECT_EQ(cap.entries()[0].level, LogLevel::Warning);
  EXPECT_EQ(cap.entries()[0].message, "There is more than one manager of this type in this scene : UIManager");
}

TEST_F(SingletonTest, DestroyedInstanceIsSearchedAgainAndInactiveOnesAreNotFound) {
  auto* a = GameObject::Create("A")->AddComponent<UIManager>();
  auto* b = GameObject::Create("B")->AddComponent<UIManager>();
  // With B inactive, A is the only candidate.
  b->gameObject()->SetActive(false);
  EXPECT_EQ(UIManager::Instance(), a);
  Object::Destroy(a->gameObject());
  // Lets a frame pass so that the destruction has been carried out before the next lookup.
  Frames(1);
  // The remembered pointer to A is dropped rather than returned, and B is not found while
  // inactive.
  EXPECT_EQ(UIManager::Instance(), nullptr);
  b->gameObject()->SetActive(true);
  EXPECT_EQ(UIManager::Instance(), b);
  // The static call acts on the game object of the current instance, here B.
  UIManager::SetActive(false);
  EXPECT_FALSE(b->gameObject()->activeSelf());
}

TEST_F(SingletonTest, LightSingletonBuildsAnObjectNamedAfterItsClass) {
  RankManager* r = RankManager::Instance();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->gameObject()->name(), "RankManager");
  // A second call returns the object already built, not another one.
  EXPECT_EQ(RankManager::Instance(), r);
  auto* later = GameObject::Create("Other")->AddComponent<RankManager>();
  EXPECT_EQ(RankManager::Instance(), later);  // the newest registers itself
}

class ViewTest : public SingletonTest {
 protected:
  void SetUp() override {
    SingletonTest::SetUp();
    auto* go = GameObject::Create("Menu");
    group = go->AddComponent<CanvasGroup>();
    scene->BeginBuild();  // scene data: the group is set before Awake
    view = go->AddComponent<MainMenuScreen>();
    view->m_Group = group;
    scene->EndBuild();
    view->OnShow.Subscribe([this] { ++shows; });
    view->OnHide.Subscribe([this] { ++hides; });
    view->OnTransitionFinished.Subscribe([this] { ++finished; });
  }
  // Plain pointers into the scene, which owns both components.
  MainMenuScreen* view = nullptr;
  CanvasGroup* group = nullptr;
  int shows = 0, hides = 0, finished = 0;
};

TEST_F(ViewTest, StartsHiddenWithoutEvents) {
  EXPECT_FALSE(view->visible());
  EXPECT_EQ(group->alpha, 0.0f);
  EXPECT_FALSE(group->interactable);
  EXPECT_FALSE(group->blocksRaycasts);
  EXPECT_EQ(shows + hides + finished, 0);
}

TEST_F(ViewTest, FadeInIsLinearWithInputOffUntilItCompletes) {
  Frames(1);
  view->Show();
  // OnShow is raised by the call itself, before any fading has happened.
  EXPECT_EQ(shows, 1);
  Frames(9, 0.015f);  // 0.135 s of 0.3
  // 0.135 / 0.3 gives 0.45.
  EXPECT_NEAR(group->alpha, 0.45f, 0.01f);
  EXPECT_FALSE(group->interactable);
  EXPECT_FALSE(group->blocksRaycasts);
  // 21 frames of 0.015 s make 0.315 s in all.
  Frames(12, 0.015f);  // past 0.3 s: done
  EXPECT_EQ(group->alpha, 1.0f);
  EXPECT_TRUE(group->interactable);
  EXPECT_TRUE(group->blocksRaycasts);
  EXPECT_EQ(finished, 1);
  // Show again on a visible panel: restarts from 0 and raises OnShow again.
  view->Show();
  EXPECT_FALSE(group->interactable);
  Frames(1, 0.015f);
  // One frame into the new fade: 0.015 / 0.3 = 0.05, so alpha did not carry on from 1.
  EXPECT_NEAR(group->alpha, 0.05f, 0.01f);
  EXPECT_EQ(shows, 2);
  // Fading out also takes the input away.
  Frames(30, 0.015f);
  view->Hide();
  EXPECT_FALSE(group->interactable);
  Frames(1, 0.015f);
  // One step down from full: 1 - 0.05.
  EXPECT_NEAR(group->alpha, 0.95f, 0.01f);
  Frames(30, 0.015f);
  EXPECT_EQ(group->alpha, 0.0f);
  EXPECT_FALSE(group->blocksRaycasts);
  EXPECT_EQ(hides, 1);
}

TEST_F(ViewTest, HideOnHiddenPanelOnlyRaisesTheEvent) {
  Frames(1);
  view->Hide();
  EXPECT_EQ(hides, 1);
  EXPECT_FALSE(view->inTransition());
  Frames(30);
  // No transition was started, so none can finish, even though OnHide was raised.
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(group->alpha, 0.0f);
}

TEST_F(ViewTest, ZeroDurationCompletesOnTheNextFrame) {
  view->m_FadeInDuration = 0.0f;
  Frames(1);
  view->Show();
  // Even with no duration Show does not jump to the end by itself; the next frame completes the
  // fade and raises the finish event.
  EXPECT_FALSE(group->interactable);
  Frames(1);
  EXPECT_EQ(group->alpha, 1.0f);
  EXPECT_TRUE(group->interactable);
  EXPECT_EQ(finished, 1);
}

TEST_F(ViewTest, FadesStopWhileTimeIsFrozen) {
  Frames(1);
  view->Show();
  // 0.1 s of the 0.3 s, so the fade is stopped partway.
  Frames(5, 0.02f);
  float a = group->alpha;
  Time::set_timeScale(0.0f);
  Frames(60);
  // Exact equality holds because frozen time adds nothing to the fade.
  EXPECT_EQ(group->alpha, a);
  EXPECT_FALSE(group->interactable);
}
