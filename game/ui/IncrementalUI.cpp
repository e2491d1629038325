/*
 * Sells three upgrades for coins, or one of them for a watched video. RefreshState rewrites
 * levels, prices and button states from the account and its definition, then draws which item
 * carries the video offer. Click buys directly, or plays the video and calls itself again with
 * isRvClick set, so that no coins are taken. A purchase ends in another RefreshState, which also
 * draws a new offer. When the account or definition is missing, both log a warning and change
 * nothing.
 */
#include "game/ui/IncrementalUI.h"

#include "game/controllers/AdsManager.h"
#include "game/data/IncrementalDefinition.h"
#include "game/data/LevelAccount.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/services/Localization.h"
#include "platform/tween/Tweens.h"

void IncrementalUI::Awake() {
  View<IncrementalUI>::Awake();
  BindButtons();
}

void IncrementalUI::BindButtons() {
  // With no button set yet this returns without marking the panel as bound, so the call from Start
  // can try again. Once one button exists the binding counts as done, and a button assigned later
  // gets no handler.
  if (boundBy_ == this || !(_accuracyButton || _coinsButton || _offlineButton)) return;
  boundBy_ = this;
  // The handlers hold the panel weakly: a button that outlives it does nothing.
  Ref<IncrementalUI> self(this);
  auto bind = [&](Button* b, Upgrade which) {
    if (b)
      b->onClick.Subscribe([self, which] {
        if (IncrementalUI* ui = self.get()) ui->Click(which);
      });
  };
  bind(_accuracyButton.get(), Accuracy);
  bind(_coinsButton.get(), CoinBonus);
  bind(_offlineButton.get(), Offline);
}

void IncrementalUI::Start() {
  BindButtons();
  Hide();
}

void IncrementalUI::Show() {
  // Refreshed before the fade, so the panel appears with current prices and a newly drawn offer.
  RefreshState();
  View<IncrementalUI>::Show();
  if (AdsManager* ads = AdsManager::Instance()) ads->HideBanner();
}

int IncrementalUI::Level(LevelAccount& account, Upgrade which) const {
  switch (which) {
    case Accuracy:
      return account.AccuracyLevel();
    case CoinBonus:
      return account.CoinsLevel();
    default:
      return account.OfflineLevel();
  }
}

// The price of the next step, looked up by the level already reached; it has to be read before a
// purchase raises that level.
int IncrementalUI::Price(LevelAccount& account, const IncrementalDefinition& def, Upgrade which) const {
  switch (which) {
    case Accuracy:
      return def.AccuracyCostAt(account.AccuracyLevel());
    case CoinBonus:
      return def.CoinCostAt(account.CoinsLevel());
    default:
      return def.OfflineCostAt(account.OfflineLevel());
  }
}

bool IncrementalUI::AtMaxLevel(LevelAccount& account, const IncrementalDefinition& def, Upgrade which) const {
  switch (which) {
    case Accuracy:
      return account.AccuracyLevel() >= def.AccuracyMaxLevel();
    case CoinBonus:
      return account.CoinsLevel() >= def.CoinMaxLevel();
    default:
      return account.OfflineLevel() >= def.OfflineMaxLevel();
  }
}

Text* IncrementalUI::LevelLabel(Upgrade which) const {
  return which == Accuracy ? _accuracyLv.get() : which == CoinBonus ? _coinsLv.get() : _offlineLv.get();
}
Text* IncrementalUI::PriceLabel(Upgrade which) const {
  return which == Accuracy ? _accuracyCost.get() : which == CoinBonus ? _coinsCost.get() : _offlineCost.get();
}
Button* IncrementalUI::ButtonOf(Upgrade which) const {
  return which == Accuracy ? _accuracyButton.get() : which == CoinBonus ? _coinsButton.get() : _offlineButton.get();
}

