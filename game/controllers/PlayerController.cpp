#include "game/controllers/PlayerController.h"

#include <cmath>
#include <limits>
#include <string>

#include "game/content/ShooterClips.h"
#include "game/controllers/ABTestController.h"
#include "game/controllers/CameraController.h"
#include "game/controllers/HoopGameManager.h"
#include "game/controllers/TutorialManager.h"
#include "game/gameplay/BallLauncher.h"
#include "game/gameplay/BallPool.h"
#include "game/gameplay/LevelShotHooks.h"
#include "game/ui/SliderUpdater.h"
#include "packages/vibrations/Vibrations.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/replay/ReplayHooks.h"
#include "platform/ui/EventSystem.h"
#include "platform/vcam/DollyPath.h"
#include "platform/vcam/VirtualCamera.h"

// A release is refused while the character still plays the pick-up clip (the
// shooters' clip ShooterClipId::PickUp): the hand has the ball but is still
// bringing it up from the rack, and a jump started there would throw from the
// wrong pose. Only a very quick tap right after the grab meets it.
const int PlayerController::kRefusedReleaseClip = ShooterClipId::PickUp;

PlayerController::PlayerController(const PlayerController& other) = default;
PlayerController::~PlayerController() = default;

// --- limits -------------------------------------------------------------

SliderUpdater* PlayerController::slider() const { return SliderUpdater::Instance(); }

int PlayerController::MaxShots() const {
  if (HoopGameManager* m = HoopGameManager::Instance()) return m->maxShots;
  if (LevelShotHooks* level = LevelShotHooks::Find()) return level->maxShots();
  return 25;
}

int PlayerController::ShotsPerPosition() const {
  if (HoopGameManager* m = HoopGameManager::Instance()) return m->shotsPerPos;
  if (LevelShotHooks* level = LevelShotHooks::Find()) return level->shotsPerPos();
  return 5;
}

float PlayerController::JumpTimer() const {
  if (HoopGameManager* m = HoopGameManager::Instance()) return m->jumpTimer;
  if (LevelShotHooks* level = LevelShotHooks::Find()) return level->jumpTimer();
  return 0.35f;
}

Animator* PlayerController::GetAnimator() const { return animator.get(); }
CharacterController* PlayerController::GetCharacterController() const { return controller.get(); }

// --- lifecycle ----------------------------------------------------------

void PlayerController::Awake() { Singleton<PlayerController>::Awake(); }

void PlayerController::Start() {
  SetVariables();
  HoopGameManager* manager = HoopGameManager::Instance();
  if (manager && !manager->player) manager->player = this;

  animator = GetComponent<Animator>();
  if (!animator) animator = GetComponentInChildren<Animator>();
  controller = GetComponent<CharacterController>();
  if (Camera* main = Camera::main()) cameraT = main->transform();
  if (!animator) Log::Warning("PlayerController: no Animator on " + gameObject()->name());
  if (!controller) Log::Warning("PlayerController: no CharacterController on " + gameObject()->name());
  RegisterAnimationEvents();

  PlaceFirstPosition();

  if (manager && manager->gameMode == GameMode::single)
    if (SliderUpdater* meter = slider()) meter->updateTimer = JumpTimer();
}

void PlayerController::RegisterAnimationEvents() {
  Animator* anim = animator.get();
  if (!anim) return;
  anim->RegisterEvent("ShootBegin", this, [this] { ShootBegin(); });
  anim->RegisterEvent("ShootBall", this, [this] { ShootBall(); });
  anim->RegisterEvent("PickBall", this, [this] { PickBall(); });
  anim->RegisterEvent("PickBallCO", this, [this] { StartSequence(PickBallCO()); });
}

void PlayerController::SetAnimBool(const char* name, bool value) {
  if (Animator* anim = animator.get()) anim->SetBool(name, value);
}

void PlayerController::FireTrigger(const char* name) {
  if (Animator* anim = animator.get()) anim->SetTrigger(name);
}

