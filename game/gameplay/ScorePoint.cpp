/*
 * Turns a ball's entry into the hoop's trigger into a make, reported to whichever managers the
 * scene has, the level one first. Bodies whose name gives no ball index are dropped before either
 * is asked.
 */
#include "game/gameplay/ScorePoint.h"

#include "game/controllers/ABTestController.h"
#include "game/gameplay/BasketBall.h"
#include "game/gameplay/ClassicShotHooks.h"
#include "game/gameplay/LevelShotHooks.h"
#include "packages/vibrations/Vibrations.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/PlayerPrefs.h"

void ScorePoint::OnTriggerEnter(Collider& other) {
  int index = 0;
  if (!BasketBall::IndexFromName(other.gameObject()->name(), index)) return;  // not a ball

  if (LevelShotHooks* level = LevelShotHooks::Find()) {
    level->AddScore(index);
    // A player who never touched the haptics setting has no stored key, and the default of 1
    // counts as on.
    if (PlayerPrefs::GetInt("HapticActive", 1) == 1) Vibrations::Haptic(HapticTypes::HeavyImpact, false);
  }
  ClassicShotHooks* manager = ClassicShotHooks::Find();
  if (!manager) return;
  // Every body but a player ball that drops through counts for the opponent.
  if (!other.CompareTag("playerBall")) {
    manager->AddOpponentScore(index, false);
    return;
  }
  manager->AddScore(index, false);
  // This haptic needs the experiment's switch as well as the player's setting.
  if (ABTestController::HapticsRewardsWording() && PlayerPrefs::GetInt("HapticActive", 1) == 1)
    Vibrations::Haptic(HapticTypes::Success, false);
}
