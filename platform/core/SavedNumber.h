#pragma once
#include <climits>
#include <string>

// Numbers read back from saved data are outside input: each is checked
// against the range its meaning allows and repaired to the nearest sound
// value, and sums onto saved counters saturate instead of overflowing.
namespace SavedNumber {

// a + b, held at INT_MIN or INT_MAX instead of overflowing.
inline int Add(int a, int b) {
  const long long sum = static_cast<long long>(a) + b;
  if (sum > INT_MAX) return INT_MAX;
  if (sum < INT_MIN) return INT_MIN;
  return static_cast<int>(sum);
}

// `value` held in [lo, hi]. When it had to move, logs one warning naming
// `what` (the saved key), the value read, the range and the value used.
int InRange(const std::string& what, long long value, int lo, int hi);
// The same for a number of any kind read from JSON text (an integer, or a
// float that is rounded toward zero; NaN gives lo).
int InRange(const std::string& what, double value, int lo, int hi);

}  // namespace SavedNumber
