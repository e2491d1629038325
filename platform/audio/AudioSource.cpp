/*
 * Starts clips on mixer channels and falls back to the clock when no channel was obtained. Play()
 * remembers the channel, the device generation and an end time; Stop() and isPlaying() use these
 * to tell whether the channel is still theirs. One-shots share StartClip() but leave that state
 * alone, so neither method sees them.
 */
#include "platform/audio/AudioSource.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

int AudioSource::StartClip(const std::shared_ptr<AudioClip>& c, float vol, bool looping) {
  // Counted before the device and mute checks, so silent runs record the same plays.
  ++playCount_;
  lastPlayed_ = c;
  if (!AudioDevice::isOpen() || mute) return -1;
  auto* chunk = static_cast<Mix_Chunk*>(c->chunk());
  if (!chunk) return -1;
  // The channel's volume is set before the mixer next runs.
  SDL_LockAudio();
  // With vol 0.25 and full master volume the channel gain is 0.5, so the level is 0.125 * 128 =
  // 16.
  int ch = Mix_PlayChannel(-1, chunk, looping ? -1 : 0);
  if (ch >= 0)
    Mix_Volume(ch, static_cast<int>(std::clamp(vol * AudioDevice::channelGain(), 0.0f, 1.0f) * MIX_MAX_VOLUME));
  SDL_UnlockAudio();
  // ch < 0: every channel busy, the sound is dropped, as a phone would.
  return ch < 0 ? -1 : ch;
}

void AudioSource::Play() {
  if (!clip) {
    Log::Warning("AudioSource.Play on " + name() + " without a clip");
    return;
  }
  Stop();
  channel_ = StartClip(clip, volume, loop);
  deviceGeneration_ = AudioDevice::generation();
  endsAt_ = loop ? 1e30f : Time::unscaledTime() + clip->length();
}

void AudioSource::Stop() {
  // A finished channel may have been given to another sound, so it is halted only while it still
  // holds this clip's chunk.
  if (channel_ >= 0 && AudioDevice::isOpen() && deviceGeneration_ == AudioDevice::generation() && clip &&
      Mix_GetChunk(channel_) == static_cast<Mix_Chunk*>(clip->chunk()))
    Mix_HaltChannel(channel_);
  channel_ = -1;
  endsAt_ = -1.0f;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
  if (!oneShot) {
    Log::Warning("AudioSource.PlayOneShot on " + name() + " without a clip");
    return;
  }
  StartClip(oneShot, volume * volumeScale, false);
}

bool AudioSource::isPlaying() const {
  if (endsAt_ < 0.0f) return false;
  if (channel_ >= 0) {
    // Played on a device that has closed since: it stopped with it.
    if (!AudioDevice::isOpen() || deviceGeneration_ != AudioDevice::generation()) return false;
    return Mix_Playing(channel_) != 0;
  }
  // Reached when muted, without a device or with every channel busy: the clip counts as playing
  // for its length, a looping one until Stop().
  return Time::unscaledTime() < endsAt_;
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}
