#pragma once
#include <cstdint>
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
  static std::shared_ptr<AudioClip> FromFloats(const std::string& name, const std::vector<float>& samples, int frequency = 44100);

  const std::string& name() const { return name_; }
  int frequency() const { return frequency_; }
  int samples() const { return static_cast<int>(data_.size()); }
  float length() const { return frequency_ > 0 ? static_cast<float>(data_.size()) / static_cast<float>(frequency_) : 0.0f; }
  const std::vector<std::int16_t>& data() const { return data_; }
  // Largest absolute sample, 0..1.
  float peak() const;

  // The mixer's chunk (device format), made on first use while the device is open.
  void* chunk();
  // The device closed: its chunks are gone.
  void ReleaseChunk();

 private:
  std::string name_;
  std::vector<std::int16_t> data_;
  int frequency_;
  void* chunk_ = nullptr;
  std::vector<std::uint8_t> converted_;
};
