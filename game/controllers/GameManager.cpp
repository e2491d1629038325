/*
 * Runs games back to back in one scene. ChangePhase tells the listeners, and entering the main
 * menu also calls GameBegin, which replaces the player group and clears the counters. During play
 * ShowHint stores a launch's accuracy in lastAccuracy, and AddScore(index) later reads it,
 * together with the slot of the ball before, to price the make. GameEnd starts a timed sequence
 * that checks the mission, hands the result to the player, raises onGameEnd and enters the
 * complete phase. Level, best score and coins go through progress, while diamonds and career
 * counts go to PlayerPrefs.
 */
#include "game/controllers/GameManager.h"

#include <algorithm>
#include <cmath>

#include "game/controllers/AdsManager.h"
#include "game/controllers/CourtManager.h"
#include "game/controllers/PlayerController.h"
#include "game/controllers/ReinforcementController.h"
#include "game/data/SavedRanges.h"
#include "game/gameplay/BallLauncher.h"
#include "game/ui/InGameUI.h"
#include "game/ui/ProgressionBar.h"
#include "game/ui/ScoreUI.h"
#include "game/ui/SliderUpdater.h"
#include "game/ui/UISounds.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/SavedNumber.h"
#include "platform/core/Time.h"
#include "platform/physics/Cloth.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/services/Localization.h"
#include "platform/ui/Text.h"

// A copy takes the scene data alone. The player, the player group, the counters, the phase and
// progress start from their member defaults, so a copy has no game until its own Start runs. A new
// scene field has to be added to this list, or copies silently get its default.
GameManager::GameManager(const GameManager& other)
    : SingletonMB<GameManager>(other),
      LevelShotHooks(other),
      LevelAccount(other),
      throughNetAudio(other.throughNetAudio),
      audioSource(other.audioSource),
      perfectText(other.perfectText),
      shotParticle(other.shotParticle),
      _LevelDef(other._LevelDef),
      _MissionDef(other._MissionDef),
      _IncrementalDefinition(other._IncrementalDefinition),
      _basketCloth(other._basketCloth),
      _PlayerGroupTemplate(other._PlayerGroupTemplate),
      _jumpTimer(other._jumpTimer),
      _PlayerStartPosition(other._PlayerStartPosition),
      _BallLauncher(other._BallLauncher),
      _maxShots(other._maxShots),
      _shotsPerPos(other._shotsPerPos) {}

// --- saved and shared values ----------------------------------------------

void GameManager::SetCurrentScore(int value) {
  if (ScoreUI* panel = ScoreUI::Instance()) panel->UpdateScore(value);
  _currentScore = value;
  // The best score can only rise here, so the SetCurrentScore(0) in GameBegin leaves it alone. It
  // is raised during play, at the make that passes it, and not at the end of the game.
  if (HighScore() < value) SetHighScore(value);
}

const MissionData& GameManager::missionData() const {
  // The level is read afresh: the result screen raises it while the game's
  // mission is still on display.
  return _MissionDef.GetMissionData(progress.CurrentLevel());
}

namespace {
// A count kept in the preference store, repaired (and written back) when a
// saved value is negative.
int SavedCount(const char* key) {
  const int stored = PlayerPrefs::GetInt(key, 0);
  if (stored >= 0) return stored;
  const int repaired = SavedNumber::InRange(key, static_cast<long long>(stored), 0, SavedRanges::kMaxCount);
  PlayerPrefs::SetInt(key, repaired);
  return repaired;
}
}  // namespace

// Diamonds live under the preference key "coins", apart from the level coins that SetCoins keeps
// in progress. Renaming the key would lose saved balances and part this value from the one
// HoopGameManager loads.
int GameManager::Diamonds() const { return SavedCount("coins"); }
void GameManager::SetDiamonds(int v) {
  // The comparison has to come before the write, since Diamonds() reads the store: afterwards both
  // sides would be equal and a payment would make no sound. Spending stays silent.
  if (v > Diamonds()) UISounds::PlayCoin();  // paid to the player
  PlayerPrefs::SetInt("coins", v);
}
int GameManager::careerShoots() const { return SavedCount("careerShoots"); }
void GameManager::SetCareerShoots(int v) { PlayerPrefs::SetInt("careerShoots", v); }
int GameManager::careerPoints() const { return SavedCount("careerPoints"); }
void GameManager::SetCareerPoints(int v) { PlayerPrefs::SetInt("careerPoints", v); }

