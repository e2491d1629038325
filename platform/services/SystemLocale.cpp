/*
 * Picks the game's language from the environment's locale variables, reduces the locale to a bare
 * language code and switches Localization to it if a table exists, or to English if not.
 */
#include "platform/services/SystemLocale.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/services/Localization.h"

std::string SystemLocale::LanguageOf(const std::string& locale) {
  // Without a separator the search gives npos, and substr keeps the whole name.
  std::string code = locale.substr(0, locale.find_first_of("_-.@"));
  std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::tolower(c); });
  if (code == "c" || code == "posix") return "";
  for (char c : code)
    if (!std::isalpha(static_cast<unsigned char>(c))) return "";
  return code;
}

std::string SystemLocale::Language() {
  // The first non-empty variable decides alone: LC_ALL=C gives "" even when LANG names French.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* value = std::getenv(name); value && *value) return LanguageOf(value);
  return "";
}

std::string SystemLocale::Apply() {
  std::string code = Language();
  auto codes = Localization::availableLanguages();
  if (code.empty() || std::find(codes.begin(), codes.end(), code) == codes.end()) {
    if (!code.empty()) Log::Info("No texts in the system's language \"" + code + "\"; using English");
    code = "en";
  }
  Localization::SetLanguage(code);
  return code;
}
