// Panels of the level scene (and the settings pop-up of both scenes) as a
// finger meets them: what is on top, what a press reaches.
#include "LevelSceneFixture.h"

#include <filesystem>

#include "game/controllers/AchievementManager.h"
#include "game/ui/OfflineEarningsUI.h"
#include "game/ui/SettingUI.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UIWalker.h"

namespace {

// Events go in through Input::Push and are handled as frames run, so a press lands on whatever is
// on top at that point. The helpers name objects by path, which ties the tests to the object names
// in the scene.
class LevelScreensLayoutTest : public LevelSceneTest {
 protected:
  // Only the part before the first slash is looked up among all objects; the rest is searched
  // beneath that root. "InGameUI/SettingsButton" finds "InGameUI" first, then "SettingsButton"
  // below it. Without a slash the whole path is the root's name. A miss at either step gives null.
  static GameObject* Resolve(const std::string& path) {
    auto slash = path.find('/');
    GameObject* root = GameObject::Find(path.substr(0, slash));
    if (!root || slash == std::string::npos) return root;
    Transform* t = root->transform()->Find(path.substr(slash + 1));
    return t ? t->gameObject() : nullptr;
  }
  // A missing object or rectangle fails the test with its path but does not stop it; the caller
  // still gets a Rect back, so comparisons that follow may fail as well.
  static Rect ScreenRectOf(const std::string& path) {
    Rect r;
    GameObject* go = Resolve(path);
    EXPECT_TRUE(go && UIWalker::ScreenRect(go, r)) << path;
    return r;
  }
  // The press and the release fall in separate frames, so the widget sees the pointer held before
  // it is let go. The last frame handles the release, which lets callers check the result at once.
  static void PressAt(Vector2 at) {
    Input::Push({PointerEvent::Kind::Move, at});
    Input::Push({PointerEvent::Kind::Press, at});
    Frames(1);
    Input::Push({PointerEvent::Kind::Release, at});
    Frames(1);
  }
  // True means only that a press was made at the object's centre. A panel lying over it would take
  // the press instead, so the tests go on to check the effect. When false is returned, no event
  // has been pushed.
  static bool Tap(const std::string& path) {
    GameObject* go = Resolve(path);
    Rect r;
    if (!go || !go->activeInHierarchy() || !UIWalker::ScreenRect(go, r)) return false;
    PressAt(r.center());
    return true;
  }
  // Whether the top widget under `at` belongs to the object at `path`.
  static bool OnTop(const std::string& path, Vector2 at) {
    // The first hit counts as the topmost one. A hit on a descendant, such as a label inside a
    // button, counts for the owner too.
    auto hits = EventSystem::RaycastAll(at);
    GameObject* owner = Resolve(path);
    if (hits.empty() || !owner) return false;
    return hits.front().object == owner || hits.front().object->transform()->IsChildOf(owner->transform());
  }
};

TEST_F(LevelScreensLayoutTest, SettingsPopUpKeepsItsTitleInBothScenes) {
  for (const char* sceneName : {GameScenes::Levels, GameScenes::Classic}) {
    SCOPED_TRACE(sceneName);
    // The framework has already run SetUp once, so each turn first undoes the previous set-up. The
    // second scene then starts from a new fixture rather than from what the first one left.
    TearDown();
    SetUp();
    PlayerPrefs::SetInt("firstPlay", 0);  // the classic main menu shows from the second play
    ASSERT_TRUE(SceneManager::LoadSceneNow(sceneName));
    Frames(30);
    // This compares pointers, not text, and works because sceneName was copied from the same
    // constant.
    const std::string menu = sceneName == GameScenes::Levels ? "MainMenuScreen" : "MainMenu";
    ASSERT_TRUE(Tap(menu + "/SettingsButton"));
    Frames(30);
    const Rect title = ScreenRectOf("PopUpSettings(Clone)/TitleBar");
    const Rect list = ScreenRectOf("PopUpSettings(Clone)/ListArea/SettingsList");
    const Rect panel = ScreenRectOf("PopUpSettings(Clone)");
    // Here y grows upwards: a rectangle's y is its lower edge and y + height its upper one. With
    // the title's lower edge at 800, the list may reach up to 800.5; the half unit absorbs
    // rounding.
    EXPECT_LE(list.y + list.height, title.y + 0.5f) << "the list starts under the title bar";
    EXPECT_GE(list.y, panel.y - 0.5f) << "and ends inside the panel";
    EXPECT_TRUE(OnTop("PopUpSettings(Clone)", title.center()));
    // An off switch still shows its track and knob.
    ASSERT_TRUE(Tap("PopUpSettings(Clone)/ListArea/SettingsList/SoundRow/Sound"));
    // The default of 1 makes an unwritten setting read as on, so a 0 proves that the tap stored
    // the change.
    EXPECT_EQ(PlayerPrefs::GetInt("SoundActive", 1), 0);
    GameObject* track = Resolve("PopUpSettings(Clone)/ListArea/SettingsList/SoundRow/Sound/Track");
    ASSERT_NE(track, nullptr);
    EXPECT_TRUE(track->activeInHierarchy());
  }
}

TEST_F(LevelScreensLayoutTest, SettingsOpenOverTheOfflineEarnings) {
  Load();
  Frames(5);
  OfflineEarningsUI::Instance()->Show();
  Frames(30);
  const Vector2 centre{Screen::width() * 0.5f, Screen::height() * 0.5f};
  // Shows that the earnings panel really covers the centre first; otherwise the last check would
  // say nothing about which panel wins.
  EXPECT_TRUE(OnTop("OfflineEarningsUI", centre));
  ASSERT_TRUE(Tap("InGameUI/SettingsButton"));
  Frames(30);
  EXPECT_TRUE(OnTop("SettingUI", centre)) << "the panel opened last is whole and on top";
}

TEST_F(LevelScreensLayoutTest, TheBriefingsPlayStartsTheGame) {
  Load();
  Frames(30);
  GameManager* m = GameManager::Instance();
  // A press on the briefing itself is a press on a widget: no shot, no start.
  PressAt(ScreenRectOf("MissionComplete/Title").center());
  EXPECT_EQ(m->CurrentPhase(), GamePhase::MAIN_MENU);
  ASSERT_TRUE(Tap("MissionComplete/PlayButton"));
  EXPECT_EQ(m->CurrentPhase(), GamePhase::GAME);
  Frames(30);
  // The middle of the screen is the court now: a press prepares the shot.
  const Vector2 centre{Screen::width() * 0.5f, Screen::height() * 0.5f};
  // Pushed by hand instead of through PressAt, because the state has to be read while the pointer
  // is still down.
  Input::Push({PointerEvent::Kind::Press, centre});
  Frames(2);
  EXPECT_EQ(PlayerController::Peek()->ShootState(), 1);
  Input::Push({PointerEvent::Kind::Release, centre});
  Frames(2);
  EXPECT_EQ(PlayerController::Peek()->shots, 1);
}

TEST_F(LevelScreensLayoutTest, APressHeldWhileTheHandIsEmptyShootsOnceTheBallIsThere) {
  Load();
  Frames(3);
  PlayerController* pc = PlayerController::Peek();
  ASSERT_NE(pc, nullptr);
  // The press below must come before the ball, so the test stops here if the hand is already full.
  ASSERT_FALSE(pc->ball) << "the new shooter is still reaching for its first ball";
  const Vector2 field{Screen::width() * 0.03f, Screen::height() * 0.6f};
  Input::Push({PointerEvent::Kind::Press, field});
  ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(pc->ball); }, 2.0f));
  Frames(1);
  EXPECT_EQ(pc->ShootState(), 1) << "the held press prepares the shot";
  Frames(20);
  Input::Push({PointerEvent::Kind::Release, field});
  Frames(1);
  EXPECT_EQ(pc->shots, 1);
  EXPECT_EQ(GameManager::Instance()->CurrentPhase(), GamePhase::GAME);

  // A press let go before the ball comes is not kept.
  ASSERT_TRUE(RunUntil([&] { return !pc->ball && pc->ShootState() == 0; }, 3.0f));
  Input::Push({PointerEvent::Kind::Press, field});
  // Long enough for the press to be seen as held, but it has to end before the ball arrives, or
  // this would repeat the case above.
  Frames(6);
  Input::Push({PointerEvent::Kind::Release, field});
  ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(pc->ball); }, 3.0f));
  Frames(30);
  EXPECT_EQ(pc->ShootState(), 0);
  // Still the one shot from the first half of the test.
  EXPECT_EQ(pc->shots, 1);
}

