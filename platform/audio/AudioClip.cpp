/*
 * Turns mono samples into a mixer chunk in the open device's format, and gives that chunk up
 * before the device goes. Samples come with the constructor or from a deferred function that
 * data() runs on first need. chunk() converts them into converted_, and the mixer plays straight
 * from that buffer. A clip stays registered with AudioDevice for its whole life, so closing the
 * device can release its chunk; a later chunk() rebuilds it from the kept samples.
 */
#include "platform/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/MixerLibrary.h"
#include "platform/core/Log.h"

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int frequency)
    : name_(std::move(name)), data_(std::move(samples)), frequency_(std::max(1, frequency)) {
  count_ = static_cast<int>(data_.size());
  AudioDevice::Register(this);
}

AudioClip::~AudioClip() {
  ReleaseChunk();
  AudioDevice::Unregister(this);
}

std::vector<std::int16_t> AudioClip::ToShorts(const std::vector<float>& samples) {
  std::vector<std::int16_t> s(samples.size());
  // 0.5 scales to 16383.5 and rounds to 16384; -1 gives -32767, so both signs reach equally far.
  for (std::size_t i = 0; i < samples.size(); ++i)
    s[i] = static_cast<std::int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
  return s;
}

std::shared_ptr<AudioClip> AudioClip::FromFloats(const std::string& name, const std::vector<float>& samples,
                                                 int frequency) {
  return std::make_shared<AudioClip>(name, ToShorts(samples), frequency);
}

std::shared_ptr<AudioClip> AudioClip::Deferred(const std::string& name, int sampleCount, int frequency,
                                               std::function<std::vector<float>()> synthesise) {
  auto clip = std::make_shared<AudioClip>(name, std::vector<std::int16_t>{}, frequency);
  clip->count_ = std::max(0, sampleCount);
  clip->synthesise_ = std::move(synthesise);
  return clip;
}

void AudioClip::Synthesise() const {
  // Taken out and cleared before the call, so that data() used inside make() does not start a
  // second synthesis.
  auto make = std::move(synthesise_);
  synthesise_ = nullptr;
  data_ = ToShorts(make());
  if (static_cast<int>(data_.size()) != count_) {
    Log::Warning("Sound " + name_ + " came out with " + std::to_string(data_.size()) + " samples, not " +
                 std::to_string(count_));
    // samples() and length() have already been announced: with 100 promised, 90 gain ten zeros and
    // 110 lose the last ten.
    data_.resize(static_cast<std::size_t>(count_), 0);
  }
}

float AudioClip::peak() const {
  int m = 0;
  for (auto v : data()) m = std::max(m, std::abs(static_cast<int>(v)));
  return static_cast<float>(m) / 32767.0f;
}

void* AudioClip::chunk() {
  // data() is tested last, so a deferred clip is not synthesised while the device is closed.
  if (chunk_ || !AudioDevice::isOpen() || data().empty()) return chunk_;
  int freq = 0, channels = 0;
  Uint16 format = 0;
  const MixerLibrary* mix = MixerLibrary::Get();
  if (!mix || !mix->QuerySpec(&freq, &format, &channels)) return nullptr;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, frequency_, format, static_cast<Uint8>(channels), freq) < 0) {
    Log::Warning("Sound " + name_ + " cannot be converted: " + SDL_GetError());
    return nullptr;
  }
  std::size_t bytes = data_.size() * sizeof(std::int16_t);
  // SDL converts in place, so the buffer needs room to grow: 100 samples at 22050 Hz are 200
  // bytes, but about 800 as 16-bit stereo at 44100 Hz.
  converted_.assign(bytes * static_cast<std::size_t>(std::max(1, cvt.len_mult)), 0);
  std::memcpy(converted_.data(), data_.data(), bytes);
  cvt.buf = converted_.data();
  cvt.len = static_cast<int>(bytes);
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
    Log::Warning("Sound " + name_ + " cannot be converted: " + SDL_GetError());
    return nullptr;
  }
  std::size_t outLen = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : bytes;
  converted_.resize(outLen);
  // The mixer keeps this pointer without copying, so converted_ must stay untouched until
  // ReleaseChunk() has freed the chunk.
  chunk_ = mix->QuickLoad_RAW(converted_.data(), static_cast<Uint32>(converted_.size()));
  return chunk_;
}

void AudioClip::ReleaseChunk() {
  if (!chunk_) return;
  const MixerLibrary* mix = MixerLibrary::Get();
  if (AudioDevice::isOpen() && mix) {
    // A chunk still playing must stop before its memory goes.
    for (int ch = 0; ch < mix->AllocateChannels(-1); ++ch)
      if (mix->GetChunk(ch) == static_cast<Mix_Chunk*>(chunk_)) mix->HaltChannel(ch);
    mix->FreeChunk(static_cast<Mix_Chunk*>(chunk_));
  }
  chunk_ = nullptr;
  converted_.clear();
}