void PlayerController::Update() {
  const float dt = Time::deltaTime();
  HoopGameManager* manager = HoopGameManager::Instance();
  SliderUpdater* meter = slider();

  // The jump, and what the animator needs to know about it.
  velocityY += dt * gravity;
  bool grounded = true;
  if (CharacterController* cc = controller.get()) {
    cc->Move({0.0f, velocityY * dt, 0.0f});
    grounded = cc->isGrounded();
  }
  if (grounded) velocityY = 0.0f;
  SetAnimBool("ground", grounded);
  if (ball) {
    SetAnimBool("hasBall", true);
  } else if (ballPool && ballPool->BallLeft() > 0 && shots < MaxShots()) {
    SetAnimBool("hasBall", false);
  }
  if (Animator* anim = animator.get())
    if (grounded && anim->GetInteger("dance") == 1) anim->SetInteger("dance", 0);

  // The release and press handling below acts only on a press or a release, during the guided first play
  // or for a defender; other frames skip the widget hit test too.
  const bool pressed = Input::GetMouseButtonDown(0);
  const bool released = Input::GetMouseButtonUp(0);
  const bool guided = ABTestController::ImprovedTutorial() && HoopGameManager::FirstPlay() == 1;
  if (KeepWaitingPress(pressed, released)) return;
  if (!pressed && !released && !ShowingAdvancedTutorial && !guided && !isDefender) return;

  // No input while the pointer is on a widget, nor for a press that went to
  // a widget (a button that hides its panel is no longer under the pointer at
  // its release, or even at its press when both come in one frame).
  if (IsPointerOverUIObject()) return;
  if ((pressed || released) && EventSystem::PressBeganOverWidget()) return;

  // A press and its release in one frame is a press followed by a release:
  // the release is handled after the press below.
  const bool tapInOneFrame = pressed && released && !Input::GetMouseButton(0);

  // The release.
  HandleRelease(released && !tapInOneFrame);

  // The first counted shot of the guided tutorial ends the first play.
  if (ABTestController::ImprovedTutorial() && shots > 0 && HoopGameManager::FirstPlay() == 1) {
    PlayerPrefs::SetInt("firstPlay", 0);
    HoopGameManager::firstPlay = 0;
  }

  // The delayed tutorial prompt.
  if (manager && shootState == 0 && HoopGameManager::FirstPlay() == 1 && ABTestController::ImprovedTutorial() &&
      !ShowTutCo) {
    TutorialManager* tutorial = TutorialManager::Instance();
    if (tutorial && !tutorial->StartTutorialShowing()) ShowTutCo = StartSequence(ShowTut());
  }

  // A defender keeps its stance.
  if (isDefender) FireTrigger("defendIdle");

  // The press: it leaves the main menu and starts the shot.
  if (!pressed) return;
  if (LevelShotHooks* level = LevelShotHooks::Find())
    if (level->CurrentPhase() == GamePhase::MAIN_MENU) level->ChangePhase(GamePhase::GAME);
  if (manager && manager->ShowingMainMenu()) manager->set_ShowingMainMenu(false);
  if (manager && HoopGameManager::FirstPlay() == 1 && ABTestController::ImprovedTutorial()) {
    if (TutorialManager* tutorial = TutorialManager::Instance()) tutorial->HideStartTutorial();
    ShowingAdvancedTutorial = true;
  }
  if (!isDefender) {
    if (shootState == 0 && ball && shots < MaxShots()) {
      LookTarget();
      if (meter) meter->StartCount();
      shootState = 1;
      FireTrigger("prepare");
      if (tapInOneFrame) HandleRelease(true);
      return;
    }
    if (shootState == 1 && ball && shots < MaxShots()) Shoot();  // second tap, or a missed release
  } else if (!isDefending) {
    StartSequence(Defend());
  }
  if (tapInOneFrame) HandleRelease(true);
}

void PlayerController::HandleRelease(bool released) {
  HoopGameManager* manager = HoopGameManager::Instance();
  SliderUpdater* meter = slider();
  if (!manager) {
    if (released) Shoot();
    return;
  }
  // DoubleTap: releases do nothing; the second press shoots.
  if (manager->controlType != ControlType::Hold) return;
  TutorialManager* tutorial = TutorialManager::Instance();
  // The meter updates after the shooter: a release in the frame after it first
  // reads full comes while it still shows full, as the player saw it. That is
  // the guided shot, as much as a release after the freeze.
  const bool meterFull = meter && meter->GetValue() == 1.0f;
  if (released && ShowingAdvancedTutorial && meterFull) {
    ShowingAdvancedTutorial = false;
    if (tutorial) tutorial->ShowEndTutorial();
  }
  if (released && !ShowingAdvancedTutorial) {
    Shoot();
    if (meter) meter->StopCount();
    if (tutorial) tutorial->HideStartTutorial();
  } else if (released && ShowingAdvancedTutorial) {
    // The guided attempt is abandoned before the meter was full.
    if (meter) meter->StopCount();
    if (tutorial) tutorial->ShowStartTutorial();
    shootState = 0;
    ShowingAdvancedTutorial = false;
  } else if (ShowingAdvancedTutorial && meterFull) {
    ShowingAdvancedTutorial = false;
    if (tutorial) tutorial->ShowEndTutorial();
    meter->StopCount();
    if (Animator* anim = animator.get()) anim->set_speed(0.0f);  // frozen until the release
  }
}

bool PlayerController::KeepWaitingPress(bool pressed, bool released) {
  // Level variant only: the classic shooter's presses follow its own rules.
  if (HoopGameManager::Instance() || isDefender) {
    pressWaiting_ = false;
    return false;
  }
  const bool held = Input::GetMouseButton(0) && !released;
  if (pressed && held && shootState == 0 && !ball && shots < MaxShots() && !IsPointerOverUIObject()) {
    pressWaiting_ = true;
    return false;
  }
  if (!pressWaiting_) return false;
  if (!held) {
    pressWaiting_ = false;
    return false;
  }
  if (shootState != 0 || !ball || shots >= MaxShots()) return false;
  pressWaiting_ = false;
  LookTarget();
  if (SliderUpdater* meter = slider()) meter->StartCount();
  shootState = 1;
  FireTrigger("prepare");
  return true;
}

// --- shot cycle ---------------------------------------------------------

