#include "LevelSceneFixture.h"

#include <nlohmann/json.hpp>

#include "game/controllers/LevelReport.h"
#include "game/data/Constants.h"
#include "platform/core/Application.h"
#include "platform/services/AdsSimulatedProvider.h"

namespace {
AdsSimulatedProvider* Simulated() { return dynamic_cast<AdsSimulatedProvider*>(&AdsSdk::Current()); }
}  // namespace

TEST_F(LevelSceneTest, ThreePerfectLevelsAdvanceTheLevelAndTheCourts) {
  GameConfig::Get().autoplay = GameConfig::Autoplay::Perfect;
  GameConfig::Get().matches = 3;
  std::vector<nlohmann::json> reports;
  std::vector<std::string> courts;
  auto token = GameManager::onGameEnd().Subscribe([&](GameManager& m) {
    reports.push_back(nlohmann::json::parse(LevelReport::Describe(m, m.CurrentLevel())));
    if (CourtManager* c = CourtManager::Instance())
      courts.push_back(c->_currentCourtGroup.floor ? c->_currentCourtGroup.floor->name() : "");
  });
  Load();
  const bool quit = RunUntil([] { return Application::quitRequested(); }, 3 * 80.0f);
  GameManager::onGameEnd().Unsubscribe(token);
  ASSERT_TRUE(quit) << gamesEnded << " levels ended";
  ASSERT_EQ(reports.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const auto& r = reports[static_cast<std::size_t>(i)];
    EXPECT_EQ(r["variant"], "level");
    EXPECT_EQ(r["level"], i + 1);
    // Every ball a perfect: 2, 2, 3, 4 and then 5 for each of the other sixteen.
    EXPECT_EQ(r["score"], 91);
    EXPECT_EQ(r["perfects"], 20);
    EXPECT_EQ(r["moneyBalls"], 8);
    EXPECT_EQ(r["maxPointsInArow"], 20);
    EXPECT_EQ(r["missionComplete"], true);
  }
  // One court after the other, and the stored level three levels on.
  EXPECT_NE(courts[0], courts[1]);
  EXPECT_NE(courts[1], courts[2]);
  BinaryPrefs::ForceSave();  // what a quit writes; then read back from the files
  BinaryPrefs::DropUnsaved();
  EXPECT_EQ(BinaryPrefs::GetInt(Constants::CurrentLevel), 4);
  // Each result's coins are credited by its continue, the last one before quitting.
  EXPECT_EQ(BinaryPrefs::GetInt(Constants::Coins), 3 * 91);
  // Every second finished game asks for one interstitial.
  ASSERT_NE(Simulated(), nullptr);
  EXPECT_EQ(Simulated()->showCount("video"), 1);
}
