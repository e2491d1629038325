#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/data/ControlType.h"
#include "game/data/GameMode.h"
#include "game/gameplay/ClassicShotHooks.h"
#include "packages/tech/SingletonMB.h"
#include "platform/core/Event.h"
#include "platform/core/Sequence.h"

class AiPlayerController;
class AudioClip;
class AudioSource;
class BallLauncher;
class BallPool;
class Material;
class ParticleSystem;
class PlayerController;
class RankUI;
class Slider;
class Text;
class WinUI;
struct GameEvent;

// The classic scene's match manager: sets the match up by mode, keeps the
// book of every shot (launch, make, miss), the score, streak, perfect and
// money-ball counters, shows the hint words, decides when the match is over
// and, once it is, stores the best score and career figures and shows the
// right screen. The scene reloads for every match, so only the preference
// store and the two class-wide fields carry over.
//
// The running match is in HoopGameManager.cpp, its end, rewards and levels in
// HoopGameManagerEnd.cpp.
class HoopGameManager : public SingletonMB<HoopGameManager>, public ClassicShotHooks {
 public:
  static constexpr int kBallSlots = 25;

  // Scene data.
  Ref<Text> textScore;
  Ref<Text> textHighScore;  // "HighScore: " and the best score
  std::shared_ptr<AudioClip> throughNetAudio;
  Ref<WinUI> endUI;
  Ref<WinUI> simplifiedEndUI;
  Ref<GameObject> achievementsUI;
  Ref<ParticleSystem> shotParticle;
  Ref<GameObject> redDot;  // a new achievement is waiting
  Ref<Text> perfectText;   // hint label
  Ref<PlayerController> player;
  Ref<AiPlayerController> opponent;
  std::vector<std::shared_ptr<Material>> Skyboxes;  // at least five
  int skyboxIndex = 0;
  Ref<Text> coinText;
  Ref<Text> levelText;
  Ref<GameObject> MainMenu;
  Ref<Slider> levelSlider;
  Ref<GameObject> tutorialPress;
  Ref<GameObject> tutorialRelease;
  Ref<Text> textTutorial1;
  Ref<Text> textTutorial2;
  Ref<GameObject> playerGroup1;
  Ref<GameObject> playerGroup2;
  Ref<GameObject> playerGroup3;
  Ref<GameObject> cameraDefend;  // object of the defend view
  Ref<Transform> playerPos1;
  Ref<Transform> playerPos2;
  Ref<Transform> opponentPos2;
  Ref<Transform> playerPos3;
  Ref<Transform> opponentPos3;
  std::vector<Ref<GameObject>> characterAvaters;  // 0: the player, 1..: opponents
  Ref<BallLauncher> ballLauncher;
  Ref<Transform> lookTarget;
  Ref<BallPool> ballPool;
  Ref<BallPool> playerBallHolder2;
  Ref<BallPool> playerBallHolder3;
  Ref<BallPool> opponentBallHolder2;
  Ref<BallPool> opponentBallHolder3;
  Ref<RankUI> rankUI;
  Ref<GameObject> loseUI;
  Ref<Text> highScoreText;  // bare best score on the main menu

  // Match state.
  GameMode gameMode = GameMode::single;
  ControlType controlType = ControlType::Hold;
  float jumpTimer = 0.35f;
  float defendJumpTimer = 0.75f;
  int shotsPerPos = 5;
  int maxShots = 25;
  static inline int firstPlay = 0;  // class-wide, read at start
  int exp = 0;
  int level = 1;
  int score = 0;
  int money = 0;
  int perfect = 0;
  int perfectInRow = 0;
  int pointsInRow = 0;
  int longestPerfect = 0;
  int longestStreak = 0;
  int shoots = 0;
  int opponentShoots = 0;
  int coins = 0;
  int opponentScore = 0;
  // Ball states by number: -1 in flight, 0 not launched or missed, 1 made,
  // 2 made for two points.
  std::array<int, kBallSlots> pointsArr{};
  std::array<int, kBallSlots> opponentPointsArr{};
  bool changeSide = false;
  int careerShoots = 0;
  int careerPoints = 0;
  static inline int gameStatus = 0;  // class-wide: 1 after a restart, 0 after a match end

  HoopGameManager();
  HoopGameManager(const HoopGameManager& other);
  ~HoopGameManager() override;

  // Best solo score; writing shows it, bare, in highScoreText.
  int highScore() const { return _highScore; }
  void set_highScore(int value);
  // Shows the main menu and the best score, hides the score and level labels.
  bool ShowingMainMenu() const { return _showingMainMenu; }
  void set_ShowingMainMenu(bool value);
  static int FirstPlay() { return firstPlay; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

  // Reports from the shooting code. `ball`, when the launcher passes it, lets
  // the manager count a ball that dies unregistered as a miss.
  void ShootAccrucy(float accrucy, int index, float pressTime, GameObject* ball = nullptr) override;
  void ShootBegin(int index, bool isPlayer);
  void AddScore(int index, bool isBonus) override;
  void AddOpponentScore(int index, bool isBonus) override;
  void MissBall(int index, GameObject* ball = nullptr) override;
  void OpponentMissBall(int index, GameObject* ball = nullptr) override;
  void Airball() override {}
  // A launched ball was destroyed: a miss if it is still in flight.
  void BallDestroyed(int index, bool isPlayer);
  void ShowTooSlow() override;
  void ShowHint(float accrucy, float pressTime);
  void ShowHint(const std::string& text);
  void PlaySound(const std::shared_ptr<AudioClip>& clip) override;
  void UpdateScoreText();

  // Match end, rewards and levels.
  void GameEnd();
  void UpdateExp(int value);
  void AddCoin(int value);
  void ClaimReward(GameObject* btn);
  void GameBegin();
  void ShowAchievementUI(bool show);
  void OnGameEvent(const GameEvent& e);
  // Raised once per match by GameEnd, after the figures are stored (reports, bots).
  static Event<HoopGameManager&>& onGameEnd();

  int GetScore() const { return score; }
  int GetShoots() const { return shoots; }
  int GetMoneyBalls() const { return money; }
  int GetPerfects() const { return perfect; }
  int GetLongestStreak() const { return longestStreak; }
  int GetCareerShoots() const { return careerShoots; }
  int GetCareerPoints() const { return careerPoints; }
  int GetBest() const { return highScore(); }
  static int GetGameStatus() { return gameStatus; }

  // State read by tests, bots and the report.
  // The accuracy of each of the player's launched balls, by ball number.
  std::array<float, kBallSlots> shotAccuracy{};
  bool NewBest() const { return newBest; }
  bool MatchEnded() const { return matchEnded; }
  // The state of a ball, or 0 for a number outside the arrays.
  int BallState(int index, bool isPlayer) const;

 private:
  void SetUp();
  void SetUpMode();
  void CheckMatchEnd();
  void ChangeSides();
  void WatchPendingBall(int index, bool isPlayer, GameObject* ball);
  void CheckPendingBalls();
  // Guards a ball number; logs and answers null when it is out of range.
  int* Slot(std::array<int, kBallSlots>& arr, int index, const char* what);
  Sequence SHowHintCO();
  Sequence GameEndCO();
  Sequence ClaimRewardCO();

  Ref<AudioSource> audioSource;
  int _highScore = 0;
  bool _showingMainMenu = false;
  bool newBest = false;
  bool matchEnded = false;
  std::uint64_t gameEventToken = 0;
  struct PendingBall {
    Ref<GameObject> ball;
    int index;
    bool isPlayer;
  };
  std::vector<PendingBall> pendingBalls;
};
