/*
 * Plays placeholder advertisements as a small state machine. Show either refuses a request through
 * Fail or records it in showing_ and remaining_; Update then runs the countdown, and End closes
 * the show, whether time ran out or Skip or FinishNow was called. Outcomes wait in queue_, which
 * Update empties before it moves the countdown, so a finish caused by the countdown reaches
 * listeners one update later. SyncOverlay copies this state into scene objects and builds them
 * when first needed. The countdown never reads those objects, so it runs the same without them.
 */
#include "platform/services/AdsSimulatedProvider.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/services/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

// Matches on a lower-cased copy, so "MyRewardedVideo" counts and "levelEnd" does not. The unsigned
// char parameter matters because std::tolower is undefined for negative char values.
bool AdsSimulatedProvider::IsRewarded(const std::string& placementId) {
  std::string lower = placementId;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower.find("reward") != std::string::npos;
}

void AdsSimulatedProvider::Initialize(const std::string& gameId, bool testMode) {
  gameId_ = gameId;
  testMode_ = testMode;
  initialized_ = true;
  Log::Info("Simulated ads: initialised for game " + gameId + (testMode ? " (test mode)" : ""));
  // Only placements that SetReady marked ready are announced. The others are ready by default
  // after this call but get no OnAdsReady, so a listener should ask IsReady as well.
  for (const auto& [placement, ready] : ready_)
    if (ready) {
      // The queued call runs in a later Deliver, so it carries its own copy of the name.
      std::string p = placement;
      Queue([p](AdsListener& l) { l.OnAdsReady(p); });
    }
}

void AdsSimulatedProvider::AddListener(AdsListener* listener) {
  // A listener added twice is kept once, so it hears each callback once and one RemoveListener is
  // enough.
  if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
    listeners_.push_back(listener);
}

