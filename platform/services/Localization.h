#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/core/Event.h"

// Text of a phrase by name in the current language. Phrase tables are JSON data
// assets "Localization/<code>" holding {"phrase name": "text", ...}. English
// ("en") is the default and the fallback when a language has no table.
class Localization {
 public:
  // Switches the current language; returns false (logged) when `code` has no
  // table and English is used instead.
  static bool SetLanguage(const std::string& code);
  static const std::string& currentLanguage();

  // The phrase's text, or "" when the table has no such phrase (logged once per
  // phrase name and language).
  static std::string Get(const std::string& phrase);
  static bool Has(const std::string& phrase);
  // For labels: the phrase's text, or the phrase name itself when the table
  // lacks it (logged as Get does), with "{0}", "{1}"… replaced by `args`.
  // Phrase names are the English texts ("HighScore: {0}").
  static std::string Phrase(const std::string& phrase, std::initializer_list<std::string> args = {});

  // Codes of the languages that have a table, sorted.
  static std::vector<std::string> availableLanguages();

  // Raised after the current language changed, so that labels can refresh.
  static Event<> languageChanged;
};
