#include "game/gameplay/CollisionHandler.h"

#include "game/controllers/HoopGameManager.h"

void CollisionHandler::OnCollisionEnter(Collision& /*collision*/) {
  if (HoopGameManager* manager = HoopGameManager::Instance()) manager->PlaySound(collisionAudio);
}
