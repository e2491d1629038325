/*
 * Draws integers and floats from one Mersenne Twister kept in EngineState, so all callers advance
 * the same sequence. An empty or reversed integer range, or a reversed float range, returns lo
 * without drawing.
 */
#include "platform/core/Random.h"

#include <random>
#include <sstream>
#include <string>

#include "platform/core/EngineState.h"

namespace {
struct Generator {
  std::mt19937 engine{12345u};
};
std::mt19937& Engine() { return EngineState::Get<Generator>().engine; }
}  // namespace

void Random::InitState(std::uint32_t seed) { Engine().seed(seed); }

int Random::Range(int lo, int hi) {
  if (hi <= lo) return lo;
  std::uniform_int_distribution<int> d(lo, hi - 1);
  return d(Engine());
}

float Random::Range(float lo, float hi) {
  if (hi < lo) return lo;
  // 24 random bits over the closed interval.
  float u = static_cast<float>(Engine()() >> 8) / static_cast<float>((1u << 24) - 1);
  // u is 1 when all 24 bits are set, so hi itself can come out. For 2 to 6, a u of 0.5 gives 4.
  return lo + (hi - lo) * u;
}

float Random::value() { return Range(0.0f, 1.0f); }

std::uint64_t Random::Fingerprint() {
  std::ostringstream state;
  state << Engine();
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (char c : state.str()) {
    // Without the cast, a negative char would be sign-extended and flip the upper bits of the hash
    // as well.
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ull;
  }
  return h;
}
