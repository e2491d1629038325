#include "game/gameplay/MissBallChecker.h"

#include "game/gameplay/BasketBall.h"
#include "game/gameplay/ClassicShotHooks.h"
#include "game/gameplay/LevelShotHooks.h"
#include "platform/physics/Collision.h"

void MissBallChecker::OnCollisionEnter(Collision& collision) {
  int index = 0;
  if (!BasketBall::IndexFromName(collision.name(), index)) return;  // not a ball
  if (LevelShotHooks* level = LevelShotHooks::Find())
    if (collision.CompareTag("playerBall")) level->MissBall(index);
  ClassicShotHooks* manager = ClassicShotHooks::Find();
  if (!manager) return;
  // The manager counts only the first report of a ball still in flight.
  if (collision.CompareTag("playerBall"))
    manager->MissBall(index, collision.gameObject());
  else if (collision.CompareTag("opponentBall"))
    manager->OpponentMissBall(index, collision.gameObject());
}
