/*
 * Writes the heads-up labels: the coin balance, and a shot's text that a sequence hides after 1.5
 * seconds. ComboText picks the wording by score type, and the two button handlers show another
 * screen if its instance exists.
 */
#include "game/ui/InGameUI.h"

#include <sstream>

#include "game/controllers/GameManager.h"
#include "game/ui/MissionComplete.h"
#include "game/ui/SettingUI.h"
#include "platform/services/Localization.h"
#include "platform/tween/Tweens.h"

void InGameUI::Start() {
  if (GameManager* manager = GameManager::Instance())
    if (Text* coins = _coinsText.get()) {
      // General float form: up to 7 significant digits.
      std::ostringstream out;
      // A balance of 12.5 reads "12.5" and 1234567 reads in full, but 12345678 turns into
      // "1.234568e+07".
      out.precision(7);
      out << manager->Coins();
      coins->text = out.str();
    }
  Show();
}

void InGameUI::UpdateScore(int value) {
  Text* coins = _coinsText.get();
  if (!coins) return;
  Tweens::PunchScale(coins->transform(), Vector3(1.1f), 0.2f, 1, 1.0f);
  coins->text = std::to_string(value);
}

// The score is written as given, never multiplied here; combo appears in the text for the combo
// type alone.
std::string InGameUI::ComboText(SCORE_TYPE type, int score, int combo) {
  const std::string points = std::to_string(score);
  switch (type) {
    case SCORE_TYPE::perfect:
      return Localization::Get("Perfect") + " +" + points;
    case SCORE_TYPE::moneyBall:
      return Localization::Get("MoneyBall") + " +" + points;
    case SCORE_TYPE::combo:
      return Localization::Get("Combo") + " X" + std::to_string(combo) + " +" + points;
    default:
      return "+ " + points;
  }
}

void InGameUI::UpdateComboText(SCORE_TYPE type, int score, int combo) {
  Text* label = _comboText.get();
  if (!label) return;
  label->text = ComboText(type, score, combo);
  label->gameObject()->SetActive(true);
  StartSequence(_FadeComboText());
}

Sequence InGameUI::_FadeComboText() {
  co_await Wait(1.5f);
  // Fetched again after the wait, since the label may have gone in the meantime.
  if (Text* label = _comboText.get()) label->gameObject()->SetActive(false);
}

void InGameUI::ShowObjective() {
  if (MissionComplete* mission = MissionComplete::Instance()) mission->Show();
}

void InGameUI::ShowSettings() {
  if (SettingUI* settings = SettingUI::Instance()) settings->Show();
}
