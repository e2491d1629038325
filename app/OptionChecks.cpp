/*
 * Turns the text of the command-line options into typed fields, one check at a time. Text left
 * empty passes and keeps the field's default. The parse helpers write their result only on
 * success, so a refused number leaves its field as it was. The screenshot check reads the time and
 * frame count that earlier checks filled in, so it has to run after them. The folder check also
 * acts on the disk: it creates the folder it is given.
 */
#include "app/OptionChecks.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <sstream>

#include "app/Options.h"
#include "game/scenes/GameScenes.h"
#include "platform/app/WindowedRun.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/ScriptedTaps.h"

namespace OptionChecks {
namespace {
constexpr int kMinSide = 64, kMaxSide = 8192;
// Run narrows the frame count to int for the window loop, so nothing larger may pass.
constexpr long long kMaxFrames = std::numeric_limits<int>::max();
constexpr double kMaxAt = 3600.0;  // an hour of game time
constexpr long long kMaxMatches = 100000;

// False when no character is left from `from` on, so both "" and a lone "-" are refused.
bool AllDigits(const std::string& s, std::size_t from) {
  if (from >= s.size()) return false;
  for (std::size_t i = from; i < s.size(); ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

std::string Quoted(const std::string& s) { return "'" + s + "'"; }
}  // namespace

bool ParseInteger(const std::string& text, long long lo, long long hi, long long& out) {
  const bool negative = !text.empty() && text[0] == '-';
  // With a range that starts at 0 or above, a minus sign is refused outright, even in "-0".
  if (negative && lo >= 0) return false;
  // strtoll alone would skip leading spaces and take a '+', so the characters are checked first.
  // The lowest long long, -9223372036854775808, is exactly 20 characters long.
  if (!AllDigits(text, negative ? 1 : 0) || text.size() > 20) return false;
  // strtoll sets errno on overflow but does not clear it on success; a stale ERANGE would refuse a
  // good number.
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(text.c_str(), &end, 10);
  if (errno == ERANGE || !end || *end != '\0' || v < lo || v > hi) return false;
  out = v;
  return true;
}

bool ParseUnsigned64(const std::string& text, unsigned long long& out) {
  // The largest value has 20 digits, but so does 99999999999999999999, which is too big: the
  // length test lets it through and ERANGE stops it below.
  if (!AllDigits(text, 0) || text.size() > 20) return false;
  errno = 0;
  char* end = nullptr;
  unsigned long long v = std::strtoull(text.c_str(), &end, 10);
  if (errno == ERANGE || !end || *end != '\0') return false;
  out = v;
  return true;
}

bool ParseNumber(const std::string& text, double lo, double hi, double& out) {
  // strtod takes leading spaces, hex, "inf" and "nan": allow only a plain decimal.
  if (text.empty() || text.size() > 64) return false;
  // This filters characters, not their order: "1e3" is a number, while "1-2" gets past here and
  // fails below because strtod stops at the '-'.
  for (char c : text)
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return false;
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  if (errno == ERANGE || !end || *end != '\0' || !std::isfinite(v) || v < lo || v > hi) return false;
  out = v;
  return true;
}

bool Size(Options& o, std::string& error) {
  // Splits at the first 'x': "540x960" gives "540" and "960", while "540x960x2" leaves "960x2",
  // which is not all digits. The npos test has to come first, since npos + 1 wraps to 0.
  const std::size_t x = o.size.find('x');
  long long w = 0, h = 0;
  if (x == std::string::npos || !ParseInteger(o.size.substr(0, x), kMinSide, kMaxSide, w) ||
      !ParseInteger(o.size.substr(x + 1), kMinSide, kMaxSide, h)) {
    error = "--size must be WIDTHxHEIGHT (a lower-case x) with both sides whole numbers from " +
            std::to_string(kMinSide) + " to " + std::to_string(kMaxSide) + ", got " + Quoted(o.size);
    return false;
  }
  o.width = static_cast<int>(w);
  o.height = static_cast<int>(h);
  return true;
}

bool Frames(Options& o, std::string& error) {
  // Without the option, frames stays -1, meaning no limit. Typed values start at 1, so they cannot
  // be mistaken for it.
  if (o.framesText.empty()) return true;
  long long n = 0;
  if (!ParseInteger(o.framesText, 1, kMaxFrames, n)) {
    error = "--frames must be a whole number of frames from 1 to " + std::to_string(kMaxFrames) + ", got " +
            Quoted(o.framesText);
    return false;
  }
  o.frames = static_cast<long>(n);
  return true;
}

bool At(Options& o, std::string& error) {
  if (o.atText.empty()) return true;
  double at = 0.0;
  if (!ParseNumber(o.atText, 0.0, kMaxAt, at)) {
    error = "--at must be a number of game seconds from 0 to " + std::to_string(static_cast<int>(kMaxAt)) + ", got " +
            Quoted(o.atText);
    return false;
  }
  o.at = static_cast<float>(at);
  return true;
}

bool Autoplay(Options& o, std::string& error) {
  if (o.autoplay.empty() || o.autoplay == "perfect" || o.autoplay == "random") return true;
  // The parsed skill is dropped: this only proves the text is valid, and Configure converts the
  // same text again.
  double skill = 0.0;
  if (!ParseNumber(o.autoplay, 0.0, 1.0, skill)) {
    error = "--autoplay must be perfect, random or a skill from 0 to 1, got " + Quoted(o.autoplay);
    return false;
  }
  return true;
}

bool Matches(Options& o, std::string& error) {
  if (o.matchesText.empty()) return true;
  long long n = 0;
  if (!ParseInteger(o.matchesText, 1, kMaxMatches, n)) {
    error = "--matches must be a whole number, at least 1 and at most " + std::to_string(kMaxMatches) + ", got " +
            Quoted(o.matchesText);
    return false;
  }
  o.matches = static_cast<int>(n);
  return true;
}

bool Seed(Options& o, std::string& error) {
  // Leaves the optional unset, which is different from a seed of 0: only a set seed initialises
  // the random service.
  if (o.seedText.empty()) return true;
  unsigned long long seed = 0;
  if (!ParseUnsigned64(o.seedText, seed)) {
    error = "--seed must be a whole number from 0 to 18446744073709551615, got " + Quoted(o.seedText);
    return false;
  }
  o.seed = seed;
  return true;
}

bool DataDir(Options& o, std::string& error) {
  // The flag, not the text, tells whether the option was given, so an explicitly empty name still
  // reaches the error below.
  if (!o.dataDirSet) return true;
  const std::string what = "--data-dir must name a folder the game can create and write";
  if (o.dataDir.empty()) {
    error = what + ", got an empty name";
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(o.dataDir, ec);
  // Success is judged by what is there now, so a folder that already existed is fine; `ec` only
  // supplies the reason when nothing could be made.
  if (!std::filesystem::is_directory(o.dataDir)) {
    error = what + "; " + Quoted(o.dataDir) +
            (std::filesystem::exists(o.dataDir) ? " is not a folder" : " cannot be created: " + ec.message());
    return false;
  }
  // Adding files to a folder takes search permission as well as write permission.
  if (::access(o.dataDir.c_str(), W_OK | X_OK) != 0) {
    error = what + "; " + Quoted(o.dataDir) + " cannot be written";
    return false;
  }
  return true;
}

bool Taps(Options& o, std::string& error) {
  // Configure dereferences the result of parsing these same strings without testing it, and relies
  // on this loop having passed.
  for (const auto& tap : o.taps)
    if (!ScriptedTaps::Parse(tap)) {
      error = "--tap must be NAME@SECONDS, got '" + tap + "'";
      return false;
    }
  return true;
}

bool Scene(Options& o, std::string& error) {
  if (o.scene.empty() || o.scene == GameScenes::Startup) return true;
  // The lookup below needs the scenes registered, and this check runs before Run registers them.
  GameScenes::RegisterAll();
  if (!SceneManager::HasScene(o.scene)) {
    error = "unknown scene '" + o.scene + "'";
    return false;
  }
  return true;
}

bool ScreenshotTime(Options& o, std::string& error) {
  if (o.screenshot.empty() || o.frames < 0) return true;
  // The frame the picture is taken at, as the window loop counts it.
  const double shotFrame = std::max(1.0, std::ceil(o.at / kFixedFrameTime - 1e-4));
  // At 60 frames a second, --at 2 needs frame 120: --frames 120 passes and 119 is refused. Time 0
  // still needs frame 1. The small tolerance above keeps float rounding from pushing an exact
  // frame up to the next one.
  if (shotFrame > static_cast<double>(o.frames)) {
    // A stream prints 1.5 as "1.5", where to_string would give "1.500000".
    std::ostringstream at;
    at << o.at;
    error = "--at " + at.str() + " is past the end of the run: --frames " + std::to_string(o.frames) +
            " stops at frame " + std::to_string(o.frames) + ", the picture would be frame " +
            std::to_string(static_cast<long long>(shotFrame)) + " (60 frames a game second)";
    return false;
  }
  return true;
}
}  // namespace OptionChecks
