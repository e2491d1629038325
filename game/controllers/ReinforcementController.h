#pragma once
#include <vector>

#include "packages/tech/SingletonMB.h"
#include "platform/core/Sequence.h"
#include "platform/math/Math.h"

// The praise word that pops up beside the shooter after an accurate shot:
// one word at random, shown after a delay for 3 s. A new word cancels the one
// still waiting or showing.
class ReinforcementController : public SingletonMB<ReinforcementController> {
 public:
  std::vector<Ref<GameObject>> _positiveReinforcement;  // one object per word
  Ref<GameObject> _animationParent;                     // carries the words
  Vector3 offset{0, 0, 0};                              // from the shooter's position
  float distance = 0.0f;                                // to the shooter's side
  SequenceHandle CurrentCo;

  static constexpr float kShowSeconds = 3.0f;

  ReinforcementController() = default;
  ReinforcementController(const ReinforcementController& other) = default;

  void Start() override;
  // Keeps the shown word on the canvas where this object's world position
  // appears, so that it stands beside the shooter whatever the camera does.
  void LateUpdate() override;

  void ShowPositive(float delay);
  Sequence DelayThenShow(float delay);

  // The word shown by the last ShowPositive, or -1.
  int CurrentWord() const { return currentWord; }

 private:
  void PlaceOnCanvas();
  int currentWord = -1;
};