TEST_F(LevelScreensLayoutTest, AnAchievementClaimedHerePaysFiftyDiamonds) {
  // No saved states from another run: the list is as authored.
  std::filesystem::remove_all(AchievementStoreBase::SaveFolder());
  Load();
  Frames(30);
  auto& list = AchievementManager::Instance().AchievementsList;
  ASSERT_FALSE(list.empty());
  // The list is a reference, so these edits reach the manager's own entry. They come before the
  // panel opens, as its rows are made from the list.
  list.front().ProgressCurrent = list.front().ProgressTarget;
  list.front().UnlockedStatus = true;
  PlayerPrefs::SetInt("coins", 10);
  const Rect button = ScreenRectOf("MainMenuScreen/AchievementsButton");
  EXPECT_TRUE(OnTop("MainMenuScreen/AchievementsButton", button.center()))
      << (EventSystem::RaycastAll(button.center()).empty()
              ? std::string("nothing")
              : EventSystem::RaycastAll(button.center()).front().object->name());
  ASSERT_TRUE(Tap("MainMenuScreen/AchievementsButton"));
  Frames(5);
  ASSERT_NE(GameObject::Find("AchievementsUI"), nullptr) << "the panel is open";
  GameObject* content = Resolve("AchievementsUI/Box/Viewport/Content");
  ASSERT_NE(content, nullptr);
  ASSERT_GT(content->transform()->childCount(), 0);
  // Claimable rows come first, in list order, so the entry unlocked above heads the panel.
  GameObject* claim = content->transform()->GetChild(0)->Find("ClaimButton")->gameObject();
  Rect r;
  ASSERT_TRUE(UIWalker::ScreenRect(claim, r));
  PressAt(r.center());
  EXPECT_TRUE(list.front().claimed);
  EXPECT_EQ(GameManager::Instance()->Diamonds(), 60);
  // The diamonds are kept under the "coins" key: 10 + 50 = 60.
  EXPECT_EQ(PlayerPrefs::GetInt("coins", 0), 60);
  EXPECT_EQ(GameManager::Instance()->Coins(), 0.0f) << "the level coins are another balance";
  std::filesystem::remove_all(AchievementStoreBase::SaveFolder());
}

}  // namespace
