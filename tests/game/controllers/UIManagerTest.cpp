// The screen manager's phase table.
#include "game/controllers/UIManager.h"

#include <gtest/gtest.h>

#include <map>

#include "game/controllers/AdsManager.h"
#include "game/gameplay/LevelShotHooks.h"
#include "game/ui/ProgressionBar.h"
#include "platform/app/Runtime.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineState.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/services/AdsSimulatedProvider.h"
#include "platform/ui/CanvasGroup.h"

namespace {

// A screen that counts its Show and Hide calls.
template <int Tag>
class FakeScreen : public View<FakeScreen<Tag>> {
 public:
  // Both counters only go up, so a test can tell "hidden again" from "never touched", which
  // visible() alone cannot show.
  int shows = 0, hides = 0;
  void Show() override {
    // Counted first and then passed on to View, so the real transition still runs and visible(),
    // inTransition() and the group's alpha behave as they do for a real screen.
    ++shows;
    View<FakeScreen<Tag>>::Show();
  }
  void Hide() override {
    ++hides;
    View<FakeScreen<Tag>>::Hide();
  }
};
using Mission = FakeScreen<0>;
using MainMenu = FakeScreen<1>;
using Progression = FakeScreen<2>;
using Score = FakeScreen<3>;
using Incremental = FakeScreen<4>;
using Complete = FakeScreen<5>;

// Builds one scene per test with a fake screen for each role, and drives the manager only through
// the phase event, never by calling it directly.
class UIManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The engine is reset before the scene is made, and the bindings are in place before any
    // screen or the manager is created, so the manager finds the fakes by role.
    EngineState::Reset();
    SceneManager::CreateEmptyScene();
    UIManager::BindScreen<Mission>(UIManager::Screen::Mission);
    UIManager::BindScreen<MainMenu>(UIManager::Screen::MainMenu);
    UIManager::BindScreen<Progression>(UIManager::Screen::Progression);
    UIManager::BindScreen<Score>(UIManager::Screen::Score);
    UIManager::BindScreen<Incremental>(UIManager::Screen::Incremental);
    UIManager::BindScreen<Complete>(UIManager::Screen::GameComplete);
    sdk = dynamic_cast<AdsSimulatedProvider*>(&AdsSdk::Current());
    GameObject::Create("AdsManager")->AddComponent<AdsManager>();
    mission = Add<Mission>();
    menu = Add<MainMenu>();
    progression = Add<Progression>();
    score = Add<Score>();
    incremental = Add<Incremental>();
    complete = Add<Complete>();
    manager = GameObject::Create("UIManager")->AddComponent<UIManager>();
    // One frame runs before the test body, so each test starts from the state the manager settles
    // into after creation.
    Engine::Tick(1 / 60.f);
  }
  // The bindings are static and would otherwise carry the fake types into the next test.
  void TearDown() override { UIManager::ResetBindingsForTests(); }
  template <typename T>
  T* Add() {
    GameObject* go = GameObject::Create("Screen");
    auto* s = go->AddComponent<T>();
    // The group is attached by hand on the same object; the fade test reads its alpha.
    s->m_Group = go->AddComponent<CanvasGroup>();
    return s;
  }
  // Raises the same event the level raises. The manager has to be subscribed for this to have any
  // effect, which the destroyed-manager test relies on.
  void Change(GamePhase from, GamePhase to) { LevelShotHooks::onGamePhaseChanged().Invoke(from, to); }
  // Which screens are (becoming) visible, in table order.
  std::vector<bool> Visible() const {
    // The order must match the visible column of the phase table, since the two vectors are
    // compared whole. The old complete screen is left out and checked by its counter.
    return {mission->visible(), menu->visible(), progression->visible(), score->visible(), incremental->visible()};
  }

  AdsSimulatedProvider* sdk = nullptr;
  UIManager* manager = nullptr;
  Mission* mission = nullptr;
  MainMenu* menu = nullptr;
  Progression* progression = nullptr;
  Score* score = nullptr;
  Incremental* incremental = nullptr;
  Complete* complete = nullptr;
};

