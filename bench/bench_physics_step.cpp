// One physics step of a small court: floor, board, a rim of 24 capsules, ten
// balls resting in two racks and one ball in flight, with and without the net.
// Run on one core: taskset -c 0 bench_physics_step
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/app/Runtime.h"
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
constexpr float kBall = 0.12f;
constexpr float kRim = 0.23f;
const Vector3 kHoop{0, 3.05f, 0};
const Vector3 kRelease = kHoop + Vector3(0, -0.85f, -6.0f);

Rigidbody* Ball(const Vector3& at, const std::string& name) {
  auto* go = GameObject::Create(name);
  go->transform()->set_position(at);
  auto* col = go->AddComponent<SphereCollider>();
  col->set_radius(kBall);
  col->set_material({0.5f, 0.6f});
  auto* rb = go->AddComponent<Rigidbody>();
  rb->set_mass(0.6f);
  return rb;
}

GameObject* Box(const std::string& name, const Vector3& at, const Vector3& size) {
  auto* go = GameObject::Create(name);
  go->transform()->set_position(at);
  go->AddComponent<BoxCollider>()->set_size(size);
  return go;
}

struct Court {
  Rigidbody* flying = nullptr;
  Vector3 launch{0.0f};
};

Court BuildCourt(bool net) {
  Runtime::Init();
  EngineState::Reset();
  SceneManager::CreateEmptyScene("Bench");
  Cloth::set_simulationEnabled(net);
  Physics::set_gravity(Vector3(0, -18, 0));
  Box("Floor", Vector3(0, -0.5f, 0), Vector3(30, 1, 30));
  Box("Board", kHoop + Vector3(0, 0.5f, 0.4f), Vector3(1.8f, 1.05f, 0.05f));
  auto* rim = GameObject::Create("Rim");
  rim->transform()->set_position(kHoop);
  for (int i = 0; i < 24; ++i) {
    float a = 2.0f * Mathf::PI * (i + 0.5f) / 24;
    auto* seg = GameObject::Create("RimSegment");
    seg->transform()->SetParent(rim->transform(), false);
    seg->transform()->set_localPosition(Vector3(std::cos(a), 0, std::sin(a)) * kRim);
    seg->transform()->set_localRotation(Quat::LookRotation(Vector3(-std::sin(a), 0, std::cos(a))));
    auto* cap = seg->AddComponent<CapsuleCollider>();
    cap->set_direction(2);
    cap->set_radius(0.01f);
    cap->set_height(2.0f * kRim * std::sin(Mathf::PI / 24) + 0.02f);
  }
  auto* netObj = GameObject::Create("Net");
  netObj->transform()->SetParent(rim->transform(), false);
  auto* cloth = netObj->AddComponent<Cloth>();
  // Two racks of five balls, each ball in a cradle of two bars.
  for (int r = 0; r < 2; ++r)
    for (int i = 0; i < 5; ++i) {
      Vector3 slot(-1.5f + 3.0f * r, 0.8f, -6.5f + 0.3f * i);
      Box("Cradle", slot + Vector3(-0.08f, -0.1f, 0), Vector3(0.04f, 0.04f, 0.3f));
      Box("Cradle", slot + Vector3(0.08f, -0.1f, 0), Vector3(0.04f, 0.04f, 0.3f));
      Ball(slot, std::to_string(r * 5 + i));
    }
  Court c;
  c.flying = Ball(kRelease, "10");
  cloth->SetClothColliders(c.flying->GetComponent<SphereCollider>());
  // A perfect shot: apex 3 m above the release, through the hoop's centre.
  float g = -18.0f, h = 3.0f, dy = kHoop.y - kRelease.y;
  float t = std::sqrt(-2 * h / g) + std::sqrt(2 * (dy - h) / g);
  c.launch = Vector3(0, 0, (kHoop.z - kRelease.z) / t) + Vector3(0, std::sqrt(-2 * g * h), 0);
  // Let the racked balls settle (they go to sleep, as they do in a game).
  for (int i = 0; i < static_cast<int>(3.0f / Time::fixedDeltaTime()); ++i) Physics::Simulate(Time::fixedDeltaTime());
  return c;
}

void BM_PhysicsStep(benchmark::State& state) {
  bool net = state.range(0) != 0;
  Court court = BuildCourt(net);
  float h = Time::fixedDeltaTime();
  const int flight = static_cast<int>(1.4f / h);  // the shot, the net and the drop under the hoop
  int i = 0;
  for (auto _ : state) {
    if (i++ % flight == 0) {
      state.PauseTiming();
      court.flying->transform()->set_position(kRelease);
      court.flying->transform()->set_rotation(Quat::identity);
      court.flying->set_velocity(court.launch);
      court.flying->set_angularVelocity(Vector3(-10, 0, 0));
      state.ResumeTiming();
    }
    Physics::Simulate(h);
  }
  Cloth::set_simulationEnabled(true);
  state.SetLabel(net ? "with net" : "without net");
}
BENCHMARK(BM_PhysicsStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
}  // namespace

BENCHMARK_MAIN();
