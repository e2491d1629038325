#pragma once
#include <string>

struct Options;

// One check per option (or combination): each parses its option's text whole
// and fills the typed field, or returns false with a message that names the
// option and what it accepts. Validate runs them in the order of kOptionChecks.
namespace OptionChecks {
using Check = bool (*)(Options& o, std::string& error);

bool Size(Options& o, std::string& error);
bool Frames(Options& o, std::string& error);
bool At(Options& o, std::string& error);
bool Autoplay(Options& o, std::string& error);
bool Matches(Options& o, std::string& error);
bool Seed(Options& o, std::string& error);
bool DataDir(Options& o, std::string& error);
bool Taps(Options& o, std::string& error);
bool Scene(Options& o, std::string& error);
bool ScreenshotTime(Options& o, std::string& error);

// A decimal integer, whole (digits only, a '-' first when lo < 0; no spaces,
// nothing after it), within [lo, hi].
bool ParseInteger(const std::string& text, long long lo, long long hi, long long& out);
bool ParseUnsigned64(const std::string& text, unsigned long long& out);
// A finite decimal number, whole, within [lo, hi].
bool ParseNumber(const std::string& text, double lo, double hi, double& out);
}  // namespace OptionChecks
