/*
 * Reports each collider that enters the trigger as an airball to whichever shot managers are
 * found.
 */
#include "game/gameplay/AirballChecker.h"

#include "game/gameplay/ClassicShotHooks.h"
#include "game/gameplay/LevelShotHooks.h"

void AirballChecker::OnTriggerEnter(Collider& /*other*/) {
  if (LevelShotHooks* level = LevelShotHooks::Find()) level->Airball();
  if (ClassicShotHooks* manager = ClassicShotHooks::Find()) manager->Airball();
}
