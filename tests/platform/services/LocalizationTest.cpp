/*
 * Checks phrase lookup in JSON tables, one for each language, and what happens when a phrase, a
 * table or a whole language is unusable. SetLanguage picks the table that Get then reads, and
 * falls back to English when it returns false. Problems show up as empty texts and log lines, not
 * as exceptions, so several tests capture the log. One test reads the real tables directly and
 * another swaps in small ones of its own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/services/Localization.h"

class LocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override {}
  void TearDown() override {}
};

TEST_F(LocalizationTest, EnglishByDefaultAndSwitching) {
  EXPECT_EQ(Localization::currentLanguage(), "en");
  EXPECT_EQ(Localization::Get("Perfect"), "Perfect");
  EXPECT_EQ(Localization::Get("shots in a row"), "shots in a row");

  int changes = 0;
  auto token = Localization::languageChanged.Subscribe([&] { ++changes; });
  EXPECT_TRUE(Localization::SetLanguage("fr"));
  EXPECT_EQ(Localization::currentLanguage(), "fr");
  EXPECT_EQ(Localization::Get("Perfect"), "Parfait");
  EXPECT_EQ(Localization::Get("LEVEL COMPLETE"), "NIVEAU TERMINÉ");
  EXPECT_TRUE(Localization::SetLanguage("fr"));
  EXPECT_EQ(changes, 1) << "setting the same language again is no change";
  // The handler refers to the local counter, so it must be gone before the test returns; a later
  // switch would write to a dead variable.
  Localization::languageChanged.Unsubscribe(token);
}

TEST_F(LocalizationTest, MissingPhraseIsEmptyAndLoggedOnce) {
  LogCapture cap;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Localization::Get("No Such Phrase"), "");
  EXPECT_EQ(cap.Count("no phrase \"No Such Phrase\" in language \"en\""), 1);
  EXPECT_FALSE(Localization::Has("No Such Phrase"));
  // Once more per language: the other table may lack different phrases.
  Localization::SetLanguage("fr");
  Localization::Get("No Such Phrase");
  // The language is left out of the searched text here, so the line for "en" and the one for "fr"
  // both count.
  EXPECT_EQ(cap.Count("no phrase \"No Such Phrase\""), 2);
}

TEST_F(LocalizationTest, UnknownLanguageFallsBackToEnglish) {
  // Starting in French makes the first fallback a real change; the later rounds already begin in
  // English.
  Localization::SetLanguage("fr");
  // Put into the table path unchecked, "../Localization/fr" would lead to the real French table.
  // It must be refused like an unknown code.
  for (const char* code : {"xx", "../Localization/fr", "", "e n"}) {
    SCOPED_TRACE(code);
    LogCapture cap;
    EXPECT_FALSE(Localization::SetLanguage(code));
    EXPECT_EQ(Localization::currentLanguage(), "en");
    EXPECT_EQ(Localization::Get("Perfect"), "Perfect");
    EXPECT_TRUE(cap.Contains(LogLevel::Warning, "using \"en\""));
  }
}

// Every shipped language translates exactly the phrases the English table has.
TEST_F(LocalizationTest, EveryTableHasEveryPhrase) {
  auto names = [](const std::string& code) {
    std::set<std::string> out;
    auto table = Resources::LoadJson("Localization/" + code);
    if (table && table->is_object())
      for (auto& [name, text] : table->items()) {
        EXPECT_TRUE(text.is_string() && !text.get<std::string>().empty()) << code << ": " << name;
        out.insert(name);
      }
    return out;
  };
  const auto english = names("en");
  // A table that is missing or is no object gives an empty set, and two empty sets compare equal.
  // Without this check the comparison below could pass with nothing loaded.
  ASSERT_FALSE(english.empty());
  auto codes = Localization::availableLanguages();
  EXPECT_GE(codes.size(), 2u);
  for (const auto& code : codes) EXPECT_EQ(names(code), english) << code;
}

TEST_F(LocalizationTest, NonTextEntriesAreSkipped) {
  std::string root = Application::persistentDataPath() + "/loc-assets";
  std::filesystem::create_directories(root + "/Localization");
  std::ofstream(root + "/Localization/en.json") << R"({"Make": "Make", "Combo": 5, "Claim": null})";
  // Valid JSON of the wrong shape: parsing succeeds, so it takes the check for an object to refuse
  // it. The temporary stream closes at the end of the statement, so the file is complete before it
  // is read.
  std::ofstream(root + "/Localization/de.json") << R"(["not", "a", "table"])";
  Resources::SetRoot(root);
  LogCapture cap;
  EXPECT_EQ(Localization::Get("Make"), "Make");
  EXPECT_EQ(Localization::Get("Combo"), "");
  EXPECT_TRUE(cap.Contains(LogLevel::Warning, "phrase \"Combo\" in table \"en\" is not a text"));
  EXPECT_FALSE(Localization::SetLanguage("de"));
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "\"de\" is not a JSON object"));
  std::filesystem::remove_all(root);
}
