/*
 * Brings saved numbers into an allowed range and logs each repair. Callers must pass lo no greater
 * than hi.
 */
#include "platform/core/SavedNumber.h"

#include <cmath>
#include <sstream>

#include "platform/core/Log.h"

namespace {
void Repaired(const std::string& what, const std::string& read, int lo, int hi, int used) {
  Log::Warning("Saved value " + what + " = " + read + " is outside " + std::to_string(lo) + ".." + std::to_string(hi) +
               "; using " + std::to_string(used));
}
}  // namespace

int SavedNumber::InRange(const std::string& what, long long value, int lo, int hi) {
  if (value >= lo && value <= hi) return static_cast<int>(value);
  const int used = value < lo ? lo : hi;
  Repaired(what, std::to_string(value), lo, hi, used);
  return used;
}

int SavedNumber::InRange(const std::string& what, double value, int lo, int hi) {
  // The range test comes before the cast because converting a double beyond int's range is
  // undefined. With 0..10, 9.7 quietly gives 9, while 10.5 is logged and gives 10.
  if (!std::isnan(value) && value >= lo && value <= hi) return static_cast<int>(std::trunc(value));
  // NaN compares false with everything, so without its own test it would end up at hi.
  const int used = std::isnan(value) || value < lo ? lo : hi;
  std::ostringstream read;
  read << value;
  Repaired(what, read.str(), lo, hi, used);
  return used;
}
