#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A sound in memory: mono 16-bit samples at `frequency` Hz. The mixer makes
// its own copy in the device's format when the clip first plays.
class AudioClip {
 public:
  AudioClip(std::string name, std::vector<std::int16_t> samples, int frequency = 44100);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  // From floats in -1..1 (clipped).
  static std::shared_ptr<AudioClip> FromFloats(const std::string& name, const std::vector<float>& samples,
                                               int frequency = 44100);
  // A clip of `sampleCount` samples made by `synthesise` (floats in -1..1)
  // only when its samples are first needed: a run without sound never pays.
  static std::shared_ptr<AudioClip> Deferred(const std::string& name, int sampleCount, int frequency,
                                             std::function<std::vector<float>()> synthesise);

  const std::string& name() const { return name_; }
  int frequency() const { return frequency_; }
  int samples() const { return count_; }
  float length() const { return frequency_ > 0 ? static_cast<float>(count_) / static_cast<float>(frequency_) : 0.0f; }
  const std::vector<std::int16_t>& data() const {
    if (synthesise_) Synthesise();
    return data_;
  }
  // Largest absolute sample, 0..1.
  float peak() const;

  // The mixer's chunk (device format), made on first use while the device is open.
  void* chunk();
  // The device closed: its chunks are gone.
  void ReleaseChunk();

 private:
  void Synthesise() const;
  static std::vector<std::int16_t> ToShorts(const std::vector<float>& samples);

  std::string name_;
  mutable std::vector<std::int16_t> data_;
  mutable std::function<std::vector<float>()> synthesise_;
  int count_ = 0;
  int frequency_;
  void* chunk_ = nullptr;
  std::vector<std::uint8_t> converted_;
};
