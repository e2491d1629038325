// The advertising manager over the simulated provider: start-up, banner,
// interstitials and the answer to rewarded requests on every path.
#include "game/controllers/AdsManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/app/Runtime.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineState.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/services/AdsSimulatedProvider.h"

namespace {

// Runs the manager against the simulated provider and collects reward answers in `answers`. An
// empty list means the callback was never called, which is not the same as an answer of false.
class AdsManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EngineState::Reset();
    SceneManager::CreateEmptyScene();
    sdk = dynamic_cast<AdsSimulatedProvider*>(&AdsSdk::Current());
    manager = GameObject::Create("AdsManager")->AddComponent<AdsManager>();
    Frame();  // Start
  }
  void TearDown() override { EngineState::Reset(); }
  void Frame() { Engine::Tick(1 / 60.f); }
  // Runs until the provider has nothing showing and one more frame delivered it.
  void Settle() {
    // The cap of 2000 frames, about 33 s of game time, keeps an ad that never closes from hanging
    // the test.
    for (int i = 0; i < 2000 && !sdk->showing().empty(); ++i) Frame();
    Frame();
  }
  std::function<void(bool)> Record() {
    return [this](bool r) { answers.push_back(r); };
  }

  AdsSimulatedProvider* sdk = nullptr;
  AdsManager* manager = nullptr;
  std::vector<bool> answers;
};

TEST_F(AdsManagerTest, StartInitialisesWithTheGameIdAndPutsTheBannerAtTheBottom) {
  EXPECT_EQ(AdsManager::Instance(), manager);
  EXPECT_TRUE(sdk->isInitialized());
  EXPECT_EQ(sdk->gameId(), manager->gameId);
  EXPECT_EQ(manager->gameId.size(), 7u);
  EXPECT_FALSE(sdk->testMode());
  EXPECT_EQ(sdk->bannerPosition(), BannerPosition::BottomCenter);
  manager->ShowBanner();
  EXPECT_TRUE(sdk->bannerVisible());
  EXPECT_EQ(sdk->bannerPlacement(), "banner");
  manager->HideBanner();
  EXPECT_FALSE(sdk->bannerVisible());
  EXPECT_TRUE(manager->IsRewardVideoReady());
  EXPECT_TRUE(manager->IsNonRewardVideoReady());
  // Readiness follows the provider at the time of the call, so a change after start-up must show
  // at once.
  sdk->SetReady("rewardedVideo", false);
  EXPECT_FALSE(manager->IsRewardVideoReady());
}

TEST_F(AdsManagerTest, RewardedVideoIsAnsweredOnceByItsOutcome) {
  using Act = std::function<void(AdsSimulatedProvider&)>;
  Act none = [](AdsSimulatedProvider&) {};
  struct Case {
    const char* path;
    // `before` prepares the provider ahead of the request; `during` acts one frame after it, while
    // the ad is up.
    Act before, during;
    // Empty for the failed and not-ready paths: the request is dropped without an answer, so a
    // caller cannot count on hearing false.
    std::vector<bool> answers;
  } cases[] = {
      {"finished", none, none, {true}},
      {"skipped", none, [](AdsSimulatedProvider& s) { s.Skip(); }, {false}},
      {"failed", [](AdsSimulatedProvider& s) { s.FailNextShow("rewardedVideo"); }, none, {}},
      {"not ready", [](AdsSimulatedProvider& s) { s.SetReady("rewardedVideo", false); }, none, {}},
  };
  for (const auto& c : cases) {
    answers.clear();
    // The failing paths may leave the placement off, so each case turns it on again first.
    sdk->SetReady("rewardedVideo", true);
    c.before(*sdk);
    manager->ShowRewardVideo(Record());
    // True even on the paths that will be refused, since the refusal is not handled inside the
    // call but by the time Settle returns.
    EXPECT_TRUE(manager->hasPendingCallback());
    Frame();
    c.during(*sdk);
    Settle();
    EXPECT_EQ(answers, c.answers) << c.path;
    EXPECT_FALSE(manager->hasPendingCallback()) << c.path;
    // Nothing is answered twice.
    sdk->SetReady("rewardedVideo", true);
    // This ad brings no callback of its own, so its finish would set off a reward callback left
    // behind by the path above.
    manager->ShowAds();
    Settle();
    EXPECT_EQ(answers, c.answers) << c.path;
  }
}

TEST_F(AdsManagerTest, InterstitialSettlesAPendingRewardedRequestAndAFinishWithoutOneDoesNothing) {
  manager->OnAdsDidFinish("video", ShowResult::Finished);  // nothing pending
  EXPECT_TRUE(answers.empty());
  manager->ShowRewardVideo(Record());
  sdk->FinishNow();                                        // the rewarded one ends at once...
  // The manager does not match the finish to a placement: it answers whatever is pending and
  // clears it, so the rewarded finish delivered by Settle finds nothing left.
  manager->OnAdsDidFinish("video", ShowResult::Finished);  // ...but an interstitial's finish arrives first
  EXPECT_EQ(answers, std::vector<bool>{true});
  Settle();
  EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(AdsManagerTest, ASecondRequestReplacesTheFirstCallback) {
  std::vector<int> who;
  manager->ShowRewardVideo([&](bool) { who.push_back(1); });
  manager->ShowRewardVideo([&](bool) { who.push_back(2); });  // the provider refuses it (busy)...
  Settle();
  // ...its failure clears the only pending callback, the second: nobody is answered.
  EXPECT_TRUE(who.empty());

  who.clear();
  sdk->SetAutoResult(ShowResult::Finished);
  manager->ShowRewardVideo([&](bool) { who.push_back(1); });
  // Start and finish are handed to the manager directly, so the second request falls exactly
  // between them. The finish then answers callback 2, the only one still kept.
  manager->OnAdsDidStart("rewardedVideo");
  manager->ShowRewardVideo([&](bool) { who.push_back(2); });
  manager->OnAdsDidFinish("rewardedVideo", ShowResult::Finished);
  EXPECT_EQ(who, std::vector<int>{2});
  // The provider's own events for this ad arrive here and must find nothing pending.
  Settle();
  EXPECT_EQ(who, std::vector<int>{2});
}

TEST_F(AdsManagerTest, DestroyedManagerIsNoLongerAListener) {
  manager->ShowRewardVideo(Record());
  // Destroyed while the ad is still pending, so the finish comes after the manager is gone.
  Object::DestroyImmediate(manager->gameObject());
  Settle();  // the finish goes to nobody, and nothing dangles
  EXPECT_TRUE(answers.empty());
}

}  // namespace
