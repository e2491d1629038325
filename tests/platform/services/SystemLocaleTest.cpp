/*
 * Checks how a locale name is cut down to a language code, and how Apply takes the locale from the
 * environment and makes its language the current one.
 */
#include <gtest/gtest.h>

#include "platform/core/Resources.h"
#include "platform/render/XvfbServer.h"
#include "platform/services/Localization.h"
#include "platform/services/SystemLocale.h"

TEST(SystemLocale, LanguageOfALocaleName) {
  // Region, encoding and modifier are dropped and the code is lowered. Names with path parts give
  // an empty code, even "fr/../x", which starts like a language.
  const std::pair<const char*, const char*> cases[] = {
      {"fr_FR.UTF-8", "fr"}, {"fr", "fr"},    {"FR_ca", "fr"}, {"de_DE@euro", "de"},
      {"en_US.utf8", "en"},  {"pt-BR", "pt"}, {"C", ""},       {"C.UTF-8", ""},
      {"POSIX", ""},         {"", ""},        {"../fr", ""},   {"fr/../x", ""}};
  for (auto [locale, code] : cases) EXPECT_EQ(SystemLocale::LanguageOf(locale), code) << locale;
}

// LC_ALL wins over LC_MESSAGES, which wins over LANG; empty ones are skipped.
// A language without a table falls back to English.
TEST(SystemLocale, EnvironmentPicksTheLanguage) {
  // In the last row "C" is not empty, so it still wins over LANG although it names no language,
  // and the result is English, not French.
  struct Case {
    const char *all, *messages, *lang, *expected;
  } cases[] = {
      {nullptr, nullptr, "fr_FR.UTF-8", "fr"}, {"", "fr_BE", "en_GB", "fr"},      {"en_US", "fr_FR", "fr_FR", "en"},
      {nullptr, nullptr, "de_DE.UTF-8", "en"}, {nullptr, nullptr, nullptr, "en"}, {"C", nullptr, "fr_FR", "en"},
  };
  for (const Case& c : cases) {
    ScopedEnv all("LC_ALL", c.all), messages("LC_MESSAGES", c.messages), lang("LANG", c.lang);
    EXPECT_EQ(SystemLocale::Apply(), c.expected);
    EXPECT_EQ(Localization::currentLanguage(), c.expected);
  }
}
