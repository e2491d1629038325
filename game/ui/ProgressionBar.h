#pragma once
#include <vector>

#include "packages/tech/View.h"
#include "platform/core/Sequence.h"
#include "platform/math/Math.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

// The level's progress: current level on the left, next level on the right
// and one dot per step between them, lit for the steps made. A dot is "shown"
// (active, lit or unlit tint) or "removed" (inactive, unlit tint).
class ProgressionBar : public View<ProgressionBar> {
 public:
  int currentLevel = 0;
  int nextLevel = 0;
  int currentProgression = 0;
  int maxProgression = 0;
  std::vector<Ref<Image>> _points;  // left to right; the first maxProgression are used
  Color activatedColor = Color::Hex(0xF5C542);
  Color deactivatedColor = Color::Hex(0x5B6170);
  Ref<Text> _currentLevelText;  // each label sits inside a holder object
  Ref<Text> _nextLeveltext;
  Ref<RectTransform> _layout;  // rebuilt at once after each visibility change

  // Stores the numbers (next = current + 1); redraws at once, or with
  // `animate` plays the level-up sequence.
  void UpdateProgression(int currentLevel, int currentProgression, int maxProgression, bool animate);
  // Lights the next `progressionMade` dots with a punch. (The level-up flag
  // and completion callback that callers pass are not used.)
  void AddProgression(int progressionMade, bool levelUp = false, std::function<void()> onComplete = {});
  void ResetAllPoints();
  // Shows dots 0 .. maxPoints - 1, lit below numPoints; one at a time when
  // delay > 0.
  void EnabledPoints(int numPoints, int maxPoints, float delay);

  // Dots collapse, the level number pops, dots come back one by one (1.1 s
  // with three dots). Nothing stops it; callers start one per level.
  Sequence LevelUpCO();
  Sequence EnabledPointsCO(int numPoints, int maxPoints, float delay);

 private:
  Image* Point(int index) const;  // null (logged) past the list or for a missing dot
  void ShowPoint(int index, bool lit);
  void RemovePoint(int index);
  void Rebuild();
  GameObject* Holder(Text* label) const;

  Vector3 holderScale_{1, 1, 1};
  bool holderScaleKnown_ = false;
};
