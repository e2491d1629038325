#pragma once
#include <cstdint>

class IncrementalDefinition;

// What the upgrade panel, the offline earnings panel and the upgrade
// definition ask of the level variant's manager (GameManager): the coin
// account, the three upgrade levels and the offline moment. The manager
// implements this next to its own base (usually by forwarding to its
// SavedProgress); the panels find it by type in the scene and skip their work
// while it is absent (the classic scene has none).
class LevelAccount {
 public:
  virtual ~LevelAccount() = default;

  // The scene's level manager, or null.
  static LevelAccount* Find();

  virtual float Coins() = 0;
  // The manager also refreshes the HUD's coin label.
  virtual void SetCoins(float coins) = 0;
  virtual int AccuracyLevel() = 0;
  virtual void SetAccuracyLevel(int level) = 0;
  virtual int CoinsLevel() = 0;
  virtual void SetCoinsLevel(int level) = 0;
  virtual int OfflineLevel() = 0;
  virtual void SetOfflineLevel(int level) = 0;
  // The saved offline moment (SavedProgress::OfflineTime) and its write,
  // which records now (the value is not used).
  virtual std::int64_t OfflineTime() = 0;
  virtual void SetOfflineTime(std::int64_t ignored) = 0;
  // The manager's upgrade economy (`_IncrementalDefinition`), or null.
  virtual const IncrementalDefinition* incrementalDefinition() const = 0;

  // Credits the offline earnings × `times` and restarts the count; nothing
  // happens below one coin. Returns the coins credited.
  float ClaimOfflineEarnins(float times);
};
