#pragma once
#include <vector>

#include "game/ui/IncrementalItem.h"
#include "packages/tech/View.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

class IncrementalDefinition;
class LevelAccount;

// The upgrade panel of the main menu: accuracy, coin bonus and offline
// earnings, bought with coins, or one of them (drawn at random at every
// refresh) for a rewarded video when one is ready. Buttons follow the coin
// balance only at a refresh (showing the panel, or after a purchase).
class IncrementalUI : public View<IncrementalUI> {
 public:
  enum Upgrade { Accuracy = 0, CoinBonus = 1, Offline = 2 };

  Ref<Text> _accuracyLv, _accuracyCost;
  Ref<Text> _coinsLv, _coinsCost;
  Ref<Text> _offlineLv, _offlineCost;
  Ref<Button> _accuracyButton, _coinsButton, _offlineButton;
  // [0] accuracy, [1] coin bonus, [2] offline.
  std::vector<Ref<IncrementalItem>> incrementalItems;
  bool isRvClick = false;

  // Bind the three buttons to their clicks (at creation, or before the first
  // frame when the buttons were set after creation).
  void Awake() override;
  // Hidden before the first frame. (A scene that shows the panel from another
  // component's Start must create the panel first.)
  void Start() override;

  // Refresh, fade in, hide the banner.
  void Show() override;
  void RefreshState();

  void AccuracyClick() { Click(Accuracy); }
  void CoinsClick() { Click(CoinBonus); }
  void OfflineClick() { Click(Offline); }

  // The item offered for a video, or -1.
  int videoOffer() const;

 private:
  void BindButtons();
  void Click(Upgrade which);
  int Level(LevelAccount& account, Upgrade which) const;
  int Price(LevelAccount& account, const IncrementalDefinition& def, Upgrade which) const;
  // The upgrade has reached the level where its price stops growing.
  bool AtMaxLevel(LevelAccount& account, const IncrementalDefinition& def, Upgrade which) const;
  Text* LevelLabel(Upgrade which) const;
  Text* PriceLabel(Upgrade which) const;
  Button* ButtonOf(Upgrade which) const;

  // The instance that bound the buttons (a copy binds its own).
  const IncrementalUI* boundBy_ = nullptr;
};
