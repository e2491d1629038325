/*
 * Writes the best score at start and at each showing, and passes the start button on to
 * HoopGameManager.
 */
#include "game/ui/MainMenuScreen.h"

#include "game/controllers/GameManager.h"
#include "game/controllers/HoopGameManager.h"

// Sets the visible flag and the group's state together, at full opacity and without a fade, so the
// menu accepts clicks immediately.
void MainMenuScreen::Init() {
  m_Visible = true;
  if (CanvasGroup* g = m_Group.get()) {
    g->alpha = 1.0f;
    g->interactable = true;
    g->blocksRaycasts = true;
  }
}

void MainMenuScreen::Show() {
  RefreshHighScore();
  View<MainMenuScreen>::Show();
}

void MainMenuScreen::RefreshHighScore() {
  if (GameManager* manager = GameManager::Instance())
    if (Text* t = _highScoreText.get()) t->text = std::to_string(manager->HighScore());
}

void MainMenuScreen::StartButtonClicked() {
  if (HoopGameManager* manager = HoopGameManager::Instance()) manager->set_ShowingMainMenu(false);
}
