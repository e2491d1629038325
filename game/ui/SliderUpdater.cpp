/*
 * Runs the power meter as a timer that bounces between empty and full while a count is on.
 * StartCount resets the state, Update moves the timer and writes the curved fill to the slider,
 * and StopCount freezes both so that GetValue and GetPressTime can be read afterwards. In early
 * tutorial plays StartCount also swaps the press and release prompts, and TutorialCO swaps them
 * back later.
 */
#include "game/ui/SliderUpdater.h"

#include <cmath>

#include "game/controllers/ABTestController.h"
#include "game/controllers/HoopGameManager.h"
#include "packages/vibrations/Vibrations.h"
#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"

// Copies the settings and references only; the timer, direction, press time and counting flag
// start at their defaults, so a copy made during a count is idle.
SliderUpdater::SliderUpdater(const SliderUpdater& other)
    : View<SliderUpdater>(other),
      updateTimer(other.updateTimer),
      a(other.a),
      slider(other.slider),
      defaultFill(other.defaultFill),
      flickFill(other.flickFill) {}

void SliderUpdater::Init() {
  // The meter is shown from creation and never fades.
  m_Visible = true;
  if (CanvasGroup* g = m_Group.get()) {
    g->alpha = 1.0f;
    g->interactable = true;
    g->blocksRaycasts = true;
  }
}

void SliderUpdater::Start() {
  slider = GetComponent<Slider>();
  if (RectTransform* fill = defaultFill.get()) fill->gameObject()->SetActive(true);
  if (RectTransform* fill = flickFill.get()) fill->gameObject()->SetActive(false);
  if (Slider* s = slider.get()) {
    s->fillRect = defaultFill;
    s->set_value(0.0f);
  } else {
    Log::Warning("SliderUpdater: no Slider on " + gameObject()->name());
  }
}

float SliderUpdater::GetValue() const {
  if (const Slider* s = slider.get()) return s->value();
  return 0.0f;
}

void SliderUpdater::ForceSlider(float v) {
  if (Slider* s = slider.get()) s->set_value(v);
}

void SliderUpdater::StartCount() {
  hasVibrated = false;
  HoopGameManager* manager = HoopGameManager::Instance();
  if (manager && !ABTestController::ImprovedTutorial() && HoopGameManager::FirstPlay() == 1 && tutorialCount < 3) {
    ++tutorialCount;
    if (GameObject* press = manager->tutorialPress.get()) press->SetActive(false);
    if (GameObject* release = manager->tutorialRelease.get()) release->SetActive(true);
    StartSequence(TutorialCO());
  }
  isCounting = true;
  ForceSlider(0.0f);
  timer = 0.0f;
  plus = 1;
  pressTime = 0.0f;
}

void SliderUpdater::StopCount() { isCounting = false; }

Sequence SliderUpdater::TutorialCO() {
  co_await Wait(3.0f);
  // The count is read after the wait. From the third count on the press prompt stays hidden, while
  // the release prompt is switched off either way.
  if (tutorialCount < 3)
    if (HoopGameManager* manager = HoopGameManager::Instance())
      if (GameObject* press = manager->tutorialPress.get()) press->SetActive(true);
  if (HoopGameManager* manager = HoopGameManager::Instance())
    if (GameObject* release = manager->tutorialRelease.get()) release->SetActive(false);
}

void SliderUpdater::Update() {
  // Replaces the panel's fading step: the meter never fades.
  if (!isCounting) return;
  const float dt = Time::deltaTime();
  timer += dt * static_cast<float>(plus);
  // Press time keeps growing while timer goes up and down, so it can exceed updateTimer.
  pressTime += dt;
  if (plus > 0 && timer >= updateTimer)
    plus = -1;
  else if (plus <= 0 && timer <= 0.0f)
    plus = 1;
  // Dividing by this scales the curve to 1 at updateTimer: with a = 3 and updateTimer = 1, a timer
  // of 0.5 fills 0.125. A zero updateTimer reads as full.
  max = std::pow(updateTimer, a);
  // The overshoot past a turning point is clamped: the frame in which timer
  // passes updateTimer reads exactly 1.
  const float fill = max > 0.0f ? std::pow(std::max(timer, 0.0f), a) / max : 1.0f;
  ForceSlider(fill);

  // The flag allows one pulse per count, though the fill may reach the top several times. It is
  // set even when haptics are off.
  if (ABTestController::HapticsRewardsWording() && !hasVibrated && GetValue() >= 0.99f) {
    if (PlayerPrefs::GetInt("HapticActive", 1) == 1) Vibrations::Haptic(HapticTypes::LightImpact, false);
    hasVibrated = true;
  }
}
