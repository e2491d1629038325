/*
 * Plays the interface's click and coin sounds through one audio source. The click arrives by a
 * static button event, subscribed between OnEnable and OnDisable; the chime arrives by a static
 * call that looks for the component in the active scene.
 */
#include "game/ui/UISounds.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Button.h"

void UISounds::PlayCoin() {
  Scene* scene = SceneManager::GetActiveScene();
  if (UISounds* sounds = scene ? scene->FindObjectOfType<UISounds>() : nullptr) sounds->Play(sounds->coin);
}

// The subscribed callback holds a raw this, so it must not outlive the object.
UISounds::~UISounds() {
  if (clickToken_) Button::onAnyClick().Unsubscribe(clickToken_);
}

void UISounds::OnEnable() {
  // Releasing a held token first keeps a repeated enable from doubling the click.
  if (clickToken_) Button::onAnyClick().Unsubscribe(clickToken_);
  clickToken_ = Button::onAnyClick().Subscribe([this] { PlayClick(); });
}

void UISounds::OnDisable() {
  if (clickToken_) Button::onAnyClick().Unsubscribe(clickToken_);
  clickToken_ = 0;
}

void UISounds::PlayClick() { Play(click); }

void UISounds::Play(const std::shared_ptr<AudioClip>& clip) {
  AudioSource* src = source.get();
  if (!src || !clip || PlayerPrefs::GetInt("SoundActive", 1) != 1) return;
  // One-shots: a click does not cut the chime it caused.
  src->PlayOneShot(clip);
}