void GameManager::SetCoins(float coins) {
  if (coins > Coins()) UISounds::PlayCoin();  // paid to the player: a level's coins, offline earnings
  progress.SetCoins(coins);                   // held in the range an int can show
  // The display reads the balance back instead of using the argument, because progress may have
  // limited the amount.
  if (InGameUI* hud = InGameUI::Instance()) hud->UpdateScore(static_cast<int>(progress.Coins()));
}

BallLauncher* GameManager::GetBallLauncher() const { return _BallLauncher.get(); }

// --- lifecycle ------------------------------------------------------------

void GameManager::Start() {
  if (Text* hint = perfectText.get()) hint->gameObject()->SetActive(false);
  if (CourtManager* courts = CourtManager::Instance()) courts->GenerateCourts();
  Application::SetTargetFrameRate(60);
  audioSource = GetComponent<AudioSource>();
  // The preference store's counts are repaired at load, like the key store's values.
  Diamonds();
  careerPoints();
  careerShoots();
  if (ProgressionBar* bar = ProgressionBar::Instance())
    bar->UpdateProgression(CurrentLevel(), CurrentProgression(), _LevelDef.CurrentProgressionRequired(), false);
  // The phase is already MAIN_MENU by default, yet this call is what begins the first game:
  // ChangePhase does not skip a change to the same phase.
  ChangePhase(GamePhase::MAIN_MENU);
}

void GameManager::Update() {
  if (auto& sky = RenderSettings::skybox()) sky->SetFloat("_Rotation", Time::realtimeSinceStartup());
}

// --- phases ---------------------------------------------------------------

void GameManager::ChangePhase(GamePhase phase) {
  NewPhase = phase;
  // Listeners run between the two assignments: NewPhase already holds the target, while
  // CurrentPhase() still answers with the old phase. On a return to the menu they also run before
  // GameBegin, so the finished game's score and counters are still readable.
  LevelShotHooks::onGamePhaseChanged().Invoke(_CurrentPhase, phase);
  _CurrentPhase = phase;
  if (phase == GamePhase::MAIN_MENU) GameBegin();
}

void GameManager::GameBegin() {
  if (GameObject* old = _PlayerGroup.get()) {
    old->SetActive(false);  // out of every search at once; gone at the end of the frame
    Object::Destroy(old);
  }
  _PlayerGroup = nullptr;
  ++gameNumber_;
  levelProgressionPoints = 0;
  if (ProgressionBar* bar = ProgressionBar::Instance())
    bar->UpdateProgression(CurrentLevel(), CurrentProgression(), _LevelDef.CurrentProgressionRequired(), false);
  SetCurrentScore(0);

  // Cleared first so that, without a template, nothing keeps pointing at the player of the
  // destroyed group.
  player = nullptr;
  if (GameObject* templ = _PlayerGroupTemplate.get()) {
    GameObject* group = Object::Instantiate(templ);
    group->SetActive(true);
    _PlayerGroup = group;
    PlayerController* pc = group->GetComponent<PlayerController>();
    if (!pc) pc = group->GetComponentInChildren<PlayerController>();
    player = pc;
  } else {
    Log::Warning("GameManager: no player group template");
  }

  pointsArr.fill(0);
  shots = pointsInArow = maxPointsInArow = moneyBalls = perfectInArow = maxPerfectInArow = 0;
  // One flag per goal of the current level's mission, all unmet. CheckMissionComplete only ever
  // sets flags to true, so it relies on this reset.
  GoalComplete.assign(static_cast<std::size_t>(missionData().goalCount()), false);
  // The new group may carry its own meter.
  SliderUpdater* meter = nullptr;
  if (GameObject* group = _PlayerGroup.get()) meter = group->GetComponentInChildren<SliderUpdater>();
  if (!meter) meter = SliderUpdater::Instance();
  // A higher accuracy upgrade gives a smaller value: an accuracy of 1.25 sets 0.75, and 1.0 sets
  // 1.0.
  if (meter) meter->a = 2.0f - _IncrementalDefinition.CurrentAccuracy();
}

