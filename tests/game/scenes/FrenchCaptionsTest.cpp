// With the French phrase table, every caption of every screen of both scenes
// reads French: each word on a label is a word of the French table, a name
// (the game's, the players') or a number.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "ClassicSceneFixture.h"
#include "LevelSceneFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/services/AdsSdk.h"
#include "platform/services/AdsSimulatedProvider.h"
#include "platform/services/Localization.h"
#include "platform/ui/Text.h"

namespace {
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> out;
  std::string word;
  bool markup = false;
  auto flush = [&] {
    if (word.size() > 1) out.push_back(word);  // one letter: a cross, a multiplier "x"
    word.clear();
  };
  for (unsigned char c : text) {
    if (c == '<') markup = true;
    if (markup) {
      if (c == '>') markup = false;
      flush();
      continue;
    }
    if (std::isalpha(c) || c >= 0x80 || c == '\'')
      word.push_back(static_cast<char>(c));
    else
      flush();
  }
  flush();
  return out;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Words of the French table, and the names that need no translation.
const std::set<std::string>& Allowed() {
  static const std::set<std::string> words = [] {
    std::set<std::string> w;
    if (auto fr = Resources::LoadJson("Localization/fr"))
      for (auto& [name, text] : fr->items())
        if (text.is_string())
          for (auto& word : Words(text.get<std::string>())) w.insert(Lower(word));
    if (auto names = Resources::LoadJson("Names/RivalNames"))
      if (names->contains("names"))
        for (auto& n : (*names)["names"])
          if (n.is_string())
            for (auto& word : Words(n.get<std::string>())) w.insert(Lower(word));
    for (const char* name : {"backspin", "you", "rival"}) w.insert(name);
    return w;
  }();
  return words;
}

std::string PathOf(const GameObject* go) {
  std::string path;
  for (; go; go = go->parentObject()) path = "/" + go->name() + path;
  return path;
}

// Every label of the loaded scene, shown or not; returns how many it read.
int ExpectFrench(const std::string& when) {
  int labels = 0;
  Scene* scene = SceneManager::GetActiveScene();
  if (!scene) {
    ADD_FAILURE() << "no scene";
    return 0;
  }
  for (const auto& object : scene->objects())
    for (const auto& component : object->components())
      if (auto* text = dynamic_cast<Text*>(component.get())) {
        ++labels;
        for (const auto& word : Words(text->text))
          EXPECT_TRUE(Allowed().count(Lower(word)))
              << when << ": \"" << word << "\" in \"" << text->text << "\" at " << PathOf(object.get());
      }
  return labels;
}
// The simulated advertising's banner and video screens, drawn as in a window.
void ShowRewardedVideo() {
  auto* sim = dynamic_cast<AdsSimulatedProvider*>(&AdsSdk::Current());
  ASSERT_NE(sim, nullptr);
  sim->set_drawing(true);
  sim->ShowBanner("banner");
  sim->Show("rewardedVideo");
  for (int i = 0; i < 5; ++i) Engine::Tick(1.0f / 60.0f);
  ASSERT_NE(GameObject::Find("SimulatedAds"), nullptr);
  ExpectFrench("rewarded video");
  sim->set_drawing(false);
}
}  // namespace

class FrenchClassicCaptions : public ClassicSceneTest {
 protected:
  void SetUp() override {
    ClassicSceneTest::SetUp();
    Localization::SetLanguage("fr");
  }
  void TearDown() override { ClassicSceneTest::TearDown(); }
};

TEST_F(FrenchClassicCaptions, EveryScreenOfAMatchReadsFrench) {
  // The first play: the press and release prompts over the court.
  Load();
  Frames(5);
  EXPECT_GT(ExpectFrench("first play"), 50);
  HoopGameManager* m = HoopGameManager::Instance();
  ASSERT_NE(m, nullptr);
  m->ShowTooSlow();
  Frames(1);
  ExpectFrench("a slow flick");
  // A whole match to the result screen, hints and praise on the way.
  GameConfig::Get().autoplay = GameConfig::Autoplay::Perfect;
  Load();
  ASSERT_TRUE(RunUntil([this] { return matchesEnded > 0; }, 240.0f));
  Frames(200);
  ExpectFrench("result screen");
  // The main menu of a later start, its settings pop-up and the achievements.
  GameConfig::Get().autoplay = GameConfig::Autoplay::None;
  HoopGameManager::firstPlay = 0;
  HoopGameManager::gameStatus = 0;
  Load();
  Frames(5);
  m = HoopGameManager::Instance();
  ASSERT_NE(m, nullptr);
  m->ShowAchievementUI(true);
  Frames(5);
  ExpectFrench("main menu and achievements");
}

class FrenchLevelCaptions : public LevelSceneTest {
 protected:
  void SetUp() override {
    LevelSceneTest::SetUp();
    Localization::SetLanguage("fr");
  }
  void TearDown() override { LevelSceneTest::TearDown(); }
};

TEST_F(FrenchLevelCaptions, EveryScreenOfALevelReadsFrench) {
  // Main menu with the briefing, the upgrades and the settings; then the
  // level played to its result screen.
  GameConfig::Get().autoplay = GameConfig::Autoplay::Perfect;
  Load();
  Frames(5);
  EXPECT_GT(ExpectFrench("main menu"), 40);
  ASSERT_TRUE(RunUntil([this] { return gamesEnded > 0; }, 240.0f));
  Frames(300);
  ExpectFrench("level result");
  ShowRewardedVideo();
}
