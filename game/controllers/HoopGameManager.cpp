/*
 * Sets up and scores the classic game, alone or against a computer opponent. SetUp loads the saved
 * values, picks the mode and lets SetUpMode place the characters and set the shots per side. Each
 * launch enters through ShootAccrucy, which marks the ball's slot -1 and puts the ball on a watch
 * list. A make or miss then settles the slot and calls CheckMatchEnd, which ends the match or
 * swaps sides. Update polls the list, so a ball that vanishes without a result is booked as a miss
 * and the shot count can still reach its end.
 */
#include "game/controllers/HoopGameManager.h"

#include <algorithm>

#include "game/controllers/ABTestController.h"
#include "game/controllers/AiPlayerController.h"
#include "game/controllers/PlayerController.h"
#include "game/controllers/RankManager.h"
#include "game/controllers/ReinforcementController.h"
#include "game/controllers/TutorialManager.h"
#include "game/data/GameEvent.h"
#include "game/data/SavedRanges.h"
#include "game/gameplay/BallLauncher.h"
#include "game/gameplay/BallPool.h"
#include "game/ui/RankUI.h"
#include "game/ui/WinUI.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Application.h"
#include "platform/core/EngineState.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SavedNumber.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/services/GameEvents.h"
#include "platform/services/Localization.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace {
// A saved int held in [lo, hi]; a repaired value is stored back.
int SavedPref(const char* key, int defaultValue, int lo, int hi) {
  const int stored = PlayerPrefs::GetInt(key, defaultValue);
  const int sound = SavedNumber::InRange(key, static_cast<long long>(stored), lo, hi);
  if (sound != stored) PlayerPrefs::SetInt(key, sound);
  return sound;
}

constexpr int kSkyCandidates = 5;

// These helpers skip null targets, so a scene reference that is not assigned costs its display but
// does not stop the setup.
void Activate(GameObject* go, bool active) {
  if (go) go->SetActive(active);
}
void Activate(Component* c, bool active) {
  if (c) c->gameObject()->SetActive(active);
}
void SetText(Text* label, const std::string& text) {
  if (label) label->text = text;
}
}  // namespace

HoopGameManager::HoopGameManager() = default;
HoopGameManager::HoopGameManager(const HoopGameManager& other) = default;
HoopGameManager::~HoopGameManager() = default;

namespace {
// The shooting code reaches the manager through its single-instance lookup.
[[maybe_unused]] const bool kFound =
    ClassicShotHooks::SetFinder([]() -> ClassicShotHooks* { return HoopGameManager::Instance(); });

// Both values are class statics that outlive any one manager, so they are put back through
// EngineState and not by a constructor.
[[maybe_unused]] const bool kRestored = EngineState::AddRestore([] {
  HoopGameManager::firstPlay = 0;
  HoopGameManager::gameStatus = 0;
});
}  // namespace

// Changes the value in memory and its label; nothing is written to PlayerPrefs here.
void HoopGameManager::set_highScore(int value) {
  _highScore = value;
  SetText(highScoreText, std::to_string(value));
}

// The menu with the best score and the running score with the level are opposites: one pair is
// shown exactly when the other is hidden.
void HoopGameManager::set_ShowingMainMenu(bool value) {
  _showingMainMenu = value;
  Activate(MainMenu.get(), value);
  Activate(highScoreText.get(), value);
  Activate(textScore.get(), !value);
  Activate(levelText.get(), !value);
}

// Has to be set before SetUp, which runs from Start and chooses the tutorial's words by it.
void HoopGameManager::Awake() { controlType = ControlType::Hold; }

void HoopGameManager::OnEnable() {
  // Dropping an earlier token first keeps a repeated enable from leaving two subscriptions, which
  // would handle each event twice.
  if (gameEventToken) GameEvents::Unsubscribe<GameEvent>(gameEventToken);
  gameEventToken = GameEvents::Subscribe<GameEvent>([this](const GameEvent& e) { OnGameEvent(e); });
}

void HoopGameManager::OnDisable() {
  // The handler captures this, so it must not stay subscribed once the object is disabled. Zero
  // marks that there is no subscription.
  if (gameEventToken) GameEvents::Unsubscribe<GameEvent>(gameEventToken);
  gameEventToken = 0;
}

void HoopGameManager::Start() { SetUp(); }