void GameManager::GameEnd() {
  if (PlayerController* pc = player.get()) pc->SetPant(true);
  StartSequence(GameEndCO());
}

Sequence GameManager::GameEndCO() {
  // The mission is checked after this wait, so a ball that drops in during the three seconds still
  // counts. The player is looked up again afterwards because the reference may have emptied
  // meanwhile.
  co_await Wait(3.0f);
  CheckMissionComplete();
  PlayerPrefs::Save();
  if (PlayerController* pc = player.get()) {
    pc->SetPant(false);
    pc->Win(MissionComplete);
  }
  playCount += 1;
  // Ads are asked for at the end of every second game. The count is reset even when there is no
  // AdsManager.
  if (playCount >= 2) {
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowAds();
    playCount = 0;
  }
  onGameEnd().Invoke(*this);
  ChangePhase(GamePhase::COMPLETE);
}

// --- scoring --------------------------------------------------------------

void GameManager::ShowHint(float accrucy, float pressTime) {
  // Kept for the scoring: AddScore has no accuracy argument and judges a make by this value, so it
  // must be stored even when no hint is shown.
  lastAccuracy = accrucy;
  // With the default jump time of 0.35, a press above 0.385 is slow and one below 0.315 is fast;
  // in between nothing is shown. Accuracy is tested first, so a launch above 0.99 reads as perfect
  // whatever its press time.
  const double a = accrucy, t = pressTime, jt = _jumpTimer;
  if (a > 0.99)
    ShowHint(Localization::Get("Perfect"));
  else if (t > 1.1 * jt)
    ShowHint(Localization::Get("Slow"));
  else if (t < 0.9 * jt)
    ShowHint(Localization::Get("Fast"));
}

void GameManager::ShowHint(const std::string& text) {
  Text* hint = perfectText.get();
  if (!hint) return;
  hint->text = text;
  hint->gameObject()->SetActive(true);
  StartSequence(SHowHintCO());
}

void GameManager::ShowTooSlow() { StartSequence(SHowHintCO()); }

Sequence GameManager::SHowHintCO() {
  co_await Wait(1.5f);
  if (Text* hint = perfectText.get()) hint->gameObject()->SetActive(false);
}

void GameManager::PlaySound(const std::shared_ptr<AudioClip>& clip) {
  AudioSource* source = audioSource.get();
  if (!source) return;
  source->clip = clip;
  if (clip && PlayerPrefs::GetInt("SoundActive", 1) == 1) source->Play();
}

