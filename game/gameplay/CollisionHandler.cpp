/*
 * Sends the body's contact clip to the classic manager at each new contact, and stays silent when
 * the scene has none.
 */
#include "game/gameplay/CollisionHandler.h"

#include "game/gameplay/ClassicShotHooks.h"

void CollisionHandler::OnCollisionEnter(Collision& /*collision*/) {
  if (ClassicShotHooks* manager = ClassicShotHooks::Find()) manager->PlaySound(collisionAudio);
}
