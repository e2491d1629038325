// Measures how the physics step size shapes a shot: how far a perfect launch
// passes from its aim point (with and without the half-step compensation),
// how deep a fast ball sinks into the front of the rim, how many steps a ball
// spends in a 1 cm trigger under the rim, and what a step of a small court costs.
//
//   step_measure            prints the table
//
// The fixed step in platform/core/Time.cpp is chosen from this table.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "platform/app/Runtime.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineState.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Cloth.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace {
constexpr float kGravity = -18.0f;
constexpr float kApex = 3.0f;
constexpr float kBall = 0.12f;
constexpr float kRim = 0.23f;
constexpr float kTube = 0.01f;
const Vector3 kHoop{0, 3.05f, 0};

void Fresh(float step) {
  Runtime::Init();
  EngineState::Reset();
  SceneManager::CreateEmptyScene("Measure");
  Time::set_fixedDeltaTime(step);
  Physics::set_gravity(Vector3(0, kGravity, 0));
}

Rigidbody* Ball(const Vector3& at) {
  auto* go = GameObject::Create("0");
  go->transform()->set_position(at);
  go->AddComponent<SphereCollider>()->set_radius(kBall);
  auto* rb = go->AddComponent<Rigidbody>();
  rb->set_mass(0.6f);
  return rb;
}

void Rim() {
  auto* rim = GameObject::Create("Rim");
  rim->transform()->set_position(kHoop);
  const int n = 24;
  for (int i = 0; i < n; ++i) {
    float a = 2.0f * Mathf::PI * (i + 0.5f) / n;
    auto* seg = GameObject::Create("RimSegment");
    seg->transform()->SetParent(rim->transform(), false);
    seg->transform()->set_localPosition(Vector3(std::cos(a), 0, std::sin(a)) * kRim);
    seg->transform()->set_localRotation(Quat::LookRotation(Vector3(-std::sin(a), 0, std::cos(a))));
    auto* cap = seg->AddComponent<CapsuleCollider>();
    cap->set_direction(2);
    cap->set_radius(kTube);
    cap->set_height(2.0f * kRim * std::sin(Mathf::PI / n) + 2.0f * kTube);
  }
}

Vector3 Launch(const Vector3& from, const Vector3& aim, float apex) {
  Vector3 d(aim.x - from.x, 0, aim.z - from.z);
  float t = std::sqrt(-2.0f * apex / kGravity) + std::sqrt(2.0f * (aim.y - from.y - apex) / kGravity);
  return d / t + Vector3(0, std::sqrt(-2.0f * kGravity * apex), 0);
}

float SegmentDistance(const Vector3& p, const Vector3& a, const Vector3& b) {
  Vector3 ab = b - a;
  float l2 = Vec3::Dot(ab, ab);
  float t = l2 > 0 ? Mathf::Clamp01(Vec3::Dot(p - a, ab) / l2) : 0.0f;
  return Vec3::Distance(p, a + ab * t);
}

void Steps(float seconds, const std::function<void()>& each) {
  float h = Time::fixedDeltaTime();
  int n = static_cast<int>(std::ceil(seconds / h));
  for (int i = 0; i < n; ++i) {
    Engine::Tick(h);
    each();
  }
}

// Worst distance from the aim point over shots from 5, 6 and 7 m.
float AimMiss(float step, bool compensate) {
  float worst = 0;
  for (float d : {5.0f, 6.0f, 7.0f}) {
    Fresh(step);
    Physics::set_halfStepCompensation(compensate);
    Vector3 from = kHoop + Vector3(0, -0.85f, -d);
    Rigidbody* b = Ball(from);
    b->set_velocity(Launch(from, kHoop, kApex));
    float closest = 1e9f;
    Vector3 prev = from;
    Steps(1.3f, [&] {
      Vector3 p = b->position();
      closest = std::min(closest, SegmentDistance(kHoop, prev, p));
      prev = p;
    });
    worst = std::max(worst, closest);
  }
  return worst;
}