void HoopGameManager::Update() {
  if (auto& sky = RenderSettings::skybox()) sky->SetFloat("_Rotation", Time::time());
  CheckPendingBalls();
}

void HoopGameManager::SetUp() {
  // Keep one result screen.
  if (ABTestController::SimplifiedUI()) {
    if (WinUI* full = endUI.get()) Object::Destroy(full->gameObject());
    endUI = simplifiedEndUI;
  } else if (WinUI* simplified = simplifiedEndUI.get()) {
    // Both references may name the same screen; destroying it then would leave endUI without one.
    if (simplified != endUI.get()) Object::Destroy(simplified->gameObject());
  }
  Activate(endUI.get(), false);

  // Frame rate, a random sky, the sound source.
  Application::SetTargetFrameRate(60);
  int r = Random::Range(0, kSkyCandidates);
  if (!Skyboxes.empty()) {
    if (static_cast<std::size_t>(r) >= Skyboxes.size()) {
      Log::Warning("HoopGameManager: " + std::to_string(Skyboxes.size()) + " skies given, five expected; using sky " +
                   std::to_string(r % Skyboxes.size()));
      // Wraps the draw into the list: with three skies a draw of 4 uses sky 1. An empty list never
      // gets here, so the remainder has no zero divisor.
      r %= static_cast<int>(Skyboxes.size());
    }
    if (Skyboxes[static_cast<std::size_t>(r)]) RenderSettings::skybox() = Skyboxes[static_cast<std::size_t>(r)];
  }
  audioSource = GetComponent<AudioSource>();

  // Stored values.
  // Each held in its meaning's range (SavedRanges); a repaired value is written back.
  firstPlay = SavedPref("firstPlay", 1, 0, 1);
  level = SavedPref("level", 1, 1, SavedRanges::kMaxLevel);
  exp = SavedPref("exp", 0, 0, SavedRanges::kMaxCount);
  if (exp > SavedRanges::kMaxExp) {
    // Experience is kept below a level's worth; a stored value of a level or
    // more is carried up into the level once, and both are stored.
    Log::Warning("HoopGameManager: stored exp " + std::to_string(exp) + " is a level or more; carried into the level");
    // Level 3 with 250 experience becomes level 5 with 50. The level must be computed before exp
    // is cut to its remainder, and the sum is made in long long so that it cannot overflow before
    // the limit applies.
    level = static_cast<int>(std::min<long long>(SavedRanges::kMaxLevel, static_cast<long long>(level) + exp / 100));
    exp %= 100;
    PlayerPrefs::SetInt("level", level);
    PlayerPrefs::SetInt("exp", exp);
    PlayerPrefs::Save();
  }
  UpdateExp(0);
  set_highScore(SavedPref("highScore", 0, 0, SavedRanges::kMaxScore));
  careerPoints = SavedPref("careerPoints", 0, 0, SavedRanges::kMaxCount);
  careerShoots = SavedPref("careerShoots", 0, 0, SavedRanges::kMaxCount);
  coins = SavedPref("coins", 0, 0, SavedRanges::kMaxCount);
  SetText(coinText, std::to_string(coins));
  SetText(textHighScore, Localization::Phrase("HighScore: {0}", {std::to_string(highScore())}));

  // The first play opens on the press prompt instead of the menu.
  set_ShowingMainMenu(firstPlay != 1);
  if (firstPlay == 1) {
    if (ABTestController::ImprovedTutorial()) {
      if (TutorialManager* tutorial = TutorialManager::Instance()) tutorial->ShowStartTutorial();
    } else {
      Activate(tutorialPress.get(), true);
    }
  }

  // The tutorial's words for the control type.
  if (controlType == ControlType::DoubleTap) {
    SetText(textTutorial1, Localization::Phrase("Tap to jump"));
    SetText(textTutorial2, Localization::Phrase("Tap again to shoot when close to the apex"));
  } else {
    SetText(textTutorial1, Localization::Phrase("Press and Hold"));
    SetText(textTutorial2, Localization::Phrase("Release when the bar is full!\n\nThat' it! "));
  }

  // The mode from the cohort, then its characters and score line.
  if (ABTestController::AiMode1())
    gameMode = GameMode::ai_mode_1;
  else if (ABTestController::AiMode2())
    gameMode = GameMode::ai_mode_2;
  else
    gameMode = GameMode::single;
  // Needs gameMode from the lines above; UpdateScoreText reads it too, to choose between one score
  // and a pair.
  SetUpMode();
  UpdateScoreText();
}