void AdsSimulatedProvider::RemoveListener(AdsListener* listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

bool AdsSimulatedProvider::IsReady(const std::string& placementId) const {
  if (!initialized_) return false;
  auto it = ready_.find(placementId);
  return it == ready_.end() ? true : it->second;
}

void AdsSimulatedProvider::SetReady(const std::string& placementId, bool ready) {
  // Read before the write, so that only a change from not ready to ready is announced. After
  // Initialize, setting false and then true queues one OnAdsReady; setting true on an untouched
  // placement queues none, since it was ready already.
  bool was = IsReady(placementId);
  ready_[placementId] = ready;
  if (ready && !was && initialized_) Queue([placementId](AdsListener& l) { l.OnAdsReady(placementId); });
}

void AdsSimulatedProvider::FailNextShow(const std::string& placementId) { failNext_.push_back(placementId); }

int AdsSimulatedProvider::showCount(const std::string& placementId) const {
  auto it = shows_.find(placementId);
  return it == shows_.end() ? 0 : it->second;
}

// Queues the error first and the Failed finish second, and every listener gets the first before
// any gets the second. It leaves showing_ alone, so refusing a second Show does not disturb the
// advertisement that is running.
void AdsSimulatedProvider::Fail(const std::string& placementId, const std::string& message) {
  Log::Info("Simulated ads: " + message);
  Queue([message](AdsListener& l) { l.OnAdsDidError(message); });
  Queue([placementId](AdsListener& l) { l.OnAdsDidFinish(placementId, ShowResult::Failed); });
}

void AdsSimulatedProvider::Show(const std::string& placementId) {
  // Counted before the checks, so showCount includes refused requests.
  ++shows_[placementId];
  if (!initialized_) return Fail(placementId, "not initialised; cannot show \"" + placementId + "\"");
  if (!showing_.empty())
    return Fail(placementId, "\"" + showing_ + "\" is showing; cannot show \"" + placementId + "\"");
  if (!IsReady(placementId)) return Fail(placementId, "placement \"" + placementId + "\" is not ready");
  // Planned failures are used up only by a show that passed the checks above. The oldest matching
  // entry goes first, and an empty entry matches any placement: with "a" and "" planned, showing
  // "b" uses up the "" and leaves "a" waiting.
  auto planned = std::find_if(failNext_.begin(), failNext_.end(),
                              [&](const std::string& p) { return p.empty() || p == placementId; });
  if (planned != failNext_.end()) {
    failNext_.erase(planned);
    return Fail(placementId, "placement \"" + placementId + "\" failed to play");
  }
  showing_ = placementId;
  // The length is fixed here, so changing the two durations later affects the next show, not this
  // one.
  remaining_ = IsRewarded(placementId) ? rewardedSeconds : interstitialSeconds;
  Queue([placementId](AdsListener& l) { l.OnAdsDidStart(placementId); });
  SyncOverlay();
}

void AdsSimulatedProvider::ShowBanner(const std::string& placementId) {
  bannerPlacement_ = placementId;
  // The placement name is kept, but the banner stays hidden; Initialize does not bring it up, so
  // ShowBanner has to be called again afterwards.
  if (!initialized_) {
    Log::Info("Simulated ads: not initialised; no banner");
    return;
  }
  bannerVisible_ = true;
  SyncOverlay();
}

void AdsSimulatedProvider::HideBanner() {
  bannerVisible_ = false;
  SyncOverlay();
}

void AdsSimulatedProvider::Skip() {
  if (showingRewarded()) End(ShowResult::Skipped);
}

void AdsSimulatedProvider::FinishNow() {
  if (!showing_.empty()) End(ShowResult::Finished);
}

void AdsSimulatedProvider::End(ShowResult result) {
  // Copied before showing_ is cleared, because the queued callback still needs the name.
  std::string placement = showing_;
  showing_.clear();
  remaining_ = 0.0f;
  Queue([placement, result](AdsListener& l) { l.OnAdsDidFinish(placement, result); });
  SyncOverlay();
}

int AdsSimulatedProvider::secondsLeft() const {
  // Rounding up keeps the last second visible: 2.1 reads 3 and 0.2 reads 1, while an overshoot
  // below zero reads 0.
  return showing_.empty() ? 0 : static_cast<int>(std::ceil(std::max(remaining_, 0.0f)));
}

void AdsSimulatedProvider::Update(float unscaledDeltaTime) {
  // Callbacks queued before this frame go out first, so that a start is
  // reported before the finish of the same advertisement.
  Deliver();
  if (!showing_.empty()) {
    if (autoResult_) {
      // Unlike a refused Show, this failure follows an OnAdsDidStart, so showing_ has to be
      // cleared here; Fail does not do it.
      if (*autoResult_ == ShowResult::Failed) {
        std::string placement = showing_;
        showing_.clear();
        Fail(placement, "placement \"" + placement + "\" failed to play");
        SyncOverlay();
      } else {
        // Placements that are not rewarded cannot be skipped, so an automatic Skipped is reported
        // as Finished for them, in line with Skip ignoring them.
        End(*autoResult_ == ShowResult::Skipped && !IsRewarded(showing_) ? ShowResult::Finished : *autoResult_);
      }
    } else {
      remaining_ -= unscaledDeltaTime;
      // With 3 seconds and updates of 0.5, the sixth update reaches 0 and ends the show.
      if (remaining_ <= 0.0f) End(ShowResult::Finished);
    }
  }
  // Runs every frame, which refreshes the countdown text, applies a position from
  // SetBannerPosition and rebuilds the overlay after a scene change.
  SyncOverlay();
}

void AdsSimulatedProvider::Queue(std::function<void(AdsListener&)> call) { queue_.push_back(std::move(call)); }

void AdsSimulatedProvider::Deliver() {
  std::vector<std::function<void(AdsListener&)>> calls;
  // The swap empties queue_ before any callback runs. Calls that listeners cause from inside a
  // callback therefore wait for the next Update instead of growing the list being walked.
  calls.swap(queue_);
  for (auto& call : calls) {
    // A listener may remove itself (or another) from inside a callback.
    std::vector<AdsListener*> now = listeners_;
    // Each pointer is looked up again right before use, since a removed listener may already be
    // destroyed. The copy is taken per call, so a listener added during one call hears from the
    // next one on.
    for (AdsListener* l : now)
      if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) call(*l);
  }
}

void AdsSimulatedProvider::OnSceneUnload() {
  root_ = nullptr;  // destroyed with the scene; built again in the next one when needed
}

void AdsSimulatedProvider::set_drawing(bool drawing) {
  drawing_ = drawing;
  SyncOverlay();
}

GameObject* AdsSimulatedProvider::overlay() const { return root_.get(); }
// OnSceneUnload clears root_ alone, so root_ decides whether the other overlay references count.
GameObject* AdsSimulatedProvider::skipButton() const { return root_ ? skip_.get() : nullptr; }

namespace {

RectTransform* Child(GameObject* parent, const std::string& name, GameObject** out) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetParent(parent->transform(), false);
  *out = go;
  return go->AddComponent<RectTransform>();
}

