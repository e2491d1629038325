#include "game/gameplay/AirballChecker.h"

#include "game/controllers/HoopGameManager.h"

void AirballChecker::OnTriggerEnter(Collider& /*other*/) {
  if (HoopGameManager* manager = HoopGameManager::Instance()) manager->Airball();
}