// A ball aimed straight at the front of the rim: deepest overlap with the tube.
float RimSink(float step) {
  Fresh(step);
  Rim();
  Vector3 front = kHoop + Vector3(0, 0, -kRim);
  Vector3 from = kHoop + Vector3(0, -0.85f, -6.0f);
  Rigidbody* b = Ball(from);
  // A flat, fast shot (apex 1.2 m) hits the rim at about 12 m/s.
  b->set_velocity(Launch(from, front + Vector3(0, kBall * 0.5f, 0), 1.2f));
  float deepest = 0;
  Steps(1.0f, [&] {
    Vector3 p = b->position() - kHoop;
    // Distance from the ring's tube centre line.
    float radial = std::sqrt(p.x * p.x + p.z * p.z);
    float d = std::sqrt((radial - kRim) * (radial - kRim) + p.y * p.y);
    deepest = std::max(deepest, kBall + kTube - d);
  });
  return deepest;
}

// Steps in which a made ball overlaps a 1 cm trigger 0.15 m under the rim.
int TriggerSteps(float step) {
  Fresh(step);
  Vector3 from = kHoop + Vector3(0, -0.85f, -6.0f);
  Rigidbody* b = Ball(from);
  b->set_velocity(Launch(from, kHoop, kApex));
  float ty = kHoop.y - 0.15f;
  int inside = 0;
  Steps(1.3f, [&] {
    Vector3 p = b->position();
    if (std::fabs(p.y - ty) < kBall + 0.005f && std::fabs(p.x) < 0.15f + kBall && std::fabs(p.z) < 0.15f + kBall)
      ++inside;
  });
  return inside;
}

// Microseconds per step of a court: rim, board, floor, ten resting balls, one in flight.
double StepCost(float step, bool net) {
  Fresh(step);
  Cloth::set_simulationEnabled(net);
  Rim();
  auto* board = GameObject::Create("Board");
  board->transform()->set_position(kHoop + Vector3(0, 0.5f, 0.4f));
  board->AddComponent<BoxCollider>()->set_size(Vector3(1.8f, 1.05f, 0.05f));
  auto* floor = GameObject::Create("Floor");
  floor->transform()->set_position(Vector3(0, -0.5f, 0));
  floor->AddComponent<BoxCollider>()->set_size(Vector3(30, 1, 30));
  for (int i = 0; i < 10; ++i) Ball(Vector3(-2.0f + 0.3f * i, kBall, -6.5f));
  auto* netObj = GameObject::Create("Net");
  netObj->transform()->set_position(kHoop);
  auto* cloth = netObj->AddComponent<Cloth>();
  // The resting balls settle and go to sleep first, as they do in a game.
  for (int i = 0; i < static_cast<int>(3.0f / step); ++i) Physics::Simulate(step);
  Vector3 from = kHoop + Vector3(0, -0.85f, -6.0f);
  Rigidbody* flying = Ball(from);
  cloth->SetClothColliders(flying->GetComponent<SphereCollider>());
  flying->set_velocity(Launch(from, kHoop, kApex));
  const int n = static_cast<int>(1.2f / step);
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < n; ++i) Physics::Simulate(step);
  auto t1 = std::chrono::steady_clock::now();
  Cloth::set_simulationEnabled(true);
  return std::chrono::duration<double, std::micro>(t1 - t0).count() / n;
}
}  // namespace

int main() {
  std::printf("%-8s %14s %14s %12s %14s %12s %12s\n", "step", "miss raw (mm)", "miss comp (mm)", "rim sink (mm)",
              "trigger steps", "us/step", "us/step+net");
  for (int hz : {50, 60, 90, 120, 180, 240}) {
    float h = 1.0f / static_cast<float>(hz);
    std::printf("1/%-6d %14.2f %14.3f %12.1f %14d %12.1f %12.1f\n", hz, AimMiss(h, false) * 1000.0f,
                AimMiss(h, true) * 1000.0f, RimSink(h) * 1000.0f, TriggerSteps(h), StepCost(h, false),
                StepCost(h, true));
  }
  return 0;
}