Text* Label(GameObject* parent, const std::string& name, const std::string& text, float size, Vector2 anchorMin,
            Vector2 anchorMax) {
  // With sizeDelta zero the label fills its anchor rectangle; anchors {0, 0.55} to {1, 0.7} give a
  // full-width band from 55% to 70% of the parent's height.
  GameObject* go = nullptr;
  RectTransform* rt = Child(parent, name, &go);
  rt->anchorMin = anchorMin;
  rt->anchorMax = anchorMax;
  rt->sizeDelta = {0, 0};
  Text* t = go->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->alignment = TextAnchor::MiddleCenter;
  t->fontStyle = FontStyle::Bold;
  return t;
}

}  // namespace

void AdsSimulatedProvider::BuildOverlay() {
  // Without an active scene root_ stays null, and SyncOverlay tries again on the next update.
  if (!SceneManager::GetActiveScene()) return;
  GameObject* root = GameObject::Create("SimulatedAds");
  if (!root) return;
  root_ = root;
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = 30000;  // above every screen of the game
  root->AddComponent<RectTransform>()->Stretch();

  GameObject* banner = nullptr;
  RectTransform* brt = Child(root, "Banner", &banner);
  brt->anchorMin = {0, 0};
  brt->anchorMax = {1, 0};
  brt->pivot = {0.5f, 0};
  brt->sizeDelta = {0, 160};
  auto* strip = banner->AddComponent<Image>();
  strip->color = Color::Hex(0x20232A, 0.95f);
  Text* bannerText = Label(banner, "BannerText", Localization::Phrase("AD  Simulated banner"), 44, {0, 0}, {1, 1});
  bannerText->color = Color::Hex(0xF5C542);
  banner_ = banner;

  GameObject* screen = nullptr;
  Child(root, "Video", &screen)->Stretch();
  auto* backdrop = screen->AddComponent<Image>();  // catches every press while shown
  backdrop->color = Color::Hex(0x0E1116);          // a video covers the game
  title_ = Label(screen, "Title", "", 64, {0, 0.55f}, {1, 0.7f});
  countdown_ = Label(screen, "Countdown", "", 150, {0, 0.38f}, {1, 0.55f});
  countdown_->color = Color::Hex(0xF5C542);
  GameObject* skip = nullptr;
  RectTransform* srt = Child(screen, "Skip", &skip);
  // Both anchors meet in one point, so sizeDelta is the button's actual size here, not a margin.
  srt->anchorMin = srt->anchorMax = {0.5f, 0.22f};
  srt->sizeDelta = {420, 140};
  auto* skipImage = skip->AddComponent<Image>();
  skipImage->color = Color::Hex(0xE74C3C);
  skipImage->cornerRadius = 30;
  auto* button = skip->AddComponent<Button>();
  button->targetGraphic = skipImage;
  button->onClick.Subscribe([this] { Skip(); });
  Label(skip, "SkipText", Localization::Phrase("Skip"), 60, {0, 0}, {1, 1});
  skip_ = skip;
  screen_ = screen;
}

void AdsSimulatedProvider::SyncOverlay() {
  bool wanted = drawing_ && (bannerVisible_ || !showing_.empty());
  if (!wanted) {
    // The overlay is switched off, not destroyed, so the next show in this scene reuses it.
    if (GameObject* root = root_.get()) root->SetActive(false);
    return;
  }
  if (!root_) BuildOverlay();
  GameObject* root = root_.get();
  if (!root) return;
  root->SetActive(true);
  if (GameObject* b = banner_.get()) {
    b->SetActive(bannerVisible_);
    if (auto* rt = b->GetComponent<RectTransform>()) {
      // The strip spans the full width, so only the vertical half of the position counts: the
      // three top values anchor it at 1, the others at 0.
      bool top = bannerPosition_ == BannerPosition::TopLeft || bannerPosition_ == BannerPosition::TopCenter ||
                 bannerPosition_ == BannerPosition::TopRight;
      rt->anchorMin = {0, top ? 1.0f : 0.0f};
      rt->anchorMax = {1, top ? 1.0f : 0.0f};
      rt->pivot = {0.5f, top ? 1.0f : 0.0f};
    }
  }
  if (GameObject* s = screen_.get()) {
    s->SetActive(!showing_.empty());
    bool rewarded = showingRewarded();
    if (Text* t = title_.get())
      t->text = Localization::Phrase(rewarded ? "Simulated rewarded video" : "Simulated video ad");
    if (Text* c = countdown_.get()) c->text = std::to_string(secondsLeft());
    if (GameObject* k = skip_.get()) k->SetActive(rewarded);
  }
}
