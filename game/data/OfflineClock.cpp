/*
 * Reads the wall clock as a file time and converts between file times and text. Now prefers a
 * function set by SetNowForTests; otherwise it passes the system clock through ReplayHooks. Format
 * writes a readable date while Parse reads a plain number, so neither undoes the other.
 */
#include "game/data/OfflineClock.h"

#include <charconv>
#include <chrono>
#include <ctime>

#include "platform/core/EngineState.h"
#include "platform/replay/ReplayHooks.h"

namespace {
struct Clock {
  std::function<std::int64_t()> now;
};
std::function<std::int64_t()>& Override() { return EngineState::Get<Clock>().now; }
}  // namespace

std::int64_t OfflineClock::Now() {
  if (Override()) return Override()();
  using namespace std::chrono;
  auto ticks =
      duration_cast<duration<std::int64_t, std::ratio<1, kTicksPerSecond>>>(system_clock::now().time_since_epoch());
  // A recording keeps the reading; a replay gets the recorded one back.
  return ReplayHooks::LocalClock(kUnixEpoch + ticks.count());
}

void OfflineClock::SetNowForTests(std::function<std::int64_t()> now) { Override() = std::move(now); }

std::string OfflineClock::Format(std::int64_t fileTime) {
  // kUnixEpoch + 10,000,000 gives 1, shown as 1970-01-01 00:00:01 UTC.
  std::int64_t unixSeconds = (fileTime - kUnixEpoch) / kTicksPerSecond;
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm tm{};
  if (!gmtime_r(&t, &tm)) return "?";
  char buf[40];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S UTC", &tm);
  return buf;
}

std::optional<std::int64_t> OfflineClock::Parse(const std::string& text) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  if (begin != end && *begin == '+') ++begin;  // from_chars takes only '-'
  if (begin == end) return std::nullopt;
  std::int64_t value = 0;
  auto [ptr, ec] = std::from_chars(begin, end, value);
  // Overflow is rejected through ec, and trailing text such as "12a" through ptr.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}