void HoopGameManager::SetUpMode() {
  Activate(playerGroup1.get(), gameMode == GameMode::single);
  Activate(playerGroup2.get(), gameMode == GameMode::ai_mode_1);
  Activate(playerGroup3.get(), gameMode == GameMode::ai_mode_2);
  if (gameMode == GameMode::single) {
    // A lone game uses all 25 slots, whereas each side of a one-on-one has five shots.
    // CheckMatchEnd compares against this number, and AddOpponentScore derives the opponent's last
    // ball from it.
    maxShots = 25;
    return;
  }
  maxShots = 5;
  // The two layouts differ only in their spots and racks up to here; further down, the other
  // layout also turns the opponent and starts it as the defender.
  bool sideBySide = gameMode == GameMode::ai_mode_1;
  Transform* playerSpot = sideBySide ? playerPos2.get() : playerPos3.get();
  Transform* opponentSpot = sideBySide ? opponentPos2.get() : opponentPos3.get();
  BallPool* playerRack = sideBySide ? playerBallHolder2.get() : playerBallHolder3.get();
  BallPool* opponentRack = sideBySide ? opponentBallHolder2.get() : opponentBallHolder3.get();

  if (characterAvaters.empty() || !characterAvaters[0]) {
    Log::Error("HoopGameManager: no player character for the one-on-one");
  } else if (PlayerController* p = characterAvaters[0]->GetComponent<PlayerController>()) {
    player = p;
    if (playerSpot) p->transform()->set_position(playerSpot->position());
    p->gameObject()->SetActive(true);
    p->ballPool = playerRack;
  }

  if (characterAvaters.size() < 2) {
    Log::Error("HoopGameManager: no opponent character for the one-on-one; the match has no opponent");
    return;
  }
  // Entry 0 is the player's own character, so the draw starts at 1. With two characters the
  // opponent is always entry 1.
  int k = Random::Range(1, static_cast<int>(characterAvaters.size()));
  GameObject* avatar = characterAvaters[static_cast<std::size_t>(k)].get();
  AiPlayerController* ai = avatar ? avatar->GetComponent<AiPlayerController>() : nullptr;
  if (!ai) {
    Log::Error("HoopGameManager: character " + std::to_string(k) + " carries no opponent");
    return;
  }
  opponent = ai;
  if (opponentSpot) {
    ai->transform()->set_position(opponentSpot->position());
    if (!sideBySide) ai->transform()->set_rotation(opponentSpot->rotation());
  }
  ai->gameObject()->SetActive(true);
  ai->ballPool = opponentRack;
  // In the layout with a side change the opponent defends first, and ChangeSides flips this once
  // the player's shots are done.
  ai->isDefender = !sideBySide;
}

void HoopGameManager::UpdateScoreText() {
  if (gameMode == GameMode::single)
    SetText(textScore, std::to_string(score));
  else
    SetText(textScore, std::to_string(score) + " : " + std::to_string(opponentScore));
}

// Gives the slot's address, or null with a logged error for a number outside 0 to 24. Callers must
// test the result before they count anything.
int* HoopGameManager::Slot(std::array<int, kBallSlots>& arr, int index, const char* what) {
  if (index >= 0 && index < kBallSlots) return &arr[static_cast<std::size_t>(index)];
  Log::Error(std::string("HoopGameManager: ") + what + " of ball " + std::to_string(index) +
             " ignored: ball numbers run from 0 to " + std::to_string(kBallSlots - 1));
  return nullptr;
}

// A slot holds -1 while its ball is in the air, 1 or 2 after a make, and 0 after a miss or before
// a launch. A number out of range also answers 0, so the watching code treats it as nothing to
// wait for.
int HoopGameManager::BallState(int index, bool isPlayer) const {
  if (index < 0 || index >= kBallSlots) return 0;
  return (isPlayer ? pointsArr : opponentPointsArr)[static_cast<std::size_t>(index)];
}

