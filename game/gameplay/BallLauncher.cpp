/*
 * Solves and carries out a shot. Launch readies the ball's body, sets the world gravity, asks
 * CalculateLaunchData for a velocity and applies it with backspin, then reports the shot to the
 * managers it finds. CalculateLaunchData draws the random sideways signs and leaves the arithmetic
 * to Solve, which DrawPath also uses for its preview. The ball member must be set before solving,
 * as the start point is read from it.
 */
#include "game/gameplay/BallLauncher.h"

#include <cmath>

#include "game/controllers/ABTestController.h"
#include "game/gameplay/BasketBall.h"
#include "game/gameplay/ClassicShotHooks.h"
#include "game/gameplay/LevelShotHooks.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Debug.h"

namespace {
// A random sign per horizontal axis: +1 for a draw of 1, -1 for 0.
float RandomSign() { return Random::Range(0, 2) == 1 ? 1.0f : -1.0f; }
}  // namespace

BallLauncher::LaunchData BallLauncher::Solve(const Vector3& P, const Vector3& Q, float e, float sx, float sz) const {
  const float g = gravity;
  // For accuracy 0.8, e is -0.2: the aim shifts 0.07 m along each of x and z, and with h = 3 the
  // apex H drops to 2.9.
  const Vector3 D{Q.x - P.x + e * sx * 0.35f, 0.0f, Q.z - P.z + e * sz * 0.35f};
  const float H = h + e * 0.5f;
  const float dy = Q.y - P.y;
  // H above dy keeps the square root for the fall real and tDown above 0.
  if (!(g < 0.0f) || !(H > dy)) {
    Log::Warning("BallLauncher: no arc reaches the target (gravity must be negative and the apex above the target)");
    return LaunchData(Vec3::zero, 0.0f);
  }
  // With H = 3, g = -18 and dy = 1, tUp is 0.577 s, tDown is 0.471 s and the upward speed is
  // sqrt(108) = 10.39 m/s.
  const float tUp = std::sqrt(-2.0f * H / g);
  const float tDown = std::sqrt(2.0f * (dy - H) / g);
  const float T = tUp + tDown;
  const Vector3 up = Vector3{0.0f, std::sqrt(-2.0f * g * H), 0.0f} * -Mathf::Sign(g);
  return LaunchData(D / T + up, T);
}

BallLauncher::LaunchData BallLauncher::CalculateLaunchData(float accrucy) const {
  const Rigidbody* body = ball.get();
  const Transform* aim = target.get();
  // Both draws happen on every call, also for a perfect shot.
  const float sx = RandomSign();
  const float sz = RandomSign();
  if (!body || !aim) {
    Log::Warning("BallLauncher: no ball or no target to solve a launch for");
    return LaunchData(Vec3::zero, 0.0f);
  }
  return Solve(body->transform()->position(), aim->position(), accrucy - 1.0f, sx, sz);
}

void BallLauncher::Launch(Rigidbody* shotBall, const Vector3& rotation, float accrucy, float pressTime) {
  if (!shotBall) {
    Log::Warning("BallLauncher: Launch without a ball");
    return;
  }
  ball = shotBall;
  if (Cloth* c = net.get()) c->SetClothColliders(shotBall->GetComponent<SphereCollider>());
  shotBall->set_maxAngularVelocity(100.0f);

  // The solved arc holds only if the world pulls with the same gravity, so it is set at each
  // launch.
  Physics::set_gravity({0.0f, gravity, 0.0f});

  GameObject* go = shotBall->gameObject();
  go->transform()->SetParent(transform(), true);
  Object::Destroy(go, kBallLifetime);

  // Undoes the kinematic, gravity-free hold that BallPool::TakeIntoHand puts on a ball.
  shotBall->set_isKinematic(false);
  shotBall->set_angularDrag(0.05f);
  shotBall->set_useGravity(true);

  const LaunchData data = CalculateLaunchData(accrucy);
  shotBall->set_velocity(data.initialVelocity);

  // Backspin about the shooter's right hand.
  go->transform()->set_rotation(Quat::identity);
  shotBall->AddTorque(rotation * -10.0f, ForceMode::VelocityChange);

  int index = -1;
  if (!BasketBall::IndexFromName(go->name(), index))
    Log::Warning("BallLauncher: ball \"" + go->name() + "\" is not named by its index");

  // With the test variant on, only accuracy counts; otherwise balls 4, 9, 14, 19 and those from 20
  // up get the effect.
  bool effect = ABTestController::HapticsRewardsWording() ? accrucy > 0.9f : (index >= 20 || (index + 1) % 5 == 0);
  if (go->transform()->childCount() > 0) {
    // BallPool::ResetBallPosition turns this same child off when it lays a ball out.
    if (effect) go->transform()->GetChild(0)->gameObject()->SetActive(true);
  }

  if (ClassicShotHooks* manager = ClassicShotHooks::Find()) manager->ShootAccrucy(accrucy, index, pressTime, go);
  if (LevelShotHooks* level = LevelShotHooks::Find()) level->ShowHint(accrucy, pressTime);
}

void BallLauncher::DrawPath() const {
  const Rigidbody* body = ball.get();
  if (!body || !target) return;
  // The arc of a perfect launch (no offset), solved without drawing from the
  // random source so that drawing it leaves the game's draws unchanged.
  const Vector3 start = body->transform()->position();
  const LaunchData data = Solve(start, target->position(), 0.0f, 1.0f, 1.0f);
  Vector3 previous = start;
  for (int i = 1; i <= 30; ++i) {
    const float t = data.timeToTarget * static_cast<float>(i) / 30.0f;
    // Position under constant gravity: start + v*t + g*t*t/2. At i = 30, t equals the flight time,
    // so a solvable arc ends at the target.
    const Vector3 point = start + data.initialVelocity * t + Vector3{0.0f, gravity, 0.0f} * (t * t / 2.0f);
    Debug::DrawLine(previous, point, Color::Green());
    previous = point;
  }
}

void BallLauncher::Update() {
  if (debugPath && ball) DrawPath();
}
