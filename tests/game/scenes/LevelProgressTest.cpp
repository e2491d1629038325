// Level progress against taps at the wrong moment: the level scene run by
// the perfect bot, with presses on the real widgets through the pointer path.
#include "LevelSceneFixture.h"

#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/data/Constants.h"
#include "game/ui/MissionComplete.h"
#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/services/AdsSimulatedProvider.h"
#include "platform/ui/UIWalker.h"

namespace {

// What a level leaves behind.
struct Outcome {
  int level = 0;
  int coins = 0;
  std::string court;
  std::map<std::string, int> keys;
  float hoopY = 0.0f;
  bool operator==(const Outcome& o) const {
    return level == o.level && coins == o.coins && court == o.court && keys == o.keys &&
           std::abs(hoopY - o.hoopY) < 1e-3f;
  }
};
std::ostream& operator<<(std::ostream& out, const Outcome& o) {
  out << "level " << o.level << ", coins " << o.coins << ", court " << o.court << ", hoop " << o.hoopY << ", keys";
  for (const auto& [k, v] : o.keys) out << " " << k << "=" << v;
  return out;
}

class LevelProgressTest : public LevelSceneTest {
 protected:
  // Presses and releases a widget found by path, as a finger would.
  static bool Tap(const std::string& path) {
    auto slash = path.find('/');
    GameObject* root = GameObject::Find(path.substr(0, slash));
    Transform* t = root && slash != std::string::npos ? root->transform()->Find(path.substr(slash + 1)) : nullptr;
    GameObject* target = t ? t->gameObject() : root;
    Rect r;
    if (!target || !target->activeInHierarchy() || !UIWalker::ScreenRect(target, r)) return false;
    Input::Push({PointerEvent::Kind::Move, r.center()});
    Input::Push({PointerEvent::Kind::Press, r.center()});
    Frames(1);
    Input::Push({PointerEvent::Kind::Release, r.center()});
    Frames(1);
    return true;
  }

  static Outcome Now() {
    Outcome o;
    GameManager* m = GameManager::Instance();
    o.level = m ? m->CurrentLevel() : 0;
    o.coins = m ? static_cast<int>(m->Coins()) : 0;
    if (CourtManager* c = CourtManager::Instance()) {
      o.court = c->_currentCourtGroup.floor ? c->_currentCourtGroup.floor->name() : "-";
      if (c->_hoop) o.hoopY = c->_hoop->transform()->position().y;
    }
    BinaryPrefs::ForceSave();
    for (const std::string* key :
         {&Constants::CurrentLevel, &Constants::CurrentProgression, &Constants::HighScore, &Constants::Coins})
      if (BinaryPrefs::HasKey(*key, true)) o.keys[*key] = BinaryPrefs::GetInt(*key);
    return o;
  }

