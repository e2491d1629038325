// The simulated advertising provider: countdowns, skip, failures, readiness,
// banner, and callbacks that always come in a later frame.
#include "platform/core/EngineState.h"
#include "platform/services/AdsSimulatedProvider.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/app/Runtime.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Button.h"

namespace {

// Turns each callback into one line of text, so a test can compare the whole sequence, order
// included, with a single vector. The text of an error is dropped; only its arrival is recorded.
struct Recorder : AdsListener {
  std::vector<std::string> calls;
  void OnAdsReady(const std::string& p) override { calls.push_back("ready " + p); }
  void OnAdsDidError(const std::string&) override { calls.push_back("error"); }
  void OnAdsDidStart(const std::string& p) override { calls.push_back("start " + p); }
  void OnAdsDidFinish(const std::string& p, ShowResult r) override {
    // Indexed by the numeric value of ShowResult, so the words must stay in the order of the enum:
    // 0 failed, 1 skipped, 2 finished.
    const char* names[] = {"failed", "skipped", "finished"};
    calls.push_back("finish " + p + " " + names[static_cast<int>(r)]);
  }
};

class AdsSimulatedProviderTest : public ::testing::Test {
 protected:
  // The provider is fetched after the reset, so the pointer belongs to the state the test runs in.
  // A failed ASSERT here makes GoogleTest skip the test body, which is why the tests use ads
  // without a null check.
  void SetUp() override {
    EngineState::Reset();
    SceneManager::CreateEmptyScene();
    ads = dynamic_cast<AdsSimulatedProvider*>(&AdsSdk::Current());
    ASSERT_NE(ads, nullptr);
    ads->AddListener(&rec);
  }
  void TearDown() override { EngineState::Reset(); }
  // The default step of a quarter second is exact in binary, so frames convert cleanly to seconds:
  // 12 frames are 3 s, 20 are 5 s.
  void Frames(int n, float dt = 0.25f) {
    for (int i = 0; i < n; ++i) Engine::Tick(dt);
  }

  AdsSimulatedProvider* ads = nullptr;
  Recorder rec;
};

TEST_F(AdsSimulatedProviderTest, NothingIsReadyBeforeInitialiseAndShowsFail) {
  EXPECT_FALSE(ads->IsReady("video"));
  ads->Show("video");
  EXPECT_TRUE(rec.calls.empty()) << "never inside the call";
  Frames(1);
  // A refused show still ends with a finish, so a caller that waits only for the finish is not
  // left hanging.
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"error", "finish video failed"}));
  ads->Initialize("1234567", true);
  EXPECT_TRUE(ads->IsReady("video"));
  EXPECT_EQ(ads->gameId(), "1234567");
  EXPECT_TRUE(ads->testMode());
}

TEST_F(AdsSimulatedProviderTest, EveryPathOfAVideo) {
  ads->Initialize("1234567", false);
  struct Case {
    const char* placement;
    int skipAfterFrames;  // -1: let the countdown run out
    float seconds;
    const char* end;
  } cases[] = {
      {"video", -1, 3.0f, "finish video finished"},
      {"rewardedVideo", -1, 5.0f, "finish rewardedVideo finished"},
      {"rewardedVideo", 4, 1.0f, "finish rewardedVideo skipped"},
      {"video", 2, 3.0f, "finish video finished"},  // an interstitial has no skip
  };
  for (const auto& c : cases) {
    rec.calls.clear();
    ads->Show(c.placement);
    EXPECT_EQ(ads->showing(), c.placement);
    int frames = 0;
    // The limit of 100 frames, 25 s, keeps a show that never ends from hanging the test.
    while (!ads->showing().empty() && frames < 100) {
      // The skip comes before the tick, so 4 means that 4 frames, 1 s of countdown, have already
      // run. With -1 this never matches.
      if (frames == c.skipAfterFrames) ads->Skip();
      Frames(1);
      ++frames;
    }
    Frames(1);  // the finish is delivered in the frame after
    // The tolerance is just over one frame. The skipped case needs it: the frame run after Skip is
    // counted too, giving 5 frames or 1.25 s against the expected 1 s.
    EXPECT_NEAR(frames * 0.25f, c.seconds, 0.26f) << c.placement;
    EXPECT_EQ(rec.calls, (std::vector<std::string>{std::string("start ") + c.placement, c.end})) << c.placement;
  }
}