void PlayerController::Shoot() {
  Animator* anim = animator.get();
  SliderUpdater* meter = slider();
  if (anim) anim->set_speed(1.0f);

  const int clip = anim ? anim->GetCurrentClipId(0) : 0;
  const bool blockedClip = clip != 0 && clip == kRefusedReleaseClip;  // 0: nothing plays
  const float held = meter ? meter->GetPressTime() : 0.0f;
  if (blockedClip || held > 0.5f) {
    ReplayHooks::Note("refused", "held " + std::to_string(held) + (blockedClip ? " during the pick-up" : ""));
    ShootCancel();
    Log::Info((anim ? anim->GetCurrentClipName(0) : std::string()) + "  " + std::to_string(clip));
    return;
  }
  if (shootState != 1 || shots >= MaxShots()) return;

  shootState = 2;
  shots += 1;
  if (meter) meter->StopCount();
  const int perPosition = ShotsPerPosition();
  if (perPosition > 0 && shots % perPosition == 0) StartSequence(ChangeCamera());
  FireTrigger("shoot");
  accrucy = meter ? meter->GetValue() : 0.0f;
  pressTime = meter ? meter->GetPressTime() : 0.0f;
  ReplayHooks::Note(
      "shot", std::to_string(shots) + " accuracy " + std::to_string(accrucy) + " held " + std::to_string(pressTime));

  if (shots >= MaxShots())
    if (LevelShotHooks* level = LevelShotHooks::Find()) {
      level->GameEnd();
      // The camera stays behind when the court moves the shooter group away.
      if (CameraController* rig = CameraController::Instance())
        if (VirtualCamera* cam = cmFollowPlayer.get()) cam->transform()->SetParent(rig->transform(), true);
    }
}

void PlayerController::ShootCancel() {
  shootState = 0;
  if (SliderUpdater* meter = slider()) meter->StopCount();
}

void PlayerController::ShootBegin() { velocityY = -gravity * JumpTimer(); }

void PlayerController::ShootBall() {
  Rigidbody* held = ball.get();
  if (!held) return;
  if (LevelShotHooks* level = LevelShotHooks::Find()) {
    level->SetClothColliders(held->GetComponent<SphereCollider>());
    level->AddCareerShoot();
  }
  held->gameObject()->set_tag("playerBall");
  if (BallLauncher* launcher = ballLauncher.get())
    launcher->Launch(held, transform()->right(), accrucy, pressTime);
  else
    Log::Warning("PlayerController: no BallLauncher to shoot with");

  if (PlayerPrefs::GetInt("HapticActive", 1) == 1) {
    if (accrucy > 0.95f)
      Vibrations::Haptic(HapticTypes::Success, false);
    else if (std::fabs(accrucy) < 0.8f)
      Vibrations::Haptic(HapticTypes::Failure, false);
    else
      Vibrations::Haptic(HapticTypes::MediumImpact, false);
  }
  shootState = 0;
  ball = nullptr;
}

void PlayerController::PickBall() {
  if (!enabled()) return;
  Rigidbody* body = BallPool::TakeIntoHand(ballPool.get(), hand.get(), ballPosition, "PlayerController");
  if (!body) return;
  ball = body;
  if (VirtualCamera* cam = cmFollowBall.get()) cam->Follow = body->transform();
}

Sequence PlayerController::PickBallCO() {
  co_await Wait(1.0f);
  PickBall();
}

void PlayerController::LookTarget() {
  Transform* t = target.get();
  if (!t) return;
  // Face the hoop, staying upright.
  Vector3 aim = t->position();
  aim.y = transform()->position().y;
  if (Vec3::Distance(aim, transform()->position()) > 1e-4f) transform()->LookAt(aim);
}

bool PlayerController::FinishAll() const {
  HoopGameManager* manager = HoopGameManager::Instance();
  return manager && shots == manager->maxShots;
}

void PlayerController::SetPant(bool pant) { SetAnimBool("pant", pant); }

void PlayerController::Win(bool win) { FireTrigger(win ? "win" : "lose"); }

bool PlayerController::IsPointerOverUIObject() const {
  const Vector3 p = Input::mousePosition();
  return EventSystem::IsPointerOverAnyWidget({p.x, p.y});
}

float PlayerController::GetModifiedSmoothTime(float smoothTime) const {
  const CharacterController* cc = controller.get();
  if (!cc || cc->isGrounded()) return smoothTime;
  if (airControlPercent == 0.0f) return std::numeric_limits<float>::max();
  return smoothTime / airControlPercent;
}

void PlayerController::FlickBall(float v) {
  accrucy = v;
  if (HoopGameManager* manager = HoopGameManager::Instance())
    if (GameObject* press = manager->tutorialPress.get()) press->SetActive(false);
  StartSequence(FillSlider(v / 1.6f));
  Shoot();
}

Sequence PlayerController::FillSlider(float Accuracy) {
  float timer = 0.0f;
  while (timer < Accuracy) {
    co_await NextFrame();
    timer += 2.0f * Time::deltaTime();
    if (SliderUpdater* meter = slider()) meter->ForceSlider(timer);
  }
}
