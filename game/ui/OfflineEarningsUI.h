#pragma once
#include "packages/tech/View.h"
#include "platform/core/GameObject.h"
#include "platform/core/Sequence.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

// Offers the coins earned while the player was away, once per scene load:
// shown before the first frame when at least one coin is on offer, hidden
// otherwise, and up until the player claims. The video claim pays
// kVideoMultiplier times the plain claim, as the mission result's video does.
class OfflineEarningsUI : public View<OfflineEarningsUI> {
 public:
  static constexpr float kVideoMultiplier = 3.0f;

  Ref<Text> _coinsText;
  Ref<Button> _rvButton;
  Ref<GameObject> _coinsAnimation;  // switched on during a claim
  Ref<Button> _claimButton;

  void Awake() override;
  void Start() override;
  void Update() override;

  void ClaimClick();
  void OnRVClicked();
  // Coin animation for 1 s, then the claim (earnings × times), then hide.
  Sequence ClaimCO(float times);

  // The amount offered when the panel was decided.
  int offered() const { return offered_; }

 private:
  void BindButtons();
  const OfflineEarningsUI* boundBy_ = nullptr;
  int offered_ = 0;
};