  // One perfect level with taps at the given seconds after its game ended;
  // the run's own continue comes 3.5 s after the end. The outcome once the
  // courts and the next game have settled.
  Outcome PlayLevel(const std::vector<std::pair<float, std::string>>& taps,
                    const std::function<void()>& afterLoad = nullptr) {
    GameConfig::Get().autoplay = GameConfig::Autoplay::Perfect;
    GameConfig::Get().matches = 1;
    Load();
    if (afterLoad) afterLoad();
    std::optional<float> endedAt;
    auto token = GameManager::onGameEnd().Subscribe([&](GameManager&) { endedAt = Time::time(); });
    EXPECT_TRUE(RunUntil([&] { return endedAt.has_value(); }, 90.0f));
    std::size_t next = 0;
    for (int i = 0; i < 20 * 60; ++i) {
      while (next < taps.size() && Time::time() >= *endedAt + taps[next].first) {
        const std::string& what = taps[next].second;
        EXPECT_TRUE(Tap(what)) << what << " at +" << taps[next].first;
        ++next;
      }
      Frames(1);
    }
    GameManager::onGameEnd().Unsubscribe(token);
    // The next game is under way by now (the bot plays on).
    EXPECT_NE(GameManager::Instance()->CurrentPhase(), GamePhase::COMPLETE);
    return Now();
  }
};

const std::string kGoals = "InGameUI/ObjectivesButton";
const std::string kNext = "MissionComplete/ContinueButton";
const std::string kClaim = "MissionComplete/RvButton";

TEST_F(LevelProgressTest, TapsOnTheResultLeaveTheLevelAsAnUninterruptedOne) {
  const Outcome plain = PlayLevel({});
  EXPECT_EQ(plain.level, 2);
  EXPECT_EQ(plain.coins, 91);
  EXPECT_EQ(plain.keys.at(Constants::CurrentLevel), 2);
  EXPECT_EQ(plain.keys.at(Constants::Coins), 91);
  const struct {
    const char* what;
    std::vector<std::pair<float, std::string>> taps;
  } cases[] = {
      {"the objectives three times on the result", {{0.5f, kGoals}, {1.5f, kGoals}, {2.5f, kGoals}}},
      {"the objectives while the courts move", {{1.0f, kGoals}, {5.0f, kGoals}, {6.0f, kGoals}}},
      {"next level, then the objectives", {{2.0f, kNext}, {2.3f, kGoals}, {3.2f, kGoals}}},
      {"next level twice, the run's continue as a third", {{2.0f, kNext}, {2.5f, kNext}, {3.0f, kNext}}},
      {"next level, then Claim x3 within a second", {{2.0f, kNext}, {2.6f, kClaim}, {2.9f, kClaim}}},
  };
  for (const auto& c : cases) {
    TearDown();
    SetUp();
    EXPECT_EQ(PlayLevel(c.taps), plain) << c.what;
  }
}

TEST_F(LevelProgressTest, ClaimThreeTimesPaysOnceAndHoldsTheOtherButtons) {
  // The video plays for 5 s: the continue pressed meanwhile waits for it, and
  // the video's end continues with the tripled coins.
  const Outcome o = PlayLevel({{1.0f, kClaim}, {2.0f, kNext}, {4.5f, kNext}, {5.0f, kClaim}});
  TearDown();
  SetUp();
  const Outcome plain = PlayLevel({});
  EXPECT_EQ(o.level, 2);
  EXPECT_EQ(o.coins, 3 * 91);
  EXPECT_EQ(o.keys.at(Constants::Coins), 3 * 91);
  EXPECT_EQ(o.court, plain.court);
  EXPECT_NEAR(o.hoopY, plain.hoopY, 1e-3f);
}

TEST_F(LevelProgressTest, AVideoThatFailsLeavesTheContinueFree) {
  const Outcome o = PlayLevel({{1.0f, kClaim}, {2.0f, kNext}}, [] {
    if (auto* sim = dynamic_cast<AdsSimulatedProvider*>(&AdsSdk::Current())) sim->FailNextShow("rewardedVideo");
  });
  EXPECT_EQ(o.level, 2);
  EXPECT_EQ(o.coins, 91) << "the failed video paid nothing; the continue paid once";
}

TEST_F(LevelProgressTest, ASecondTransitionAtAnyQuarterLeavesTheLevelsCourtAndTheHoop) {
  Load();
  Frames(2);
  const float hoopY = CourtManager::Instance()->_hoop->transform()->position().y;
  const float length = 8.05f;
  for (int quarter = 0; quarter < 4; ++quarter) {
    TearDown();
    SetUp();
    Load();
    Frames(2);
    GameManager* m = GameManager::Instance();
    CourtManager* courts = CourtManager::Instance();
    const std::string nextCourt = courts->_nextCourtGroup.floor->name();
    m->SetCurrentLevel(2);  // as a won level leaves it
    int completions = 0;
    auto done = [&] {
      ++completions;
      m->ChangePhase(GamePhase::MAIN_MENU);
    };
    courts->GenerateNextCourt(done);
    Frames(static_cast<int>(quarter * 0.25f * length * 60.0f));
    courts->GenerateNextCourt(done);
    Frames(static_cast<int>(length * 60.0f) + 60);
    SCOPED_TRACE("second request at quarter " + std::to_string(quarter));
    // While the courts or the hoop move the request is ignored; later the
    // level's court is in place, so it moves nothing and completes at once.
    const bool ignored = quarter * 0.25f * length < 3.05f;
    EXPECT_EQ(completions, ignored ? 1 : 2);
    EXPECT_EQ(courts->courtLevel(), 2);
    EXPECT_EQ(courts->_currentCourtGroup.floor->name(), nextCourt) << "level 2's court is the current one";
    EXPECT_NEAR(courts->_currentCourtParent->transform()->position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(courts->_hoop->transform()->position().y, hoopY, 1e-3f);
    EXPECT_NEAR(courts->_hoop->transform()->localScale().x, 1.0f, 1e-3f);
    // The shooter of the new game stands where a game starts.
    ASSERT_NE(PlayerController::Peek(), nullptr);
    EXPECT_LT(std::abs(PlayerController::Peek()->balls->position().x), 10.0f);
  }
}

}  // namespace
