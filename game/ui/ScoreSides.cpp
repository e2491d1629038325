/*
 * Sets up the score label once, at start, from the game mode. Both side names are switched on or
 * off together, and only a one-on-one game goes on to move the label and write the names.
 */
#include "game/ui/ScoreSides.h"

#include <cctype>
#include <string>

#include "game/controllers/AiPlayerController.h"
#include "game/controllers/HoopGameManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

std::string ScoreSides::OpponentName(const std::string& characterName) {
  std::string name = characterName;
  const std::string prefix = "Opponent";
  // The size check keeps a character named just "Opponent" from ending up with an empty name.
  if (name.rfind(prefix, 0) == 0 && name.size() > prefix.size()) name = name.substr(prefix.size());
  // toupper is undefined for negative values, hence the cast through unsigned char.
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name.empty() ? "CPU" : name;
}

void ScoreSides::Start() {
  HoopGameManager* manager = HoopGameManager::Instance();
  // Without a manager the game counts as solo, so manager is non-null past the return below.
  const bool oneOnOne = manager && manager->gameMode != GameMode::single;
  if (Text* t = you.get()) t->gameObject()->SetActive(oneOnOne);
  if (Text* t = opponent.get()) t->gameObject()->SetActive(oneOnOne);
  if (!oneOnOne) return;
  if (RectTransform* rt = GetComponent<RectTransform>()) rt->anchoredPosition = oneOnOnePosition;
  if (Text* t = you.get()) t->text = "YOU";
  if (Text* t = opponent.get()) {
    AiPlayerController* ai = manager->opponent.get();
    t->text = ai ? OpponentName(ai->gameObject()->name()) : "CPU";
  }
}
