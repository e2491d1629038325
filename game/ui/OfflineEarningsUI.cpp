/*
 * Decides at start whether earnings are on offer and pays them out through one shared sequence.
 * Start asks the account's incremental definition for the amount, then either hides the panel or
 * writes the amount and shows it. The plain claim and a watched video both end in ClaimCO, with 1
 * or kVideoMultiplier as the multiple, so paying and hiding happen in one place.
 */
#include "game/ui/OfflineEarningsUI.h"

#include "game/controllers/AdsManager.h"
#include "game/data/IncrementalDefinition.h"
#include "game/data/LevelAccount.h"
#include "platform/core/Log.h"

void OfflineEarningsUI::Awake() {
  View<OfflineEarningsUI>::Awake();
  BindButtons();
}

void OfflineEarningsUI::BindButtons() {
  // Awake and Start both call this; the guard keeps a click from being subscribed twice, and with
  // no button set yet the marker stays clear so Start can try again.
  if (boundBy_ == this || !(_claimButton || _rvButton)) return;
  boundBy_ = this;
  Ref<OfflineEarningsUI> self(this);
  if (Button* b = _claimButton.get())
    b->onClick.Subscribe([self] {
      if (OfflineEarningsUI* ui = self.get()) ui->ClaimClick();
    });
  if (Button* b = _rvButton.get())
    b->onClick.Subscribe([self] {
      if (OfflineEarningsUI* ui = self.get()) ui->OnRVClicked();
    });
}

void OfflineEarningsUI::Start() {
  BindButtons();
  LevelAccount* account = LevelAccount::Find();
  const IncrementalDefinition* def = account ? account->incrementalDefinition() : nullptr;
  offered_ = def ? def->OfflineEarningsFor(*account) : 0;
  if (offered_ <= 0) {
    Hide();
    return;
  }
  if (Text* t = _coinsText.get()) t->text = std::to_string(offered_);
  Show();
}

void OfflineEarningsUI::Update() {
  if (Button* b = _rvButton.get()) {
    AdsManager* ads = AdsManager::Instance();
    b->interactable = ads && ads->IsRewardVideoReady();
  }
  View<OfflineEarningsUI>::Update();
}

void OfflineEarningsUI::ClaimClick() { StartSequence(ClaimCO(1.0f)); }

void OfflineEarningsUI::OnRVClicked() {
  AdsManager* ads = AdsManager::Instance();
  if (!ads) {
    Log::Warning("OfflineEarningsUI: no advertising manager; no video claim");
    return;
  }
  Ref<OfflineEarningsUI> self(this);
  // The video answers later, when the panel may be gone, so the callback looks it up again through
  // the Ref.
  ads->ShowRewardVideo([self](bool watched) {
    OfflineEarningsUI* ui = self.get();
    if (watched && ui) ui->StartSequence(ui->ClaimCO(kVideoMultiplier));
  });
}

Sequence OfflineEarningsUI::ClaimCO(float times) {
  if (GameObject* anim = _coinsAnimation.get()) anim->SetActive(true);
  co_await Wait(1.0f);
  if (GameObject* anim = _coinsAnimation.get()) anim->SetActive(false);
  if (LevelAccount* account = LevelAccount::Find())
    account->ClaimOfflineEarnins(times);
  else
    Log::Warning("OfflineEarningsUI: no level manager; nothing claimed");
  Hide();
}