void HoopGameManager::ShootAccrucy(float accrucy, int index, float pressTime, GameObject* ball) {
  // The press time also tells who shot: a positive one is the player's, and zero or less means the
  // opponent.
  bool isPlayer = pressTime > 0;
  // Must come before WatchPendingBall, which ignores a ball whose slot is not -1.
  ShootBegin(index, isPlayer);
  WatchPendingBall(index, isPlayer, ball);
  if (isPlayer && index >= 0 && index < kBallSlots) shotAccuracy[static_cast<std::size_t>(index)] = accrucy;
  if (isPlayer) ShowHint(accrucy, pressTime);
  if (static_cast<double>(accrucy) > 0.99) {
    ++perfect;
    ++perfectInRow;
    Log::Info("perfect " + std::to_string(perfect) + " " + std::to_string(perfectInRow));
  } else {
    longestPerfect = std::max(longestPerfect, perfectInRow);
    perfectInRow = 0;
  }
}

void HoopGameManager::ShootBegin(int index, bool isPlayer) {
  if (int* slot = Slot(isPlayer ? pointsArr : opponentPointsArr, index, "launch")) *slot = -1;
}

void HoopGameManager::AddScore(int index, bool isBonus) {
  int* slot = nullptr;
  // A bonus needs no valid ball number and leaves slot at null, so every write through slot below
  // has to stay inside the !isBonus branches. It adds one point without touching shots, runs or
  // the match end.
  if (!isBonus && !(slot = Slot(pointsArr, index, "make"))) return;
  ++score;
  if (!isBonus) {
    PlaySound(throughNetAudio);
    *slot = 1;
    ++shoots;
    careerPoints = SavedNumber::Add(careerPoints, 1);
    // Balls 4, 9, 14 and 19 and all from 20 up are worth 2 in total: this adds a second point to
    // the one given above and overwrites the slot's 1.
    if (index > 19 || (index + 1) % 5 == 0) {
      ++score;
      ++money;
      *slot = 2;
      Log::Info("money:" + std::to_string(money));
    }
    ++pointsInRow;
    longestStreak = std::max(longestStreak, pointsInRow);
    if (shotParticle) shotParticle->Play();
    CheckMatchEnd();
  }
  UpdateScoreText();
}

void HoopGameManager::AddOpponentScore(int index, bool isBonus) {
  if (isBonus) {
    ++opponentScore;
    UpdateScoreText();
    return;
  }
  int* slot = Slot(opponentPointsArr, index, "opponent make");
  if (!slot) return;
  ++opponentShoots;
  // Only the opponent's last ball pays double: with five shots that is ball 4, the same one that
  // is a money ball for the player.
  int worth = (index + 1 == maxShots) ? 2 : 1;
  opponentScore += worth;
  *slot = worth;
  UpdateScoreText();
  CheckMatchEnd();
}

void HoopGameManager::MissBall(int index, GameObject* /*ball*/) {
  int* slot = Slot(pointsArr, index, "miss");
  // Only a ball still in the air can become a miss. One that already scored, or is reported missed
  // twice, is left alone, which keeps shoots from running past maxShots and skipping the equality
  // test in CheckMatchEnd.
  if (!slot || *slot != -1) return;
  *slot = 0;
  longestStreak = std::max(longestStreak, pointsInRow);
  pointsInRow = 0;
  ++shoots;
  CheckMatchEnd();
}

void HoopGameManager::OpponentMissBall(int index, GameObject* /*ball*/) {
  int* slot = Slot(opponentPointsArr, index, "opponent miss");
  if (!slot || *slot != -1) return;
  *slot = 0;
  ++opponentShoots;
  CheckMatchEnd();
}

void HoopGameManager::BallDestroyed(int index, bool isPlayer) {
  // A settled ball may vanish freely; one still at -1 goes through the normal miss path, so it
  // counts as a shot and can end the match.
  if (BallState(index, isPlayer) != -1) return;
  Log::Info("ball " + std::to_string(index) + " left the court unregistered: a miss");
  if (isPlayer)
    MissBall(index);
  else
    OpponentMissBall(index);
}

void HoopGameManager::WatchPendingBall(int index, bool isPlayer, GameObject* ball) {
  // A launch with an invalid number never got a -1, so it is not watched.
  if (BallState(index, isPlayer) != -1) return;
  if (!ball) {
    // The launcher tags the ball and keeps its number as its name.
    const std::string name = std::to_string(index);
    const char* tag = isPlayer ? "playerBall" : "opponentBall";
    if (Scene* scene = gameObject()->scene())
      for (auto& go : scene->objects())
        if (!go->isDestroying() && go->name() == name && go->CompareTag(tag)) {
          ball = go.get();
          break;
        }
  }
  if (!ball) return;
  // One entry per ball number and side: a repeated launch replaces the older entry, whose vanished
  // ball would otherwise settle the new launch as a miss.
  std::erase_if(pendingBalls, [&](const PendingBall& p) { return p.index == index && p.isPlayer == isPlayer; });
  pendingBalls.push_back({ball, index, isPlayer});
}

