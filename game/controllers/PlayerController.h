#pragma once
#include <array>
#include <limits>

#include "packages/tech/Singleton.h"
#include "platform/core/Sequence.h"
#include "platform/math/Math.h"

class Animator;
class BallLauncher;
class BallPool;
class CharacterController;
class DollyPath;
class Rigidbody;
class SliderUpdater;
class VirtualCamera;

// The human player's character: reads the pointer, runs the shot cycle
// (press: face the hoop and start the meter; release: jump and shoot; the
// animation's key frames: take off, let the ball go, pick the next), counts
// the game's shots, moves the character for its jumps and drives its animator.
// Works in both scene variants, asking whichever manager is present for the
// game's limits.
//
// The moves around the shot (cameras, shooting positions, defence, the guided
// tutorial) live in PlayerControllerMoves.cpp.
class PlayerController : public Singleton<PlayerController> {
 public:
  // Scene data and tuning.
  float gravity = -12.0f;  // vertical acceleration of the character
  float airControlPercent = 0.0f;
  float initRot = 90.0f;  // orbit of the shooter group at the first position
  Ref<DollyPath> cmPath;  // path of the ball camera
  Ref<VirtualCamera> cmFollowBall;
  Ref<VirtualCamera> cmFollowPlayer;
  float velocityY = 0.0f;
  Ref<BallLauncher> ballLauncher;
  Ref<Transform> hand;            // carries a held ball
  Ref<Rigidbody> ball;            // the ball in the hand, or null
  Vector3 ballPosition{0, 0, 0};  // held ball, relative to the hand
  Ref<Transform> target;          // hoop point the shooter faces and orbits
  Ref<BallPool> ballPool;
  Ref<Transform> balls;           // the shooter group: character and rack
  Vector3 cameraOffset{0, 0, 0};  // player camera in the character's frame
  int shots = 0;
  bool isDefender = false;

  // Movement tuning the shooter does not use (it only jumps).
  float walkSpeed = 2.0f;
  float runSpeed = 6.0f;
  float turnSmoothTime = 0.2f;
  float speedSmoothTime = 0.1f;

  PlayerController() = default;
  PlayerController(const PlayerController& other);
  ~PlayerController() override;

  // Game limits: the present manager's, else 25 shots, 5 per position, 0.35 s.
  SliderUpdater* slider() const;
  int MaxShots() const;
  int ShotsPerPosition() const;
  float JumpTimer() const;

  // Shot cycle.
  void Shoot();
  void ShootCancel();
  void ShootBegin();  // animation: take-off
  void ShootBall();   // animation: release
  void PickBall();    // animation: the hand reaches the next ball
  Sequence PickBallCO();
  void LookTarget();
  bool FinishAll() const;
  void SetPant(bool pant);
  void Win(bool win);
  bool IsPointerOverUIObject() const;
  float GetModifiedSmoothTime(float smoothTime) const;
  void FlickBall(float v);
  Sequence FillSlider(float Accuracy);

  // Moves around the shot (PlayerControllerMoves.cpp).
  void SetVariables();
  void SetCameraRot(int _index);
  Sequence ChangeCamera();
  Sequence Defend();
  Sequence ShowTut();

  void Awake() override;
  void Start() override;
  void Update() override;

  // State, read by the managers, the bots and tests.
  int ShootState() const { return shootState; }
  float Accrucy() const { return accrucy; }
  float PressTime() const { return pressTime; }
  bool IsDefending() const { return isDefending; }
  bool IsShowingAdvancedTutorial() const { return ShowingAdvancedTutorial; }
  Animator* GetAnimator() const;
  CharacterController* GetCharacterController() const;

  // The clip during which a release is refused (see PlayerController.cpp).
  static const int kRefusedReleaseClip;
  // Angle of shooting position `_index` in the level variant.
  static float PositionAngle(int _index);

 private:
  void RegisterAnimationEvents();
  // A press on the court while the hand is still empty (the next ball on its
  // way up, the walk to the next spot, a new shooter's first pick) is kept
  // while the finger stays down: the shot starts once the ball is in the
  // hand. True when it started the shot this frame.
  bool KeepWaitingPress(bool pressed, bool released);
  // The frame's release handling: a release (or, in the guided first shot, a full meter).
  void HandleRelease(bool released);
  void PlaceFirstPosition();
  void OrbitGroupAndCamera(float degrees);
  // Rotates `t` (position and orientation) about the vertical through target.
  void Orbit(Transform* t, float degrees) const;
  void SetAnimBool(const char* name, bool value);
  void FireTrigger(const char* name);

  Ref<Animator> animator;
  Ref<CharacterController> controller;
  Ref<Transform> cameraT;  // the main camera's, never read
  float accrucy = 0.0f;
  float pressTime = 0.0f;
  bool ShowingAdvancedTutorial = false;
  int shootState = 0;  // 0 idle, 1 preparing, 2 shooting
  bool isDefending = false;
  bool pressWaiting_ = false;  // see KeepWaitingPress
  SequenceHandle ShowTutCo;
  std::array<int, 25> shotsResult{};  // nothing fills it
  float turnSmoothVelocity = 0.0f;
  float speedSmoothVelocity = 0.0f;
  float currentSpeed = 0.0f;
};
