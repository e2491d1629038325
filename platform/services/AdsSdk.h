#pragma once
#include <memory>
#include <string>

// How a shown advertisement ended.
enum class ShowResult { Failed, Skipped, Finished };

enum class BannerPosition { TopLeft, TopCenter, TopRight, BottomLeft, BottomCenter, BottomRight, Center };

// Callbacks of an advertising SDK. They arrive on the main thread, in a later
// frame than the request that caused them.
class AdsListener {
 public:
  virtual ~AdsListener() = default;
  virtual void OnAdsReady(const std::string& placementId) = 0;
  virtual void OnAdsDidError(const std::string& message) = 0;
  virtual void OnAdsDidStart(const std::string& placementId) = 0;
  virtual void OnAdsDidFinish(const std::string& placementId, ShowResult result) = 0;
};

// The advertising SDK the game talks to. The process has one; by default the
// built-in simulated provider (AdsSimulatedProvider), which a platform port
// may replace with a real network.
class AdsSdk {
 public:
  virtual ~AdsSdk() = default;

  virtual void Initialize(const std::string& gameId, bool testMode) = 0;
  virtual bool isInitialized() const = 0;
  // Listeners are not owned; remove one before it is destroyed.
  virtual void AddListener(AdsListener* listener) = 0;
  virtual void RemoveListener(AdsListener* listener) = 0;
  virtual bool IsReady(const std::string& placementId) const = 0;
  // Shows a full-screen placement; the outcome comes to the listeners.
  virtual void Show(const std::string& placementId) = 0;
  virtual void SetBannerPosition(BannerPosition position) = 0;
  virtual void ShowBanner(const std::string& placementId) = 0;
  // Hides the banner without destroying it.
  virtual void HideBanner() = 0;

  // Once a frame, in real (unscaled) seconds.
  virtual void Update(float unscaledDeltaTime) { (void)unscaledDeltaTime; }
  // The scene is about to be unloaded (objects the SDK put in it go away).
  virtual void OnSceneUnload() {}

  // The process's SDK; created (the simulated provider) and hooked into the
  // frame loop on first use.
  static AdsSdk& Current();
  // The SDK if one was made, without making one.
  static AdsSdk* Peek();
  static void SetCurrent(std::unique_ptr<AdsSdk> sdk);
};