void GameManager::AddScore(int index) {
  // The index addresses pointsArr directly below, so this check has to stay ahead of every use of
  // at().
  if (index < 0 || index >= kBallSlots) {
    Log::Warning("GameManager: ball " + std::to_string(index) + " is outside the game's 25 balls; not scored");
    return;
  }
  const auto at = [this](int i) -> int& { return pointsArr[static_cast<std::size_t>(i)]; };
  PlaySound(throughNetAudio);

  int base = 1;
  SCORE_TYPE kind = SCORE_TYPE::normal;
  // The slot records the kind of make: 2 for a perfect, 1 for any other, and 0 from GameBegin for
  // a ball that has not gone in. Both runs below are worked out from the slot before.
  if (lastAccuracy > 0.98f) {
    levelProgressionPoints += 1;
    at(index) = 2;
    if (index > 0 && at(index - 1) != 2)
      perfectInArow = 1;
    else
      perfectInArow += 1;
    // A run of one is a run: a lone perfect meets a goal of one in a row.
    maxPerfectInArow = std::max(maxPerfectInArow, perfectInArow);
    base = 2;
    kind = SCORE_TYPE::perfect;
  } else {
    at(index) = 1;
  }

  // Balls 4, 9 and 14 and all from 15 up are money balls. The base becomes 2 and is not added to a
  // perfect's 2, though the perfect has already counted towards progression and its own run.
  if (index > 14 || index % 5 == 4) {
    moneyBalls += 1;
    base = 2;
    kind = SCORE_TYPE::moneyBall;
  }

  int points = base;
  // An empty slot before this one means that ball did not go in, so the run restarts at one and
  // the shot pays its base. Ball 0 has no predecessor and takes the other branch, where the
  // cleared counter rises to 1.
  if (index > 0 && at(index - 1) == 0) {
    pointsInArow = 1;
    maxPointsInArow = std::max(maxPointsInArow, pointsInArow);
  } else {
    pointsInArow += 1;
    maxPointsInArow = std::max(maxPointsInArow, pointsInArow);
    if (pointsInArow >= 2) {
      // From the second make on, the run's length replaces the base, up to 5: the third in a row
      // pays 3, the seventh pays 5. A second make that is perfect or a money ball keeps its own
      // label, since its base of 2 equals the run's pay.
      points = std::min(pointsInArow, 5);
      const bool keeps = pointsInArow == 2 && (kind == SCORE_TYPE::perfect || kind == SCORE_TYPE::moneyBall);
      if (!keeps) kind = SCORE_TYPE::combo;
    }
  }

  shots += 1;
  SetCurrentScore(_currentScore + points);
  SetCareerPoints(SavedNumber::Add(careerPoints(), 1));
  if (InGameUI* hud = InGameUI::Instance()) hud->UpdateComboText(kind, points, pointsInArow);
  // No praise for the last ball of each five, nor for a plain make.
  if (index % 5 != 4 && kind != SCORE_TYPE::normal)
    if (ReinforcementController* praise = ReinforcementController::Instance()) praise->ShowPositive(0);
  Log::Info(std::to_string(shots) + " " + std::to_string(levelProgressionPoints) + " " + std::to_string(moneyBalls) +
            " " + std::to_string(pointsInArow) + " " + std::to_string(perfectInArow));
  if (ParticleSystem* burst = shotParticle.get()) burst->Play();
}

// The slot stays 0, and that is how the next make sees its run as broken.
void GameManager::MissBall(int index) {
  if (index < 0 || index >= kBallSlots)
    Log::Warning("GameManager: miss of ball " + std::to_string(index) + ", outside the game's 25 balls");
}

void GameManager::AddScore() {
  PlaySound(throughNetAudio);
  if (lastAccuracy > 0.9f) {
    SetCurrentScore(_currentScore + 3);
    levelProgressionPoints += 1;
  } else {
    SetCurrentScore(_currentScore + 1);
  }
  if (ParticleSystem* burst = shotParticle.get()) burst->Play();
}

int GameManager::MeasuredValue(GoalTypes type) const {
  switch (type) {
    case GoalTypes::points:
      return _currentScore;
    case GoalTypes::pointsInRow:
      return maxPointsInArow;
    case GoalTypes::perfect:
      return levelProgressionPoints;
    case GoalTypes::perfectInRow:
      return maxPerfectInArow;
    case GoalTypes::moneyInGame:
      return moneyBalls;
    default:
      return 0;
  }
}

void GameManager::CheckMissionComplete() {
  // Starts as met and falls on the first goal short of its value, so a mission without goals
  // counts as complete.
  MissionComplete = true;
  const MissionData& mission = missionData();
  // The flags follow the mission checked (a game may end on another level's
  // mission only if the level changed mid-game).
  if (static_cast<int>(GoalComplete.size()) != mission.goalCount())
    GoalComplete.assign(static_cast<std::size_t>(mission.goalCount()), false);
  for (int i = 0; i < mission.goalCount(); ++i) {
    const GoalData& goal = mission.goals[static_cast<std::size_t>(i)];
    if (MeasuredValue(goal.type) >= goal.value)
      GoalComplete[static_cast<std::size_t>(i)] = true;
    else
      MissionComplete = false;
  }
}

void GameManager::AddCoins(float coins) {
  // Fractions are dropped after the bonus is applied: 10 coins at a bonus of 1.25 make 12.5 and
  // pay 12.
  const float gained = std::trunc(_IncrementalDefinition.CurrentCoinBonus() * coins);
  SetCoins(Coins() + gained);
}

void GameManager::SetClothColliders(SphereCollider* sphere) {
  if (Cloth* net = _basketCloth.get()) net->SetClothColliders(sphere);
}