void IncrementalUI::RefreshState() {
  LevelAccount* account = LevelAccount::Find();
  const IncrementalDefinition* def = account ? account->incrementalDefinition() : nullptr;
  if (!def) {
    Log::Warning("IncrementalUI: no level manager with an upgrade definition; the panel stays as it is");
    return;
  }
  float coins = account->Coins();
  for (Upgrade which : {Accuracy, CoinBonus, Offline}) {
    int price = Price(*account, *def, which);
    const bool top = AtMaxLevel(*account, *def, which);
    // The exact price is enough: at a price of 100, a balance of 100 enables the button and 99.5
    // does not. At the top level it stays off whatever the balance.
    if (Button* b = ButtonOf(which)) b->interactable = !top && coins >= static_cast<float>(price);
    if (Text* t = LevelLabel(which)) t->text = Localization::Phrase("lv {0}", {std::to_string(Level(*account, which))});
    if (Text* t = PriceLabel(which)) t->text = top ? Localization::Get("MAX") : std::to_string(price);
  }
  // -1 matches no index, so without a ready video the loop below puts each item back to its price.
  int offer = -1;
  AdsManager* ads = AdsManager::Instance();
  if (ads && ads->IsRewardVideoReady() && !incrementalItems.empty())
    offer = Random::Range(0, static_cast<int>(incrementalItems.size()));
  // Has to follow the loop over the upgrades: SetRv(true) makes the offered button clickable even
  // when the balance is short, and that loop would switch it off again.
  for (std::size_t i = 0; i < incrementalItems.size(); ++i)
    if (IncrementalItem* item = incrementalItems[i].get()) item->SetRv(static_cast<int>(i) == offer);
}

int IncrementalUI::videoOffer() const {
  for (std::size_t i = 0; i < incrementalItems.size(); ++i)
    if (IncrementalItem* item = incrementalItems[i].get(); item && item->IsRv()) return static_cast<int>(i);
  return -1;
}

void IncrementalUI::Click(Upgrade which) {
  // The enum value doubles as the index into incrementalItems. A list too short for it means no
  // offer, and the click becomes a coin purchase.
  IncrementalItem* item =
      static_cast<std::size_t>(which) < incrementalItems.size() ? incrementalItems[which].get() : nullptr;
  if (item && item->IsRv()) {
    AdsManager* ads = AdsManager::Instance();
    if (!ads) {
      Log::Warning("IncrementalUI: a video offer without an advertising manager; nothing happens");
      return;
    }
    // The video ends later, when the panel or the item may be gone, so the callback checks both
    // references before using them.
    Ref<IncrementalUI> self(this);
    Ref<IncrementalItem> offered(item);
    ads->ShowRewardVideo([self, offered, which](bool watched) {
      IncrementalUI* ui = self.get();
      if (!watched || !ui) return;
      // The offer is cleared first; otherwise the nested Click would find it still set and start
      // another video instead of granting the upgrade.
      if (IncrementalItem* it = offered.get()) it->SetRv(false);
      ui->isRvClick = true;
      ui->Click(which);
      // Left set, the flag would make later coin purchases free.
      ui->isRvClick = false;
    });
    return;
  }
  LevelAccount* account = LevelAccount::Find();
  const IncrementalDefinition* def = account ? account->incrementalDefinition() : nullptr;
  if (!def) {
    Log::Warning("IncrementalUI: no level manager with an upgrade definition; nothing bought");
    return;
  }
  // The button's interactable state is the first guard; a click that comes
  // anyway (a stale panel, a video finished after the balance changed) never
  // takes a level past the top nor the balance below nothing.
  if (AtMaxLevel(*account, *def, which)) {
    Log::Warning("IncrementalUI: the upgrade is at its top level; nothing bought");
    RefreshState();
    return;
  }
  const float price = static_cast<float>(Price(*account, *def, which));
  // A watched video stands in for the price, so both the balance check and the deduction are
  // skipped for it; the top-level check above still applies.
  if (!isRvClick && account->Coins() < price) {
    Log::Warning("IncrementalUI: the balance does not cover the price; nothing bought");
    RefreshState();
    return;
  }
  if (!isRvClick) account->SetCoins(account->Coins() - price);
  switch (which) {
    case Accuracy:
      account->SetAccuracyLevel(account->AccuracyLevel() + 1);
      break;
    case CoinBonus:
      account->SetCoinsLevel(account->CoinsLevel() + 1);
      break;
    case Offline:
      account->SetOfflineLevel(account->OfflineLevel() + 1);
      break;
  }
  if (Text* label = LevelLabel(which)) {
    Transform* t = label->transform();
    Tweens::Kill(t, true);  // a punch that starts mid-punch would keep the swollen scale
    Tweens::PunchScale(t, Vector3(1.1f, 1.1f, 1.1f), 0.2f, 1, 1.0f);
  }
  // Comes last because the new level changes the price, and the lower balance may put the other
  // upgrades out of reach.
  RefreshState();
}
