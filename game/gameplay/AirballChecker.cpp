#include "game/gameplay/AirballChecker.h"

#include "game/controllers/HoopGameManager.h"
#include "game/gameplay/LevelShotHooks.h"

void AirballChecker::OnTriggerEnter(Collider& /*other*/) {
  if (LevelShotHooks* level = LevelShotHooks::Find()) level->Airball();
  if (HoopGameManager* manager = HoopGameManager::Instance()) manager->Airball();
}