TEST_F(AdsSimulatedProviderTest, FailuresNotReadyBusyAndPlanned) {
  // Readiness set before Initialize outlasts it: the show below still fails as not ready.
  ads->SetReady("rewardedVideo", false);
  ads->Initialize("1234567", false);
  Frames(1);
  rec.calls.clear();
  ads->Show("rewardedVideo");
  Frames(1);
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"error", "finish rewardedVideo failed"}));

  rec.calls.clear();
  ads->SetReady("rewardedVideo", true);
  ads->FailNextShow("rewardedVideo");
  ads->Show("rewardedVideo");
  Frames(1);
  // SetReady(true) queues a callback of its own, so the ready arrives in the same frame as the
  // failed show, in the order of the calls.
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"ready rewardedVideo", "error", "finish rewardedVideo failed"}));

  rec.calls.clear();
  ads->Show("video");
  ads->Show("rewardedVideo");  // while the interstitial runs
  Frames(1);
  // A show asked for while another runs is refused, not kept for later, and the running one goes
  // on undisturbed.
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"start video", "error", "finish rewardedVideo failed"}));
  EXPECT_EQ(ads->showing(), "video");
  // Failed shows count as well: one not ready, one planned to fail and one refused as busy make 3.
  EXPECT_EQ(ads->showCount("rewardedVideo"), 3);
}

TEST_F(AdsSimulatedProviderTest, AutoResultEndsEveryShowAtTheNextFrame) {
  ads->Initialize("1234567", false);
  struct Case {
    ShowResult result;
    const char* placement;
    const char* end;
  } cases[] = {{ShowResult::Finished, "rewardedVideo", "finish rewardedVideo finished"},
               {ShowResult::Skipped, "rewardedVideo", "finish rewardedVideo skipped"},
               {ShowResult::Failed, "rewardedVideo", "finish rewardedVideo failed"},
               {ShowResult::Skipped, "video", "finish video finished"}};
  for (const auto& c : cases) {
    ads->SetAutoResult(c.result);
    // Gives callbacks still waiting a frame to arrive before the record is cleared.
    Frames(1);
    rec.calls.clear();
    ads->Show(c.placement);
    // Two frames of 1/60 s are about 0.03 s, far short of the 3 s and 5 s countdowns, so the end
    // can only come from the auto result.
    Frames(2, 1 / 60.f);
    ASSERT_FALSE(rec.calls.empty());
    EXPECT_EQ(rec.calls.back(), c.end);
    EXPECT_TRUE(ads->showing().empty());
  }
}

TEST_F(AdsSimulatedProviderTest, OverlayOnlyWhenDrawingAndTheSkipButtonSkips) {
  ads->Initialize("1234567", false);
  ads->ShowBanner("banner");
  ads->Show("rewardedVideo");
  EXPECT_EQ(ads->overlay(), nullptr) << "headless: nothing in the scene";
  EXPECT_TRUE(ads->bannerVisible());
  EXPECT_EQ(ads->bannerPosition(), BannerPosition::BottomCenter);

  // Switching drawing on in the middle of a show must build the overlay for what is already
  // running.
  ads->set_drawing(true);
  ASSERT_NE(ads->overlay(), nullptr);
  ASSERT_NE(ads->skipButton(), nullptr);
  EXPECT_TRUE(ads->skipButton()->activeInHierarchy());
  EXPECT_EQ(ads->secondsLeft(), 5);
  Frames(6);
  // The seconds are rounded up: 6 frames take 1.5 s from the 5 s.
  EXPECT_EQ(ads->secondsLeft(), 4) << "3.5 s left shows 4";
  ads->skipButton()->GetComponent<Button>()->Press();
  Frames(1);
  EXPECT_EQ(rec.calls.back(), "finish rewardedVideo skipped");
  EXPECT_TRUE(ads->overlay()->activeSelf()) << "the banner stays";
  // Banner and show share one overlay. The show is over by now, so hiding the banner leaves
  // nothing to display and the overlay goes inactive.
  ads->HideBanner();
  EXPECT_FALSE(ads->overlay()->activeSelf());

  // A scene change takes the overlay with it; it comes back in the new scene.
  ads->ShowBanner("banner");
  SceneManager::CreateEmptyScene();
  // The provider is told of the unload by a direct call, before the banner calls that must build a
  // new overlay.
  ads->OnSceneUnload();
  ads->HideBanner();
  ads->ShowBanner("banner");
  ASSERT_NE(ads->overlay(), nullptr);
  EXPECT_TRUE(ads->overlay()->activeInHierarchy());
}

TEST_F(AdsSimulatedProviderTest, ListenerRemovedInsideACallbackIsNotCalledAgain) {
  // Removes itself while the provider is delivering callbacks. The error and the failed finish
  // fall in the same frame, so the finish must be held back from this listener, while rec still
  // gets both.
  struct Leaver : Recorder {
    AdsSdk* sdk = nullptr;
    void OnAdsDidError(const std::string& m) override {
      Recorder::OnAdsDidError(m);
      sdk->RemoveListener(this);
    }
  } leaver;
  leaver.sdk = ads;
  ads->AddListener(&leaver);
  ads->Show("video");  // not initialised: error, then failed
  Frames(1);
  EXPECT_EQ(leaver.calls, std::vector<std::string>{"error"});
  EXPECT_EQ(rec.calls.size(), 2u);
}

}  // namespace
