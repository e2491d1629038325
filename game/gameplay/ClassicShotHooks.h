#pragma once
#include <memory>

class AudioClip;
class GameObject;

// What the shooting code tells the classic variant's match manager
// (HoopGameManager), as LevelShotHooks is for the level manager. The launcher,
// the make trigger, the miss and airball checkers, the bounce sounds and the
// swipe input reach the scene's manager through Find() and skip every call
// while there is none (the level scene has none).
class ClassicShotHooks {
 public:
  virtual ~ClassicShotHooks() = default;

  // The scene's classic manager, or null.
  static ClassicShotHooks* Find();
  // The manager's side sets how it is found (its single-instance lookup).
  using Finder = ClassicShotHooks* (*)();
  static bool SetFinder(Finder finder);

  // A launch with its accuracy, by ball number; `ball` lets the manager count
  // a ball that dies unregistered as a miss. A negative press time is the
  // opponent's.
  virtual void ShootAccrucy(float accrucy, int index, float pressTime, GameObject* ball) = 0;
  // Makes and misses by ball number, the player's and the opponent's.
  virtual void AddScore(int index, bool isBonus) = 0;
  virtual void AddOpponentScore(int index, bool isBonus) = 0;
  virtual void MissBall(int index, GameObject* ball) = 0;
  virtual void OpponentMissBall(int index, GameObject* ball) = 0;
  virtual void Airball() = 0;
  // A swipe that took too long.
  virtual void ShowTooSlow() = 0;
  // A bounce or clank to play.
  virtual void PlaySound(const std::shared_ptr<AudioClip>& clip) = 0;
};
