/*
 * Draws a level's steps as a row of dots, either at once or as a timed sequence. UpdateProgression
 * stores the numbers and then redraws directly or starts LevelUpCO, which reads those stored
 * fields as it runs. AddProgression continues from the stored progress, so UpdateProgression has
 * to come first. Dots are reached through Point, which turns a bad index into a logged null that
 * callers skip.
 */
#include "game/ui/ProgressionBar.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SavedNumber.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/LayoutRebuilder.h"

Image* ProgressionBar::Point(int index) const {
  if (index < 0 || index >= static_cast<int>(_points.size())) {
    Log::Warning("ProgressionBar: no dot " + std::to_string(index) + " (the bar has " + std::to_string(_points.size()) +
                 ")");
    return nullptr;
  }
  return _points[static_cast<std::size_t>(index)].get();
}

void ProgressionBar::ShowPoint(int index, bool lit) {
  if (Image* dot = Point(index)) {
    dot->gameObject()->SetActive(true);
    dot->color = lit ? activatedColor : deactivatedColor;
  }
}

void ProgressionBar::RemovePoint(int index) {
  if (Image* dot = Point(index)) {
    dot->gameObject()->SetActive(false);
    dot->color = deactivatedColor;
  }
}

void ProgressionBar::Rebuild() {
  if (RectTransform* layout = _layout.get()) LayoutRebuilder::ForceRebuildLayoutImmediate(layout);
}

GameObject* ProgressionBar::Holder(Text* label) const {
  // A label without a parent stands in as its own holder, so callers can hide or scale the result
  // either way.
  if (!label) return nullptr;
  Transform* parent = label->transform()->parent();
  return parent ? parent->gameObject() : label->gameObject();
}

void ProgressionBar::ResetAllPoints() {
  for (int i = 0; i < static_cast<int>(_points.size()); ++i) RemovePoint(i);
}

void ProgressionBar::UpdateProgression(int level, int progression, int max, bool animate) {
  currentLevel = level;
  nextLevel = level + 1;
  currentProgression = progression;
  maxProgression = max;
  if (animate) {
    // The fields must be set before this call, because the sequence reads the new level, progress
    // and dot count from them.
    StartSequence(LevelUpCO());
    return;
  }
  // Clearing the whole list first also removes dots beyond the new maximum, which EnabledPoints
  // would not touch.
  ResetAllPoints();
  if (Text* t = _currentLevelText.get()) t->text = std::to_string(currentLevel);
  if (Text* t = _nextLeveltext.get()) t->text = std::to_string(nextLevel);
  EnabledPoints(currentProgression, maxProgression, 0.0f);
  Rebuild();
}

void ProgressionBar::AddProgression(int progressionMade, bool, std::function<void()>) {
  // Bounded by the bar's own dots, whatever the numbers it is given.
  int end = SavedNumber::Add(currentProgression, progressionMade);
  // With progress 1 of 3 and one step made, end is 2: dot 1 is punched and lit, dot 2 gets the
  // unlit tint, and dot 0 is left alone.
  for (int i = std::max(currentProgression, 0); i < maxProgression; ++i) {
    Image* dot = Point(i);
    if (!dot) continue;
    if (i < end) Tweens::PunchScale(dot->transform(), Vector3(1.01f, 1.01f, 1.01f), 0.25f, 1, 1.0f);
    dot->color = i < end ? activatedColor : deactivatedColor;
  }
  currentProgression = end;
}

void ProgressionBar::EnabledPoints(int numPoints, int maxPoints, float delay) {
  if (delay > 0.0f) {
    StartSequence(EnabledPointsCO(numPoints, maxPoints, delay));
    return;
  }
  for (int i = 0; i < maxPoints; ++i) ShowPoint(i, i < numPoints);
}

Sequence ProgressionBar::EnabledPointsCO(int numPoints, int maxPoints, float delay) {
  for (int i = 0; i < maxPoints; ++i) {
    co_await Wait(delay);
    ShowPoint(i, i < numPoints);
  }
}

Sequence ProgressionBar::LevelUpCO() {
  // The dots in use go out from the last.
  for (int i = maxProgression - 1; i >= 0; --i) {
    co_await Wait(0.05f);
    // Only the visibility changes here, so a dot keeps its tint until ResetAllPoints below.
    if (Image* dot = Point(i)) dot->gameObject()->SetActive(false);
    Rebuild();
  }
  co_await Wait(0.1f);
  // The next level's label hides and the dots reset.
  GameObject* nextHolder = Holder(_nextLeveltext.get());
  if (nextHolder) nextHolder->SetActive(false);
  Rebuild();
  // Resets the full list, not just the dots in use, so the returning dots start from the unlit
  // tint.
  ResetAllPoints();
  co_await Wait(0.2f);
  // The level number pops.
  GameObject* currentHolder = Holder(_currentLevelText.get());
  // The resting scale is read once and kept; a later run that began while the label was still
  // enlarged would otherwise take the larger size as its base and grow it further.
  if (currentHolder && !holderScaleKnown_) {
    holderScale_ = currentHolder->transform()->localScale();
    holderScaleKnown_ = true;
  }
  if (currentHolder) Tweens::Scale(currentHolder->transform(), holderScale_ * 1.5f, 0.2f);
  if (Text* t = _currentLevelText.get()) t->text = std::to_string(currentLevel);
  co_await Wait(0.2f);
  // It shrinks back.
  if (GameObject* h = Holder(_currentLevelText.get())) Tweens::Scale(h->transform(), holderScale_, 0.2f);
  co_await Wait(0.2f);
  // The current label shows, with the next level's number set.
  if (GameObject* h = Holder(_currentLevelText.get())) h->SetActive(true);
  Rebuild();
  // The number changes while its holder is still hidden, so the old one is not seen turning into
  // the new one.
  if (Text* t = _nextLeveltext.get()) t->text = std::to_string(nextLevel);
  co_await Wait(0.1f);
  // The next level's label shows.
  if (GameObject* h = Holder(_nextLeveltext.get())) h->SetActive(true);
  // The dots come back one by one.
  for (int i = 0; i < maxProgression; ++i) {
    co_await Wait(0.05f);
    if (Image* dot = Point(i)) dot->gameObject()->SetActive(true);
    Rebuild();
    // The tint is chosen as each dot returns, so progress added during the sequence is picked up
    // by the dots still to come.
    if (Image* dot = Point(i)) dot->color = i < currentProgression ? activatedColor : deactivatedColor;
  }
}
