#include "game/content/SynthClips.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

#include "platform/core/Log.h"

namespace {
constexpr float kTau = 6.28318530718f;
constexpr float kRateF = static_cast<float>(SynthClips::kRate);

// A fixed noise stream: the clips are the same on every run.
struct Noise {
  std::uint32_t state = 0x9E3779B9u;
  float Next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
  }
};

std::vector<float> Samples(float seconds) {
  return std::vector<float>(static_cast<std::size_t>(seconds * kRateF), 0.0f);
}

// Short fades at both ends so that no clip starts or stops with a click.
void Edges(std::vector<float>& s) {
  std::size_t n = std::min<std::size_t>(s.size() / 2, 64);
  for (std::size_t i = 0; i < n; ++i) {
    float k = static_cast<float>(i) / static_cast<float>(n);
    s[i] *= k;
    s[s.size() - 1 - i] *= k;
  }
}

// Each clip's own gain: its loudest sample lands on `peak`, so that the clips
// sit together in the mix (and none is clipped when it is made).
std::vector<float> Finish(std::vector<float> s, float peak) {
  Edges(s);
  float loudest = 0.0f;
  for (float v : s) loudest = std::max(loudest, std::fabs(v));
  if (loudest > 0.0f)
    for (float& v : s) v *= peak / loudest;
  return s;
}

// Made when first heard: the length is known before any sample is.
std::shared_ptr<AudioClip> Make(const std::string& name, float seconds, std::vector<float> (*synthesise)(),
                                float peak) {
  return AudioClip::Deferred(name, static_cast<int>(static_cast<std::size_t>(seconds * kRateF)), SynthClips::kRate,
                             [synthesise, peak] { return Finish(synthesise(), peak); });
}

std::vector<float> SwishSamples() {
  // Noise through a resonant band-pass whose centre sweeps down: air and net.
  auto s = Samples(0.42f);
  Noise n;
  float low = 0, band = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    float t = static_cast<float>(i) / kRateF;
    float f = 2.0f * std::sin(3.14159f * std::max(300.0f, 3200.0f - 5000.0f * t) / kRateF);
    float in = n.Next();
    low += f * band;
    float high = in - low - 0.6f * band;
    band += f * high;
    float env = std::sin(std::min(1.0f, t / 0.42f) * 3.14159f) * std::exp(-t * 3.0f);
    s[i] = band * env * 0.55f;
  }
  return s;
}

std::vector<float> BounceSamples() {
  // A falling low thump with a short slap on top.
  auto s = Samples(0.3f);
  Noise n;
  float phase = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    float t = static_cast<float>(i) / kRateF;
    float f = 55.0f + 95.0f * std::exp(-t * 25.0f);
    phase += kTau * f / kRateF;
    float body = std::sin(phase) * std::exp(-t * 14.0f);
    float slap = n.Next() * std::exp(-t * 180.0f) * 0.5f;
    s[i] = (body * 0.85f + slap) * 0.9f;
  }
  return s;
}

std::vector<float> RimSamples() {
  // Inharmonic partials of a steel ring, the high ones dying first.
  auto s = Samples(0.6f);
  const float partials[][3] = {{523.0f, 1.0f, 7.0f},
                               {1187.0f, 0.6f, 9.0f},
                               {1951.0f, 0.45f, 12.0f},
                               {2873.0f, 0.3f, 16.0f},
                               {3921.0f, 0.2f, 22.0f}};
  Noise n;
  for (std::size_t i = 0; i < s.size(); ++i) {
    float t = static_cast<float>(i) / kRateF;
    float v = n.Next() * std::exp(-t * 300.0f) * 0.4f;
    for (auto& p : partials) v += p[1] * std::sin(kTau * p[0] * t) * std::exp(-t * p[2]);
    s[i] = v * 0.32f;
  }
  return s;
}

std::vector<float> CoinSamples() {
  // Two bell notes, B5 then E6.
  auto s = Samples(0.5f);
  for (std::size_t i = 0; i < s.size(); ++i) {
    float t = static_cast<float>(i) / kRateF;
    float f = t < 0.08f ? 987.77f : 1318.51f;
    float tn = t < 0.08f ? t : t - 0.08f;
    float env = std::exp(-tn * (t < 0.08f ? 20.0f : 7.0f));
    float v = std::sin(kTau * f * t) + 0.3f * std::sin(kTau * f * 2.0f * t) * std::exp(-tn * 10.0f);
    s[i] = v * env * 0.45f;
  }
  return s;
}

std::vector<float> ClickSamples() {
  auto s = Samples(0.035f);
  for (std::size_t i = 0; i < s.size(); ++i) {
    float t = static_cast<float>(i) / kRateF;
    s[i] = std::sin(kTau * 1800.0f * t) * std::exp(-t * 160.0f) * 0.6f;
  }
  return s;
}

}  // namespace

std::shared_ptr<AudioClip> SynthClips::Swish() { return Make("swish", 0.42f, SwishSamples, 0.70f); }
std::shared_ptr<AudioClip> SynthClips::Bounce() { return Make("bounce", 0.3f, BounceSamples, 0.70f); }
std::shared_ptr<AudioClip> SynthClips::Rim() { return Make("rim", 0.6f, RimSamples, 0.55f); }
std::shared_ptr<AudioClip> SynthClips::Coin() { return Make("coin", 0.5f, CoinSamples, 0.60f); }
std::shared_ptr<AudioClip> SynthClips::Click() { return Make("click", 0.035f, ClickSamples, 0.45f); }

const std::vector<std::string>& SynthClips::Names() {
  static const std::vector<std::string> names{"swish", "bounce", "rim", "coin", "click"};
  return names;
}

std::shared_ptr<AudioClip> SynthClips::Get(const std::string& name) {
  static std::map<std::string, std::shared_ptr<AudioClip>> cache;
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  std::shared_ptr<AudioClip> c;
  if (name == "swish")
    c = Swish();
  else if (name == "bounce")
    c = Bounce();
  else if (name == "rim")
    c = Rim();
  else if (name == "coin")
    c = Coin();
  else if (name == "click")
    c = Click();
  else {
    Log::Warning("No synthesised sound named " + name);
    return nullptr;
  }
  cache[name] = c;
  return c;
}
