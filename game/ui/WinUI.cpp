/*
 * Copies the match and career figures from the match manager into the result screen's labels, then
 * activates the screen. Without a manager it logs a warning and leaves the screen as it was.
 */
#include "game/ui/WinUI.h"

#include <cstdio>

#include "game/controllers/HoopGameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/services/Localization.h"
#include "platform/ui/Text.h"

namespace {
// A null label is skipped, so a screen may leave out some of the figures.
void SetText(Text* label, const std::string& text) {
  if (label) label->text = text;
}
}  // namespace

WinUI::WinUI() = default;
WinUI::WinUI(const WinUI& other) = default;
WinUI::~WinUI() = default;

std::string WinUI::Percentage(int careerPoints, int careerShoots) {
  // No career shots yet reads as nothing made rather than a division by zero.
  float percent =
      careerShoots > 0 ? static_cast<float>(careerPoints) / static_cast<float>(careerShoots) * 100.0f : 0.0f;
  char buffer[32];
  // Two decimals in every case: 45 points from 120 shots give "37.50%".
  std::snprintf(buffer, sizeof buffer, "%.2f%%", static_cast<double>(percent));
  return buffer;
}

void WinUI::ShowResult(bool isNewBest) {
  HoopGameManager* manager = HoopGameManager::Instance();
  if (!manager) {
    Log::Warning("WinUI: no match manager to show the result of");
    return;
  }
  int points = manager->GetScore();
  int moneyBalls = manager->GetMoneyBalls();
  SetText(score, Localization::Phrase("Score: {0}", {std::to_string(points)}));
  // Money balls are taken out of the points here: 12 points with 3 money balls and a maximum of 20
  // shots read "9/20".
  SetText(shots, std::to_string(points - moneyBalls) + "/" + std::to_string(manager->maxShots));
  SetText(money, std::to_string(moneyBalls));
  SetText(perfects, std::to_string(manager->GetPerfects()));
  SetText(longestStreak, std::to_string(manager->GetLongestStreak()));
  SetText(careerShots, std::to_string(manager->GetCareerPoints()) + "/" + std::to_string(manager->GetCareerShoots()));
  SetText(percentages, Percentage(manager->GetCareerPoints(), manager->GetCareerShoots()));
  SetText(best, std::to_string(manager->GetBest()));
  if (newBest) newBest->SetActive(isNewBest);
  // Activated last, once the labels hold this match's figures.
  gameObject()->SetActive(true);
}
