#pragma once
#include <functional>

#include "game/data/GamePhase.h"
#include "packages/tech/SingletonMB.h"
#include "platform/core/Event.h"

// Decides which screens of the level scene are up in each game phase, and
// shows the banner everywhere but in the main menu. Screens are reached
// through their single instance; a screen missing from the scene is skipped.
//
// The screen classes are bound by type (BindScreen), so that this manager
// depends only on the screens it is told about; the progression bar and the
// upgrade panel are bound from the start.
class UIManager : public SingletonMB<UIManager> {
 public:
  enum class Screen { Mission, MainMenu, Progression, Score, Incremental, GameComplete, Count };

  // Subscribes to the level manager's phase changes; hides the old complete screen.
  void Awake() override;
  void OnDestroySpecific() override;

  void OnGamePhaseChanged(GamePhase _oldPhase, GamePhase _newPhase);

  void MissionShow(bool show) { ScreenShow(Screen::Mission, show); }
  void MainMenuShow(bool show) { ScreenShow(Screen::MainMenu, show); }
  void ProgressionShow(bool show) { ScreenShow(Screen::Progression, show); }
  void ScoreShow(bool show) { ScreenShow(Screen::Score, show); }
  void IncrementalShow(bool show) { ScreenShow(Screen::Incremental, show); }
  void GameCompleteShow(bool show) { ScreenShow(Screen::GameComplete, show); }
  void HideAll() { GameCompleteShow(false); }

  // Binds a screen class (a View<T>) to its role, class-wide:
  //   UIManager::BindScreen<MissionComplete>(UIManager::Screen::Mission);
  template <typename T>
  static void BindScreen(Screen role) {
    Binding(role) = [](bool show) {
      if (T* screen = T::Instance()) show ? screen->Show() : screen->Hide();
    };
  }
  // Only the progression bar and the upgrade panel bound again (tests).
  static void ResetBindingsForTests();

 private:
  void ScreenShow(Screen role, bool show);
  static std::function<void(bool)>& Binding(Screen role);

  Event<GamePhase, GamePhase>::Token token_ = 0;
  const UIManager* subscribedBy_ = nullptr;  // a copy subscribes on its own
};
