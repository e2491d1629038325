#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/data/GamePhase.h"
#include "game/data/IncrementalDefinition.h"
#include "game/data/LevelAccount.h"
#include "game/data/LevelProgressionDefinition.h"
#include "game/data/MissionDefinition.h"
#include "game/data/SavedProgress.h"
#include "game/gameplay/LevelShotHooks.h"
#include "packages/tech/SingletonMB.h"
#include "platform/core/SavedNumber.h"
#include "platform/core/Sequence.h"

class AudioClip;
class AudioSource;
class BallLauncher;
class Cloth;
class ParticleSystem;
class PlayerController;
class Text;

// Kinds of a scored shot, as the combo text shows them.
enum class SCORE_TYPE : int { normal = 0, perfect = 1, moneyBall = 2, combo = 3 };

// The level variant's manager: the phase machine (main menu, game, complete),
// the scoring of a game of twenty shots with perfects, money balls and runs,
// the mission check at its end, and the saved progress (level, progression,
// best score, coins, upgrades, offline moment) kept in the key store.
//
// The game stays in its scene: every return to the main menu starts a new
// game with a fresh player group.
class GameManager : public SingletonMB<GameManager>, public LevelShotHooks, public LevelAccount {
 public:
  static constexpr int kBallSlots = 25;

  // Scene data.
  std::shared_ptr<AudioClip> throughNetAudio;
  Ref<AudioSource> audioSource;
  Ref<Text> perfectText;  // the timing hint
  Ref<ParticleSystem> shotParticle;
  LevelProgressionDefinition _LevelDef;
  MissionDefinition _MissionDef;
  IncrementalDefinition _IncrementalDefinition;
  Ref<PlayerController> player;
  Ref<Cloth> _basketCloth;
  Ref<GameObject> _PlayerGroupTemplate;
  Ref<GameObject> _PlayerGroup;
  float _jumpTimer = 0.35f;
  Vector3 _PlayerStartPosition{0, 0, 0};
  Ref<BallLauncher> _BallLauncher;
  int _maxShots = 20;
  int _shotsPerPos = 5;

  // The current game.
  int shots = 0;
  int pointsInArow = 0;
  int maxPointsInArow = 0;
  int moneyBalls = 0;
  int perfectInArow = 0;
  int maxPerfectInArow = 0;
  std::array<int, kBallSlots> pointsArr{};
  std::vector<bool> GoalComplete;
  bool MissionComplete = false;
  int levelProgressionPoints = 0;
  int playCount = 0;
  float lastAccuracy = 0.0f;
  GamePhase NewPhase = GamePhase::MAIN_MENU;

  GameManager() = default;
  GameManager(const GameManager& other);

  // Saved values (key store through SavedProgress).
  int CurrentLevel() { return progress.CurrentLevel(); }
  void SetCurrentLevel(int v) { progress.SetCurrentLevel(v); }
  int CurrentProgression() { return progress.CurrentProgression(); }
  void SetCurrentProgression(int v) { progress.SetCurrentProgression(v); }
  int HighScore() { return progress.HighScore(); }
  void SetHighScore(int v) { progress.SetHighScore(v); }
  int CurrentScore() const { return _currentScore; }
  void SetCurrentScore(int value);
  const MissionData& missionData() const;

  // Engine preferences shared with the classic variant.
  int Diamonds() const;
  void SetDiamonds(int v);
  int careerShoots() const;
  void SetCareerShoots(int v);
  int careerPoints() const;
  void SetCareerPoints(int v);

  // LevelAccount.
  float Coins() override { return progress.Coins(); }
  void SetCoins(float coins) override;
  int AccuracyLevel() override { return progress.AccuracyLevel(); }
  void SetAccuracyLevel(int v) override { progress.SetAccuracyLevel(v); }
  int CoinsLevel() override { return progress.CoinsLevel(); }
  void SetCoinsLevel(int v) override { progress.SetCoinsLevel(v); }
  int OfflineLevel() override { return progress.OfflineLevel(); }
  void SetOfflineLevel(int v) override { progress.SetOfflineLevel(v); }
  std::int64_t OfflineTime() override { return progress.OfflineTime(); }
  void SetOfflineTime(std::int64_t) override { progress.RecordOfflineTime(); }
  const IncrementalDefinition* incrementalDefinition() const override { return &_IncrementalDefinition; }

  // LevelShotHooks.
  int maxShots() const override { return _maxShots; }
  int shotsPerPos() const override { return _shotsPerPos; }
  float jumpTimer() const override { return _jumpTimer; }
  GamePhase CurrentPhase() const override { return _CurrentPhase; }
  void ChangePhase(GamePhase phase) override;
  void GameEnd() override;
  void SetClothColliders(SphereCollider* sphere) override;
  void AddCareerShoot() override { SetCareerShoots(SavedNumber::Add(careerShoots(), 1)); }
  Vector3 PlayerStartPosition() const override { return _PlayerStartPosition; }
  BallLauncher* GetBallLauncher() const override;
  void ShowHint(float accrucy, float pressTime) override;
  void AddScore(int index) override;
  // A ball that missed, and a ball that missed everything: reported by the
  // outcome detectors as in the classic scene; a game of this variant only
  // counts what goes in, so neither changes anything.
  void MissBall(int index) override;
  void Airball() override {}
  // A make without a ball number: the net sound, 3 points and one
  // progression point after a launch above 0.9, else 1 point, and the burst.
  // The outcome detectors use AddScore(index).
  void AddScore();

  void GameBegin();
  void CheckMissionComplete();
  void AddCoins(float coins);
  void NextLevelClick() { ChangePhase(GamePhase::MAIN_MENU); }
  // Counts the games begun in this scene: a screen that acts on a finished
  // game checks that the game is still the one it acts for.
  int gameNumber() const { return gameNumber_; }
  void ShowHint(const std::string& text);
  void ShowTooSlow();
  void PlaySound(const std::shared_ptr<AudioClip>& clip);

  void Start() override;
  void Update() override;

  // Raised at the end of every game, after the mission check (reports, tests).
  static Event<GameManager&>& onGameEnd() {
    static Event<GameManager&> event;
    return event;
  }

  // The measured value of a goal type in the current game (0 for the types
  // that are not measured).
  int MeasuredValue(GoalTypes type) const;

 private:
  Sequence GameEndCO();
  Sequence SHowHintCO();

  mutable SavedProgress progress;  // reads load and repair the store
  int _currentScore = 0;
  int gameNumber_ = 0;
  GamePhase _CurrentPhase = GamePhase::MAIN_MENU;
};
