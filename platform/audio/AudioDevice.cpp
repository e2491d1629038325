#include "platform/audio/AudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/MixerLibrary.h"
#include "platform/core/Log.h"
#include "platform/core/StderrCapture.h"

namespace {
struct State {
  bool open = false;
  bool paused = false;  // left open by CloseForExit
  int generation = 0;
  std::string driver;
  float volume = 1.0f;
  std::vector<AudioClip*> clips;
  std::atomic<long long> frames{0};
  float limiterGain = 1.0f;  // audio thread only
};
// Never destroyed: clips held in statics unregister during exit.
State& S() {
  static State* s = new State;
  return *s;
}

void PostMix(void*, Uint8* stream, int len) {
  AudioDevice::Limit(reinterpret_cast<std::int16_t*>(stream), len / 2);
  S().frames += len / 4;
}

bool TryOpen() {
  const MixerLibrary* mix = MixerLibrary::Get();
  if (!mix) return false;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (mix->OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

// Really closes a device CloseForExit left paused.
void FinishClosing() {
  auto& s = S();
  if (!s.paused) return;
  s.paused = false;
  MixerLibrary::Get()->CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
}  // namespace

bool AudioDevice::Open() {
  auto& s = S();
  if (s.open) return true;
  FinishClosing();
  // The sound libraries report a missing card on standard error, a line per
  // probe: keep them off the terminal and in the log.
  StderrCapture capture;
  bool ok = TryOpen();
  std::string reason = ok ? "" : SDL_GetError();
  bool silent = false;
  if (!ok && MixerLibrary::Get() && !std::getenv("SDL_AUDIODRIVER")) {
    // No sound card: the dummy driver keeps the mixer (and its timing) alive.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ok = silent = TryOpen();
  }
  std::string mixerError = ok ? "" : SDL_GetError();
  capture.FinishToLog("audio: ");
  if (!ok) {
    Log::Warning("Sound is off: " + mixerError);
    return false;
  }
  const MixerLibrary* mix = MixerLibrary::Get();
  mix->AllocateChannels(kChannels);
  s.frames = 0;
  s.limiterGain = 1.0f;
  mix->SetPostMix(PostMix, nullptr);
  const char* d = SDL_GetCurrentAudioDriver();
  s.driver = d ? d : "";
  s.open = true;
  ++s.generation;
  mix->Volume(-1, static_cast<int>(channelGain() * MIX_MAX_VOLUME));
  if (silent)
    Log::Info("No sound device (" + reason + "): playing silently");
  else
    Log::Info("Sound device open (" + s.driver + ")");
  return true;
}

void AudioDevice::Close() {
  auto& s = S();
  if (!s.open) {
    FinishClosing();
    return;
  }
  const MixerLibrary* mix = MixerLibrary::Get();
  mix->HaltChannel(-1);
  for (AudioClip* c : s.clips) c->ReleaseChunk();
  mix->CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  s.open = false;
  s.driver.clear();
}

void AudioDevice::CloseForExit() {
  auto& s = S();
  if (!s.open) return;
  const MixerLibrary* mix = MixerLibrary::Get();
  mix->HaltChannel(-1);
  mix->SetPostMix(nullptr, nullptr);
  // Returns once a mix under way is done; no mix runs after it.
  SDL_PauseAudio(1);
  for (AudioClip* c : s.clips) c->ReleaseChunk();
  s.open = false;
  s.paused = true;
  s.driver.clear();
}

bool AudioDevice::isOpen() { return S().open; }
int AudioDevice::generation() { return S().generation; }
const std::string& AudioDevice::driver() { return S().driver; }

void AudioDevice::SetMasterVolume(float v) { S().volume = std::clamp(v, 0.0f, 1.0f); }
float AudioDevice::masterVolume() { return S().volume; }
float AudioDevice::channelGain() { return S().volume * kHeadroom; }
long long AudioDevice::mixedFrames() { return S().frames.load(); }

void AudioDevice::Limit(std::int16_t* samples, int count) {
  // Instant attack, so that no frame passes the ceiling; a 60 ms release back
  // to unity gain.
  constexpr float kMakeUp = 1.0f / kHeadroom;
  constexpr float kFull = 32767.0f;
  const float release = 1.0f - std::exp(-1.0f / (0.060f * 44100.0f));
  float& gain = S().limiterGain;
  for (int i = 0; i + 1 < count; i += 2) {
    const float l = static_cast<float>(samples[i]) / kFull * kMakeUp;
    const float r = static_cast<float>(samples[i + 1]) / kFull * kMakeUp;
    const float peak = std::max(std::fabs(l), std::fabs(r));
    if (peak * gain > kCeiling)
      gain = kCeiling / peak;
    else
      gain += (1.0f - gain) * release;
    const float g = std::min(gain, peak > 0.0f ? kCeiling / peak : gain);
    samples[i] = static_cast<std::int16_t>(std::lround(std::clamp(l * g, -kCeiling, kCeiling) * kFull));
    samples[i + 1] = static_cast<std::int16_t>(std::lround(std::clamp(r * g, -kCeiling, kCeiling) * kFull));
  }
}

void AudioDevice::Register(AudioClip* clip) { S().clips.push_back(clip); }
void AudioDevice::Unregister(AudioClip* clip) {
  auto& c = S().clips;
  c.erase(std::remove(c.begin(), c.end(), clip), c.end());
}
