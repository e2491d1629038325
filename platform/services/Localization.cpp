/*
 * Looks phrases up in one table at a time, held in engine state with the language it belongs to.
 * The lookups go through Loaded, which reads the table on first use, while SetLanguage replaces it
 * outright. Both end in Use, which swaps language and phrases together, so the two always match.
 * Listeners of languageChanged run after the swap and already read the new texts.
 */
#include "platform/services/Localization.h"

#include <cctype>
#include <set>
#include <unordered_map>

#include "platform/core/EngineState.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

Event<> Localization::languageChanged;

namespace {
constexpr const char* kDefaultLanguage = "en";

struct State {
  bool loaded = false;
  std::string language = kDefaultLanguage;
  std::unordered_map<std::string, std::string> phrases;
  std::set<std::string> reportedMissing;
};
State& S() { return EngineState::Get<State>(); }

bool IsLanguageCode(const std::string& code) {
  // The code becomes part of an asset path, so separators and dots are refused: "pt-BR" passes,
  // "../x" does not.
  if (code.empty() || code.size() > 16) return false;
  for (char c : code)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) return false;
  return true;
}

bool LoadTable(const std::string& code, std::unordered_map<std::string, std::string>& out) {
  if (!IsLanguageCode(code)) return false;
  auto table = Resources::LoadJson("Localization/" + code);
  if (!table) return false;
  if (!table->is_object()) {
    Log::Error("Localization: phrase table \"" + code + "\" is not a JSON object");
    return false;
  }
  out.clear();
  for (auto& [name, text] : table->items()) {
    if (text.is_string())
      out[name] = text.get<std::string>();
    else
      Log::Warning("Localization: phrase \"" + name + "\" in table \"" + code + "\" is not a text; skipped");
  }
  return true;
}

void Use(const std::string& code, std::unordered_map<std::string, std::string>&& phrases) {
  State& s = S();
  // Set even when the table could not be read, so a missing table is reported once and not loaded
  // again on every lookup.
  s.loaded = true;
  s.language = code;
  s.phrases = std::move(phrases);
  // Lets a phrase missing from the new table be reported again.
  s.reportedMissing.clear();
}

State& Loaded() {
  State& s = S();
  if (!s.loaded) {
    std::unordered_map<std::string, std::string> phrases;
    if (!LoadTable(s.language, phrases))
      Log::Error("Localization: no phrase table for \"" + s.language + "\"; every phrase reads empty");
    Use(s.language, std::move(phrases));
  }
  return s;
}
}  // namespace

bool Localization::SetLanguage(const std::string& code) {
  std::unordered_map<std::string, std::string> phrases;
  bool ok = true;
  std::string used = code;
  if (!LoadTable(code, phrases)) {
    ok = false;
    used = kDefaultLanguage;
    Log::Warning("Localization: no phrase table for language \"" + code + "\"; using \"" + used + "\"");
    if (!LoadTable(used, phrases))
      Log::Error("Localization: no phrase table for \"" + used + "\"; every phrase reads empty");
  }
  // Compared before Use overwrites the state. With "en" loaded, asking for a language without a
  // table falls back to "en": the table is reloaded, no event is raised and the result is false.
  bool changed = !S().loaded || S().language != used;
  Use(used, std::move(phrases));
  if (changed) languageChanged.Invoke();
  return ok;
}

const std::string& Localization::currentLanguage() { return Loaded().language; }

std::string Localization::Get(const std::string& phrase) {
  State& s = Loaded();
  auto it = s.phrases.find(phrase);
  if (it != s.phrases.end()) return it->second;
  // insert reports true only for a new name, which limits the warning to one per phrase.
  if (s.reportedMissing.insert(phrase).second)
    Log::Warning("Localization: no phrase \"" + phrase + "\" in language \"" + s.language + "\"");
  return "";
}

std::string Localization::Phrase(const std::string& phrase, std::initializer_list<std::string> args) {
  std::string text = Get(phrase);
  // A phrase whose text is empty in the table also shows its name.
  if (text.empty()) text = phrase;
  std::size_t i = 0;
  for (const std::string& arg : args) {
    const std::string mark = "{" + std::to_string(i++) + "}";
    // The search resumes after the inserted text, so an argument that contains its own mark cannot
    // loop forever. "{0}/{1}" with "3" and "10" gives "3/10".
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + arg.size()))
      text.replace(at, mark.size(), arg);
  }
  return text;
}

bool Localization::Has(const std::string& phrase) { return Loaded().phrases.count(phrase) > 0; }

std::vector<std::string> Localization::availableLanguages() {
  std::vector<std::string> codes;
  // "Localization/fr" gives "fr"; without a slash, npos + 1 wraps to 0 and the whole path is kept.
  for (const auto& path : Resources::ListJson("Localization")) codes.push_back(path.substr(path.rfind('/') + 1));
  return codes;
}
