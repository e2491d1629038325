/*
 * Passes the game's ad requests to the SDK and returns the outcome of a rewarded video to whoever
 * asked. Start registers this object as a listener and sets up the SDK; from then on
 * OnAdsDidFinish settles the callback kept by ShowRewardVideo.
 */
#include "game/controllers/AdsManager.h"

#include "platform/core/Log.h"

AdsManager::AdsManager(const AdsManager& other)
    : SingletonMB<AdsManager>(other),
      AdsListener(other),
      gameId(other.gameId),
      testMode(other.testMode),
      PlacementIdReward(other.PlacementIdReward),
      PlacementIdNonReward(other.PlacementIdNonReward),
      PlacementIdBanner(other.PlacementIdBanner) {}  // a copy registers in its own Start

AdsManager::~AdsManager() { Unregister(); }

void AdsManager::Start() {
  AdsSdk& sdk = AdsSdk::Current();
  // Listening starts before Initialize, so nothing reported during initialisation is missed.
  sdk.AddListener(this);
  registered_ = true;
  sdk.Initialize(gameId, testMode);
  sdk.SetBannerPosition(BannerPosition::BottomCenter);
}

void AdsManager::OnDestroySpecific() { Unregister(); }

void AdsManager::Unregister() {
  // Both OnDestroySpecific and the destructor come here; the flag lets only the first call remove
  // the listener.
  if (!registered_) return;
  registered_ = false;
  if (AdsSdk* sdk = AdsSdk::Peek()) sdk->RemoveListener(this);
}

void AdsManager::ShowBanner() { AdsSdk::Current().ShowBanner(PlacementIdBanner); }
void AdsManager::HideBanner() { AdsSdk::Current().HideBanner(); }
void AdsManager::ShowAds() { AdsSdk::Current().Show(PlacementIdNonReward); }

void AdsManager::ShowRewardVideo(std::function<void(bool)> onComplete) {
  AdsSdk::Current().Show(PlacementIdReward);
  _onComplete = std::move(onComplete);
}

bool AdsManager::IsRewardVideoReady() const { return AdsSdk::Current().IsReady(PlacementIdReward); }
bool AdsManager::IsNonRewardVideoReady() const { return AdsSdk::Current().IsReady(PlacementIdNonReward); }

void AdsManager::OnAdsReady(const std::string&) {}
void AdsManager::OnAdsDidError(const std::string&) {}
void AdsManager::OnAdsDidStart(const std::string&) {}

void AdsManager::OnAdsDidFinish(const std::string&, ShowResult result) {
  // Cleared before the call, so that a callback asking for another video
  // keeps its new request.
  std::function<void(bool)> callback = std::move(_onComplete);
  // A moved-from std::function has an unspecified value, so it is emptied explicitly.
  _onComplete = nullptr;
  // An interstitial finishes here too, usually with no callback waiting.
  if (!callback) return;
  if (result == ShowResult::Finished)
    callback(true);
  else if (result == ShowResult::Skipped)
    callback(false);
}
