/*
 * Shows a finished level's score and points, turns the points into progression and leads back to
 * the main menu. The sequence started by Show stores the new level and progression before its
 * first wait, then replays the gain on the bar step by step. It shares moveToNextLevel and
 * nextLevelTriggered with ContinueClick, which shows the level-up itself when the player leaves
 * before the replay gets there.
 */
#include "game/ui/GameComplete.h"

#include "game/controllers/CourtManager.h"
#include "game/controllers/GameManager.h"
#include "game/ui/ProgressionBar.h"
#include "platform/services/Localization.h"

namespace {
void SetText(const Ref<Text>& label, const std::string& text) {
  if (Text* t = label.get()) t->text = text;
}
}  // namespace

void GameComplete::Show() {
  StopAllSequences();
  if (GameManager* manager = GameManager::Instance()) {
    SetText(_score, std::to_string(manager->CurrentScore()));
    SetText(_perfects, std::to_string(manager->levelProgressionPoints));
    if (manager->levelProgressionPoints > 0) StartSequence(WaitAndAddProgression());
  }
  View<GameComplete>::Show();
}

void GameComplete::StartLevelUp() {
  GameManager* manager = GameManager::Instance();
  ProgressionBar* bar = ProgressionBar::Instance();
  if (manager && bar)
    bar->UpdateProgression(manager->CurrentLevel(), manager->CurrentProgression(), kStepsPerLevel, true);
}

Sequence GameComplete::WaitAndAddProgression() {
  nextLevelTriggered = false;
  moveToNextLevel = false;
  GameManager* manager = GameManager::Instance();
  if (!manager) co_return;
  // The old value is kept for the replay, because the stored one may be reset to 0 below. From 2
  // with 2 points, the first step brings it to 3 and ends in the level-up; the second point is
  // never shown.
  int before = manager->CurrentProgression();
  manager->SetCurrentProgression(before + manager->levelProgressionPoints);
  if (manager->CurrentProgression() >= kStepsPerLevel) {
    moveToNextLevel = true;
    SetText(_buttonText, Localization::Phrase("NEXT LEVEL"));
    manager->SetCurrentLevel(manager->CurrentLevel() + 1);
    manager->SetCurrentProgression(0);  // points beyond the last step are dropped
  } else {
    SetText(_buttonText, Localization::Phrase("CONTINUE"));
  }
  co_await Wait(0.5f);
  int toShow = manager->levelProgressionPoints;
  if (toShow <= 0) co_return;
  while (true) {
    co_await Wait(0.1f);
    --toShow;
    if (!nextLevelTriggered)
      if (ProgressionBar* bar = ProgressionBar::Instance()) bar->AddProgression(1);
    ++before;
    if (before >= kStepsPerLevel) {
      co_await Wait(0.2f);
      nextLevelTriggered = true;
      StartLevelUp();
      co_return;
    }
    if (toShow <= 0) co_return;
  }
}

void GameComplete::ContinueClick() {
  GameManager* manager = GameManager::Instance();
  if (moveToNextLevel) {
    if (!nextLevelTriggered) StartLevelUp();
    nextLevelTriggered = true;
    if (CourtManager* courts = CourtManager::Instance()) {
      courts->GenerateNextCourt([] {
        if (GameManager* m = GameManager::Instance()) m->ChangePhase(GamePhase::MAIN_MENU);
      });
    } else if (manager) {
      manager->ChangePhase(GamePhase::MAIN_MENU);
    }
  } else if (manager) {
    manager->ChangePhase(GamePhase::MAIN_MENU);
  }
  // A replay still waiting would otherwise go on stepping the bar behind the closed screen.
  StopAllSequences();
  Hide();
}
