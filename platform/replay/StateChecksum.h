#pragma once
#include <cstdint>

// A fingerprint of the running game's state: the clock, the random service,
// and every object of the active scene (name, tag, active flag, transform,
// rectangle, label text, slider value, body velocities), in creation order.
// Two runs that have not parted give the same value at the same frame.
class StateChecksum {
 public:
  static std::uint64_t Compute();
};
