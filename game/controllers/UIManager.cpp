/*
 * Turns game phase changes into show and hide calls, using a class-wide table of functions indexed
 * by screen role. Awake subscribes the component to the phase event and its destruction ends that
 * subscription. A role with nothing bound is skipped.
 */
#include "game/controllers/UIManager.h"

#include <array>

#include "game/controllers/AdsManager.h"
#include "game/gameplay/LevelShotHooks.h"
#include "game/ui/IncrementalUI.h"
#include "game/ui/ProgressionBar.h"

namespace {
using Bindings = std::array<std::function<void(bool)>, static_cast<std::size_t>(UIManager::Screen::Count)>;
// Built on first use, so a binding made during another file's static initialisation still finds a
// constructed table.
Bindings& Table() {
  static Bindings table = [] {
    Bindings t;
    t[static_cast<std::size_t>(UIManager::Screen::Progression)] = [](bool show) {
      if (ProgressionBar* s = ProgressionBar::Instance()) show ? s->Show() : s->Hide();
    };
    t[static_cast<std::size_t>(UIManager::Screen::Incremental)] = [](bool show) {
      if (IncrementalUI* s = IncrementalUI::Instance()) show ? s->Show() : s->Hide();
    };
    return t;
  }();
  return table;
}
}  // namespace

std::function<void(bool)>& UIManager::Binding(Screen role) { return Table()[static_cast<std::size_t>(role)]; }

void UIManager::ResetBindingsForTests() {
  for (auto& b : Table()) b = nullptr;
  BindScreen<ProgressionBar>(Screen::Progression);
  BindScreen<IncrementalUI>(Screen::Incremental);
}

void UIManager::Awake() {
  HideAll();
  // Compares the pointer instead of testing a flag: a copy carries the source's pointer, which
  // differs from its own address, so it still subscribes.
  if (subscribedBy_ == this) return;
  subscribedBy_ = this;
  Ref<UIManager> self(this);
  token_ = LevelShotHooks::onGamePhaseChanged().Subscribe([self](GamePhase oldPhase, GamePhase newPhase) {
    if (UIManager* ui = self.get()) ui->OnGamePhaseChanged(oldPhase, newPhase);
  });
}

void UIManager::OnDestroySpecific() {
  // A copy that never subscribed holds the source's token and must not cancel that subscription.
  if (subscribedBy_ != this) return;
  subscribedBy_ = nullptr;
  LevelShotHooks::onGamePhaseChanged().Unsubscribe(token_);
}

void UIManager::ScreenShow(Screen role, bool show) {
  if (const auto& bind = Binding(role)) bind(show);
}

void UIManager::OnGamePhaseChanged(GamePhase, GamePhase newPhase) {
  const bool menu = newPhase == GamePhase::MAIN_MENU;
  const bool game = newPhase == GamePhase::GAME;
  const bool complete = newPhase == GamePhase::COMPLETE;
  // On COMPLETE the mission and progression screens and the banner are shown, while the main menu,
  // score and incremental screens are hidden.
  MissionShow(menu || complete);
  if (AdsManager* ads = AdsManager::Instance()) menu ? ads->HideBanner() : ads->ShowBanner();
  MainMenuShow(menu);
  ProgressionShow(complete);
  ScoreShow(game);
  IncrementalShow(menu);
}
