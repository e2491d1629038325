#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/services/AdsSdk.h"

class GameObject;
class Text;

// The built-in advertising provider: no network, placeholder advertisements
// the player can see and use, and controls so that tests and the headless bots
// can take every path.
//
//  - Banner: a strip at the banner position while shown.
//  - A rewarded placement (its name contains "reward", any case): a full-screen
//    placeholder with a countdown of `rewardedSeconds` and a skip button; the
//    end of the countdown reports Finished, the skip button Skipped.
//  - Any other full-screen placement (an interstitial): a countdown of
//    `interstitialSeconds`, then Finished.
//  - Showing a placement that is not ready, failing on purpose (FailNextShow)
//    or showing while another one runs reports an error and Failed.
// After Initialize every placement is ready unless SetReady said otherwise.
// Every callback is delivered in the frame loop (Update), never inside the
// call that caused it. With `drawing` off (the default, and headless runs)
// nothing is put in the scene: the countdowns run all the same.
class AdsSimulatedProvider : public AdsSdk {
 public:
  float interstitialSeconds = 3.0f;
  float rewardedSeconds = 5.0f;

  void Initialize(const std::string& gameId, bool testMode) override;
  bool isInitialized() const override { return initialized_; }
  void AddListener(AdsListener* listener) override;
  void RemoveListener(AdsListener* listener) override;
  bool IsReady(const std::string& placementId) const override;
  void Show(const std::string& placementId) override;
  void SetBannerPosition(BannerPosition position) override { bannerPosition_ = position; }
  void ShowBanner(const std::string& placementId) override;
  void HideBanner() override;
  void Update(float unscaledDeltaTime) override;
  void OnSceneUnload() override;

  // --- controls ---
  // Readiness of one placement (before or after Initialize).
  void SetReady(const std::string& placementId, bool ready);
  // The next Show of this placement (or of any, with "") fails.
  void FailNextShow(const std::string& placementId = "");
  // Bots: every show ends at the next update with this result instead of
  // playing its countdown; nullopt plays normally.
  void SetAutoResult(std::optional<ShowResult> result) { autoResult_ = result; }
  // The player's skip button (rewarded placements only; others ignore it).
  void Skip();
  // Ends the advertisement showing now as if its countdown ran out.
  void FinishNow();
  // Put the placeholders in the scene (windowed runs) or not (headless).
  void set_drawing(bool drawing);
  bool drawing() const { return drawing_; }

  // --- state ---
  const std::string& gameId() const { return gameId_; }
  bool testMode() const { return testMode_; }
  // The full-screen placement showing, or "".
  const std::string& showing() const { return showing_; }
  bool showingRewarded() const { return !showing_.empty() && IsRewarded(showing_); }
  // Whole seconds left on the countdown as shown (rounded up), 0 when none runs.
  int secondsLeft() const;
  bool bannerVisible() const { return bannerVisible_; }
  const std::string& bannerPlacement() const { return bannerPlacement_; }
  BannerPosition bannerPosition() const { return bannerPosition_; }
  int showCount(const std::string& placementId) const;
  // The overlay objects (null while not drawing or not built).
  GameObject* overlay() const;
  GameObject* skipButton() const;

  static bool IsRewarded(const std::string& placementId);

 private:
  void Queue(std::function<void(AdsListener&)> call);
  void Deliver();
  void End(ShowResult result);
  void Fail(const std::string& placementId, const std::string& message);
  void SyncOverlay();
  void BuildOverlay();

  bool initialized_ = false;
  std::string gameId_;
  bool testMode_ = false;
  std::vector<AdsListener*> listeners_;
  std::map<std::string, bool> ready_;
  std::map<std::string, int> shows_;
  std::vector<std::string> failNext_;
  std::optional<ShowResult> autoResult_;
  std::vector<std::function<void(AdsListener&)>> queue_;

  std::string showing_;
  float remaining_ = 0.0f;
  bool bannerVisible_ = false;
  std::string bannerPlacement_;
  BannerPosition bannerPosition_ = BannerPosition::BottomCenter;

  bool drawing_ = false;
  Ref<GameObject> root_, banner_, screen_, skip_;
  Ref<Text> title_, countdown_;
};
