#pragma once
#include "game/data/GamePhase.h"
#include "platform/core/Event.h"
#include "platform/math/Math.h"

class BallLauncher;
class SphereCollider;

// What the shooting code asks of the level variant's manager (GameManager).
// The level manager implements this next to its own base; the shooter, the
// launcher, the make trigger and the camera rig find it by type in the scene
// and skip every call while it is absent (the classic scene has none).
class LevelShotHooks {
 public:
  virtual ~LevelShotHooks() = default;

  // The scene's level manager, or null.
  static LevelShotHooks* Find();

  // The manager's class-wide phase-changed event (old phase, new phase).
  static Event<GamePhase, GamePhase>& onGamePhaseChanged() {
    static Event<GamePhase, GamePhase> event;
    return event;
  }

  // Shot budget.
  virtual int maxShots() const = 0;
  virtual int shotsPerPos() const = 0;
  virtual float jumpTimer() const = 0;

  // Phases: the first press in the main menu starts the game.
  virtual GamePhase CurrentPhase() const = 0;
  virtual void ChangePhase(GamePhase phase) = 0;
  // The last shot was counted.
  virtual void GameEnd() = 0;

  // The net follows this ball; one more career shot.
  virtual void SetClothColliders(SphereCollider* sphere) = 0;
  virtual void AddCareerShoot() = 0;

  // Placement of the shooter group and the launcher of the current group.
  virtual Vector3 PlayerStartPosition() const = 0;
  virtual BallLauncher* GetBallLauncher() const = 0;

  // Reports from the launch and the outcome detectors: a make by ball
  // number is the only way a shot scores; misses and airballs are reported
  // as in the classic scene and change nothing here.
  virtual void ShowHint(float accrucy, float pressTime) = 0;
  virtual void AddScore(int index) = 0;
  virtual void MissBall(int index) = 0;
  virtual void Airball() = 0;
};
