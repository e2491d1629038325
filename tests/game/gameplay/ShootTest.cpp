// The stand-alone throwing game: its marker, its five throws and its end object.
#include "game/gameplay/ShootingFixture.h"

#include <algorithm>

#include "game/gameplay/Shoot.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"

using namespace shooting_test;

namespace {

struct Game {
  Shoot* shoot = nullptr;
  GameObject* arrow = nullptr;
  GameObject* gameOver = nullptr;
};

// The thrown ball and the end object are templates, which keeps them out of CopiesOf, while the
// arrow is a live object. The fields are filled in before the first tick, so the game has them
// when its frames start.
Game MakeGame() {
  FreshWorld();
  Game g;
  auto* ball = GameObject::Create("ThrowBall");
  ball->AddComponent<SphereCollider>()->set_radius(0.12f);
  ball->AddComponent<Rigidbody>();
  ball->MarkAsTemplate();
  g.arrow = GameObject::Create("Arrow");
  g.arrow->AddComponent<MeshRenderer>();
  g.gameOver = GameObject::Create("GameOver");
  g.gameOver->MarkAsTemplate();
  auto* go = GameObject::Create("Shoot");
  g.shoot = go->AddComponent<Shoot>();
  g.shoot->ball = ball;
  g.shoot->arrow = g.arrow;
  g.shoot->gameOver = g.gameOver;
  g.shoot->ballPos = {0, 0, 0};
  return g;
}

// Live copies: names begin with the template's.
int CopiesOf(const std::string& name) {
  int n = 0;
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test. Objects already being destroyed are left out, so a ball on its way out does not count as
  // in flight.
  for (auto& go : SceneManager::GetActiveScene()->objects())
    if (go->name().rfind(name, 0) == 0 && !go->isTemplate() && !go->isDestroying()) ++n;
  return n;
}

TEST(Shoot, MarkerSweepsBetweenTheLimitsAndTurnsAtEach) {
  Game g = MakeGame();
  float lo = 0.0f, hi = 0.0f;
  for (int i = 0; i < 240; ++i) {
    Engine::Tick(1.0f / 60.0f);
    const float x = g.arrow->transform()->position().x;
    lo = std::min(lo, x);
    hi = std::max(hi, x);
  }
  EXPECT_EQ(Physics::gravity(), Vector3(0, -20, 0));
  // The marker turns only after passing a limit, so its peak lies beyond the limit but by no more
  // than one arrowSpeed step. The same holds on the negative side.
  EXPECT_GT(hi, Shoot::kMarkerLimit);
  EXPECT_LE(hi, Shoot::kMarkerLimit + g.shoot->arrowSpeed + 1e-4f);
  EXPECT_LT(lo, -Shoot::kMarkerLimit);
  EXPECT_GE(lo, -Shoot::kMarkerLimit - g.shoot->arrowSpeed - 1e-4f);
  EXPECT_EQ(g.shoot->AvailableShots(), 5) << "no button, no throw";
}

TEST(Shoot, FiveThrowsOneAtATimeThenTheEndObjectOnceTheLastHasFallen) {
  Game g = MakeGame();
  Engine::Tick(1.0f / 60.0f);
  Input::Push({PointerEvent::Kind::Press, {100, 100}});  // "Fire1" held from here on
  int thrown = 0;
  bool checkedBend = false;
  // The loop ends as soon as the end object appears. The cap of 2400 frames, 40 seconds of game
  // time, keeps a game that never ends from hanging the test.
  for (int i = 0; i < 60 * 40 && CopiesOf("GameOver") == 0; ++i) {
    // Read before the tick, because the throw happens inside it and the marker may move on in the
    // same frame. The tolerance of five steps below allows for that.
    const float markerX = g.arrow->transform()->position().x;
    Engine::Tick(1.0f / 60.0f);
    EXPECT_LE(CopiesOf("ThrowBall"), 1) << "one ball in flight at a time";
    // Five minus the shots left is the number used, so the first throw gives 5 - 4 = 1, above the
    // 0 counted so far.
    if (g.shoot->BallClone() && 5 - g.shoot->AvailableShots() > thrown) {
      ++thrown;
      if (!checkedBend) {
        // The marker's x bends the impulse (it moved at most a few steps this frame).
        const float bend = g.shoot->ThrowSpeed().y - Shoot::DefaultThrow().y;
        // The same bend is added to y and z: one that lifts y by 0.1 lifts z by 0.1 as well.
        EXPECT_NEAR(g.shoot->ThrowSpeed().z - Shoot::DefaultThrow().z, bend, 1e-4f);
        EXPECT_NEAR(bend, markerX, 5 * g.shoot->arrowSpeed);
        checkedBend = true;
      }
    }
  }
  EXPECT_EQ(thrown, 5);
  EXPECT_EQ(g.shoot->AvailableShots(), 0);
  ASSERT_EQ(CopiesOf("GameOver"), 1);
  for (auto& go : SceneManager::GetActiveScene()->objects())
    if (go->name().rfind("GameOver", 0) == 0 && !go->isTemplate()) {
      EXPECT_EQ(go->transform()->position(), Vector3(0.31f, 0.2f, 0));
    }
  // Only the renderer is switched off; the arrow object itself still exists.
  EXPECT_FALSE(g.arrow->GetComponent<MeshRenderer>()->enabled());
  EXPECT_EQ(g.shoot->ThrowSpeed(), Shoot::DefaultThrow());
  // The button is still held, so a game that kept accepting input would throw again during these
  // three seconds.
  RunFor(3.0f);
  EXPECT_EQ(CopiesOf("ThrowBall"), 0) << "no sixth throw";
  EXPECT_EQ(CopiesOf("GameOver"), 1);
  // Ends the press begun above, so that no held button is left behind when the test finishes.
  Input::Push({PointerEvent::Kind::Release, {100, 100}});
  Engine::Tick(1.0f / 60.0f);
}

}  // namespace
