#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"

class Text;

// The one-on-one score, read as "you : opponent": in those modes the score
// label moves down clear of the top bar's buttons and names its two sides
// over their numbers; a solo game shows the bare score where it was.
class ScoreSides : public ComponentT<ScoreSides> {
 public:
  Ref<Text> you;                      // under the player's number
  Ref<Text> opponent;                 // under the opponent's
  Vector2 oneOnOnePosition{0, -470};  // the score label's place in those modes

  void Start() override;
  // The opponent's name as shown: its character's name without "Opponent",
  // in capitals ("OpponentBlue" reads "BLUE").
  static std::string OpponentName(const std::string& characterName);
};
