#pragma once
#include "packages/tech/View.h"
#include "platform/core/EngineState.h"
#include "platform/core/Sequence.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

// The power meter: while counting, its fill follows (t / updateTimer)^a up to
// full, back down along the same curve and up again; the fill at the stop is
// the shot's accuracy and the time counted is the press time. Always shown:
// it never fades.
class SliderUpdater : public View<SliderUpdater> {
 public:
  float updateTimer = 1.0f;  // seconds from empty to full
  float a = 3.0f;            // exponent of the fill curve
  Ref<Slider> slider;        // found on the meter's own object
  Ref<RectTransform> defaultFill;
  Ref<RectTransform> flickFill;

  SliderUpdater() = default;
  SliderUpdater(const SliderUpdater& other);

  void StartCount();
  void StopCount();
  float GetValue() const;
  float GetPressTime() const { return pressTime; }
  void ForceSlider(float v);
  void Init() override;
  Sequence TutorialCO();

  void Start() override;
  void Update() override;

  bool counting() const { return isCounting; }
  bool vibrated() const { return hasVibrated; }
  static int TutorialCount() { return tutorialCount; }

 private:
  float max = 0.0f;
  float timer = 0.0f;
  int plus = 1;
  bool isCounting = false;
  float pressTime = 0.0f;
  static inline int tutorialCount = 0;
  [[maybe_unused]] static inline const bool restored_ = EngineState::AddRestore([] { tutorialCount = 0; });
  bool hasVibrated = false;
};
