// The desktop keys on the real scenes, headless: SDL key events go through the
// window's key handling into the pointer path the game reads.
#include <SDL.h>

#include "ClassicSceneFixture.h"
#include "game/scenes/LevelScene.h"
#include "packages/tech/PopUpSettings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UIWalker.h"
#include "platform/ui/WindowKeys.h"

namespace {
void Key(SDL_Keycode key, bool down) {
  SDL_KeyboardEvent e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.keysym.sym = key;
  WindowKeys::Handle(e, nullptr);
}

int LaunchedBalls() {
  int n = 0;
  for (const auto& go : SceneManager::GetActiveScene()->objects())
    if (go->activeInHierarchy() && go->CompareTag("playerBall")) ++n;
  return n;
}
}  // namespace

class KeyboardPlayTest : public ClassicSceneTest {
 protected:
  void SetUp() override { ClassicSceneTest::SetUp(); }
  void TearDown() override { ClassicSceneTest::TearDown(); }
  PlayerController* Ready() {
    Load();
    PlayerController* pc = PlayerController::Peek();
    EXPECT_NE(pc, nullptr);
    EXPECT_TRUE(RunUntil([pc] { return pc && pc->ball && pc->ShootState() == 0; }, 5.0f));
    return pc;
  }
};

// Space and Enter held for the meter's rise and released shoot as a held
// finger does; a repeated key-down while held is no second press.
TEST_F(KeyboardPlayTest, SpaceOrEnterHeldAndReleasedLaunchesABall) {
  for (SDL_Keycode key : {SDLK_SPACE, SDLK_RETURN}) {
    SCOPED_TRACE(SDL_GetKeyName(key));
    TearDown();
    SetUp();
    PlayerController* pc = Ready();
    ASSERT_NE(pc, nullptr);
    ASSERT_EQ(LaunchedBalls(), 0);
    Key(key, true);
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetButton("Fire1"));
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject()) << "the press lands on the field, not on a widget";
    SDL_KeyboardEvent repeat{};
    repeat.type = SDL_KEYDOWN;
    repeat.repeat = 1;
    repeat.keysym.sym = key;
    for (int i = 0; i < 20; ++i) {  // 0.35 s, with the key repeating
      WindowKeys::Handle(repeat, nullptr);
      Frames(1);
      EXPECT_FALSE(Input::GetMouseButtonDown(0));
    }
    Key(key, false);
    Frames(1);
    EXPECT_TRUE(Input::GetButtonUp("Fire1"));
    EXPECT_EQ(pc->shots, 1);
    EXPECT_TRUE(RunUntil([] { return LaunchedBalls() == 1; }, 3.0f));
  }
}

// The press point avoids widgets: the preferred point when it is free, another
// free point when a widget covers it.
TEST_F(KeyboardPlayTest, FieldPointIsNeverOnAWidget) {
  PlayerPrefs::SetInt("firstPlay", 0);  // the main menu, with its buttons
  Load();
  Frames(2);
  GameObject* gear = GameObject::Find("SettingsButton");
  Rect r{};
  Vector2 onWidget{-1, -1};
  if (gear && UIWalker::ScreenRect(gear, r)) onWidget = r.center();
  for (Vector2 preferred : {onWidget, Vector2{-5, -5}, Vector2{270, 600}}) {
    Vector2 p = WindowKeys::FieldPoint(preferred);
    EXPECT_FALSE(EventSystem::IsPointerOverAnyWidget(p)) << p.x << "," << p.y;
  }
  EXPECT_EQ(WindowKeys::FieldPoint({270, 600}).x, 270.0f);
}

// Escape presses the close button of the panel on top, and nothing when no
// panel with one is open.
TEST_F(KeyboardPlayTest, EscapeClosesTheTopPanel) {
  PlayerPrefs::SetInt("firstPlay", 0);
  Load();
  Frames(2);
  HoopGameManager* m = HoopGameManager::Instance();
  ASSERT_NE(m, nullptr);
  Key(SDLK_ESCAPE, true);  // nothing open: no effect
  Key(SDLK_ESCAPE, false);
  Frames(2);
  EXPECT_TRUE(m->MainMenu->activeInHierarchy());

  GameObject* open = GameObject::Find("AchievementsButton");
  ASSERT_NE(open, nullptr);
  open->GetComponent<Button>()->Press();
  Frames(2);
  ASSERT_TRUE(m->achievementsUI->activeSelf());
  Key(SDLK_ESCAPE, true);
  Key(SDLK_ESCAPE, false);
  Frames(2);
  EXPECT_FALSE(m->achievementsUI->activeSelf());

  // The settings pop-up, opened from the menu's gear, fades out on Escape.
  GameObject* gear = GameObject::Find("SettingsButton");
  ASSERT_NE(gear, nullptr);
  gear->GetComponent<Button>()->Press();
  PopUpSettings* popUp = PopUpSettings::Instance();
  ASSERT_NE(popUp, nullptr);
  Frames(60);
  ASSERT_TRUE(popUp->visible());
  Key(SDLK_ESCAPE, true);
  Key(SDLK_ESCAPE, false);
  Frames(60);
  EXPECT_FALSE(popUp->visible());
}