void HoopGameManager::CheckPendingBalls() {
  if (pendingBalls.empty()) return;
  // The list is taken out before the loop because BallDestroyed can reach the match end or side
  // change; an entry added on the way lands in the fresh list and does not disturb this iteration.
  // The clear is needed since a moved-from vector has no guaranteed content.
  auto watched = std::move(pendingBalls);
  pendingBalls.clear();
  for (auto& p : watched) {
    if (BallState(p.index, p.isPlayer) != -1) continue;  // registered
    // The reference turns empty once its ball is gone; until then the entry is kept for the next
    // frame.
    if (p.ball)
      pendingBalls.push_back(p);
    else
      BallDestroyed(p.index, p.isPlayer);
  }
}

void HoopGameManager::CheckMatchEnd() {
  // Called after each counted make or miss, so whichever side settles its last ball triggers the
  // end. A one-on-one needs both counts at five, a lone game just the player's 25.
  if (shoots == maxShots && (opponentShoots == shoots || gameMode == GameMode::single)) {
    GameEnd();
    return;
  }
  // Reached when the player's five are settled but the opponent's are not; the flag limits the
  // swap to once a match.
  if (gameMode == GameMode::ai_mode_2 && shoots == maxShots && !changeSide) ChangeSides();
}

void HoopGameManager::ChangeSides() {
  changeSide = true;
  Activate(cameraDefend.get(), true);
  PlayerController* p = player.get();
  AiPlayerController* ai = opponent.get();
  if (p && ai) {
    Transform* pt = p->transform();
    Transform* at = ai->transform();
    // The player's place is saved first, because the next two lines overwrite it with the
    // opponent's.
    Vector3 playerPos = pt->position();
    Quaternion playerRot = pt->rotation();
    pt->set_position(at->position());
    pt->set_rotation(at->rotation());
    at->set_position(playerPos);
    at->set_rotation(playerRot);
  }
  if (p) p->isDefender = !p->isDefender;
  if (ai) ai->SetDefender(!ai->isDefender);
  if (p && p->ballPool) p->ballPool->ResetBallPosition();
}

void HoopGameManager::ShowHint(float accrucy, float pressTime) {
  // In this cohort a launch above 0.95 gets praise in place of a timing word, except when the
  // player's shot count is a multiple of shotsPerPos: with five per position, shots 5 and 10 fall
  // through to the words below.
  if (ABTestController::HapticsRewardsWording() && static_cast<double>(accrucy) > 0.95) {
    int shots = player ? player->shots : 0;
    if (shotsPerPos > 0 && shots % shotsPerPos != 0) {
      if (ReinforcementController* praise = ReinforcementController::Instance()) praise->ShowPositive(1.3f);
      return;
    }
  }
  // With a jump time of 0.4, presses above 0.44 are slow and those below 0.36 are fast; between
  // them no word appears unless accuracy passes 0.99.
  const double a = accrucy, t = pressTime, jt = jumpTimer;
  if (a > 0.99)
    ShowHint(Localization::Phrase("Perfect"));
  else if (t > 1.1 * jt)
    ShowHint(Localization::Phrase("Slow"));
  else if (t < 0.9 * jt)
    ShowHint(Localization::Phrase("Fast"));
}

void HoopGameManager::ShowHint(const std::string& text) {
  SetText(perfectText, text);
  Activate(perfectText.get(), true);
  StartSequence(SHowHintCO());
}

void HoopGameManager::ShowTooSlow() { ShowHint(Localization::Phrase("Too Slow")); }

Sequence HoopGameManager::SHowHintCO() {
  co_await Wait(1.5f);
  Activate(perfectText.get(), false);
}

void HoopGameManager::PlaySound(const std::shared_ptr<AudioClip>& clip) {
  AudioSource* source = audioSource.get();
  if (!source) return;
  source->clip = clip;
  if (clip && PlayerPrefs::GetInt("SoundActive", 1) == 1) source->Play();
}
