#pragma once
#include <functional>
#include <string>

#include "packages/tech/SingletonMB.h"
#include "platform/services/AdsSdk.h"

// The game's one contact with the advertising SDK: the bottom banner,
// interstitials between games and rewarded videos whose outcome goes back to
// the screen that asked for one. At most one rewarded request is pending; a
// new request replaces the earlier callback, which is then never answered.
class AdsManager : public SingletonMB<AdsManager>, public AdsListener {
 public:
  std::string gameId = "4032517";
  bool testMode = false;
  std::string PlacementIdReward = "rewardedVideo";
  std::string PlacementIdNonReward = "video";
  std::string PlacementIdBanner = "banner";

  AdsManager() = default;
  AdsManager(const AdsManager& other);
  ~AdsManager() override;

  void Start() override;
  void OnDestroySpecific() override;

  void ShowBanner();
  void HideBanner();
  // An interstitial; no outcome is reported.
  void ShowAds();
  // Asks for the rewarded placement, then keeps `onComplete` as the pending
  // callback: true when watched to the end, false when skipped; a failure
  // drops it unanswered.
  void ShowRewardVideo(std::function<void(bool)> onComplete);
  bool IsRewardVideoReady() const;
  bool IsNonRewardVideoReady() const;
  bool hasPendingCallback() const { return static_cast<bool>(_onComplete); }

  // SDK listener.
  void OnAdsReady(const std::string& placementId) override;
  void OnAdsDidError(const std::string& message) override;
  void OnAdsDidStart(const std::string& placementId) override;
  // Settles the pending callback whatever the placement, then clears it.
  void OnAdsDidFinish(const std::string& placementId, ShowResult result) override;

 private:
  void Unregister();

  std::function<void(bool)> _onComplete;
  bool registered_ = false;
};
