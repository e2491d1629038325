#include "platform/audio/AudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/MixerLibrary.h"
#include "platform/core/Log.h"

namespace {
struct State {
  bool open = false;
  int generation = 0;
  std::string driver;
  float volume = 1.0f;
  std::vector<AudioClip*> clips;
};
// Never destroyed: clips held in statics unregister during exit.
State& S() {
  static State* s = new State;
  return *s;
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
}  // namespace

bool AudioDevice::Open() {
  auto& s = S();
  if (s.open) return true;
  bool ok = TryOpen();
  if (!ok && MixerLibrary::Get() && !std::getenv("SDL_AUDIODRIVER")) {
    // No sound card: the dummy driver keeps the mixer (and its timing) alive.
    Log::Info(std::string("No sound device (") + SDL_GetError() + "); using the silent driver");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ok = TryOpen();
  }
  if (!ok) {
    Log::Warning(std::string("Sound is off: ") + SDL_GetError());
    return false;
  }
  const MixerLibrary* mix = MixerLibrary::Get();
  mix->AllocateChannels(kChannels);
  const char* d = SDL_GetCurrentAudioDriver();
  s.driver = d ? d : "";
  s.open = true;
  ++s.generation;
  mix->Volume(-1, static_cast<int>(s.volume * MIX_MAX_VOLUME));
  Log::Info("Sound device open (" + s.driver + ")");
  return true;
}

void AudioDevice::Close() {
  auto& s = S();
  if (!s.open) return;
  const MixerLibrary* mix = MixerLibrary::Get();
  mix->HaltChannel(-1);
  for (AudioClip* c : s.clips) c->ReleaseChunk();
  mix->CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  s.open = false;
  s.driver.clear();
}

bool AudioDevice::isOpen() { return S().open; }
int AudioDevice::generation() { return S().generation; }
const std::string& AudioDevice::driver() { return S().driver; }

void AudioDevice::SetMasterVolume(float v) {
  S().volume = std::clamp(v, 0.0f, 1.0f);
}
float AudioDevice::masterVolume() { return S().volume; }

void AudioDevice::Register(AudioClip* clip) { S().clips.push_back(clip); }
void AudioDevice::Unregister(AudioClip* clip) {
  auto& c = S().clips;
  c.erase(std::remove(c.begin(), c.end(), clip), c.end());
}
