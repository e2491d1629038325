#pragma once
#include <string>

// The player's language as the system states it: the first of LC_ALL,
// LC_MESSAGES and LANG that is set ("fr_FR.UTF-8" reads "fr").
namespace SystemLocale {
// The language code of a locale name: "fr_CA.UTF-8@euro" → "fr"; "C", "POSIX"
// and empty names → "" (no language).
std::string LanguageOf(const std::string& locale);
// LanguageOf the locale the environment selects for messages.
std::string Language();
// Switches the texts to the system's language when it has a phrase table,
// otherwise to English; returns the code used.
std::string Apply();
}  // namespace SystemLocale