// The summed hides are zero only if each of the three is zero, because a counter cannot go below
// zero.
TEST_F(UIManagerTest, CreationHidesOnlyTheOldCompleteScreen) {
  EXPECT_EQ(complete->hides, 1);
  EXPECT_EQ(mission->hides + menu->hides + score->hides, 0);
}

// Rows run in sequence on one scene, so each starts from what the previous phase left behind. The
// closing MAIN_MENU row checks the way back: progression and banner, both on in COMPLETE, must go
// off again.
TEST_F(UIManagerTest, PhaseTable) {
  struct Case {
    GamePhase phase;
    std::vector<bool> visible;  // mission, main menu, progression, score, upgrades
    bool banner;
  } cases[] = {
      {GamePhase::MAIN_MENU, {true, true, false, false, true}, false},
      {GamePhase::GAME, {false, false, false, true, false}, true},
      {GamePhase::SUCCESS, {false, false, false, false, false}, true},
      {GamePhase::FAILURE, {false, false, false, false, false}, true},
      {GamePhase::COMPLETE, {true, false, true, false, false}, true},
      {GamePhase::MAIN_MENU, {true, true, false, false, true}, false},
  };
  // The first row is therefore a change from MAIN_MENU to itself, and it must still show the
  // menu's screens.
  GamePhase last = GamePhase::MAIN_MENU;
  for (const auto& c : cases) {
    Change(last, c.phase);
    last = c.phase;
    EXPECT_EQ(Visible(), c.visible) << static_cast<int>(c.phase);
    EXPECT_EQ(sdk->bannerVisible(), c.banner) << static_cast<int>(c.phase);
  }
  EXPECT_EQ(complete->shows, 0) << "the old complete screen is not in the table";
}

TEST_F(UIManagerTest, RepeatedPhaseRestartsTheFadeIn) {
  Change(GamePhase::MAIN_MENU, GamePhase::COMPLETE);
  // Thirty frames of 1/60 s are half a second, long enough for the fade to end at an alpha of
  // exactly 1.
  for (int i = 0; i < 30; ++i) Engine::Tick(1 / 60.f);
  EXPECT_EQ(progression->m_Group->alpha, 1.0f);
  // The same phase again must call Show a second time; one frame later the alpha is below 0.2, so
  // the fade began again from low instead of staying at 1.
  Change(GamePhase::COMPLETE, GamePhase::COMPLETE);
  EXPECT_EQ(progression->shows, 2);
  Engine::Tick(1 / 60.f);
  EXPECT_LT(progression->m_Group->alpha, 0.2f);
  EXPECT_TRUE(progression->inTransition());
}

TEST_F(UIManagerTest, MissingScreensAreSkippedAndADestroyedManagerStopsListening) {
  // With one bound screen gone, the change must still reach the menu and the banner.
  Object::DestroyImmediate(incremental->gameObject());
  Change(GamePhase::GAME, GamePhase::MAIN_MENU);
  EXPECT_TRUE(menu->visible());
  EXPECT_FALSE(sdk->bannerVisible());

  // The event still fires after this, but nobody handles it: the menu stays visible because
  // nothing hides it, and score is never shown.
  Object::DestroyImmediate(manager->gameObject());
  Change(GamePhase::MAIN_MENU, GamePhase::GAME);
  EXPECT_TRUE(menu->visible());
  EXPECT_EQ(score->shows, 0);
}

TEST_F(UIManagerTest, TheProgressionBarIsBoundByDefault) {
  // Drops the fixture's fakes and returns to the default bindings. The fake mission screen is
  // still in the scene, and COMPLETE would show it if its role were bound.
  UIManager::ResetBindingsForTests();
  GameObject* go = GameObject::Create("ProgressionBar");
  auto* bar = go->AddComponent<ProgressionBar>();
  Change(GamePhase::GAME, GamePhase::COMPLETE);
  EXPECT_TRUE(bar->visible());
  EXPECT_FALSE(mission->visible()) << "unbound roles do nothing";
  Change(GamePhase::COMPLETE, GamePhase::MAIN_MENU);
  EXPECT_FALSE(bar->visible());
}

}  // namespace
