#pragma once
#include "packages/tech/View.h"
#include "platform/core/Sequence.h"
#include "platform/ui/Text.h"

enum class SCORE_TYPE : int;

// The level variant's heads-up display: the coin balance, the short-lived
// text of each scored shot, and the buttons that open the objectives and the
// settings. It stays up for the whole scene.
class InGameUI : public View<InGameUI> {
 public:
  Ref<Text> _coinsText;
  Ref<Text> _comboText;

  void Start() override;

  // The coin label, punched at every change of the balance.
  void UpdateScore(int value);
  void UpdateComboText(SCORE_TYPE type, int score, int combo);
  void ShowObjective();
  void ShowSettings();

  // "+ 1", "Perfect +2", "MoneyBall +2", "Combo X3 +3".
  static std::string ComboText(SCORE_TYPE type, int score, int combo);

 private:
  Sequence _FadeComboText();
};
