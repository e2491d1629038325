#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class GameObject;
class Text;

// The result screen of a solo match: the match's figures and the player's
// career figures, filled from the match manager when shown. The scene holds a
// full and a simplified one; the manager keeps one of them.
class WinUI : public ComponentT<WinUI> {
 public:
  Ref<Text> score;
  Ref<Text> shots;
  Ref<Text> money;
  Ref<Text> perfects;
  Ref<Text> longestStreak;
  Ref<Text> careerShots;
  Ref<Text> percentages;
  Ref<Text> best;
  Ref<GameObject> newBest;

  WinUI();
  WinUI(const WinUI& other);
  ~WinUI() override;

  void ShowResult(bool newBest);

  // Career make percentage with two decimals and "%"; "0.00%" with no shots.
  static std::string Percentage(int careerPoints, int careerShoots);
};
