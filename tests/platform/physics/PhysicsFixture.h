#pragma once
// Small courts for the physics tests: balls, a rim made of capsules, a thin
// trigger under it, and the launch arc the shooters use.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/app/Runtime.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineState.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace physics_test {

inline constexpr float kBallRadius = 0.12f;
inline constexpr float kRimRadius = 0.23f;
inline constexpr float kRimTube = 0.01f;
inline const Vector3 kHoop{0.0f, 3.05f, 0.0f};

// Records every contact callback its object gets.
class ContactRecorder : public ComponentT<ContactRecorder> {
 public:
  struct Hit {
    std::string kind, name, tag;
    Vector3 point{0.0f};
    Vector3 relativeVelocity{0.0f};
  };
  std::vector<Hit> hits;
  std::function<void(Collider&)> onTriggerEnter;
  std::function<void(Collision&)> onCollisionEnter;

  void OnCollisionEnter(Collision& c) override {
    hits.push_back({"collision", c.name(), c.tag(), c.point, c.relativeVelocity});
    if (onCollisionEnter) onCollisionEnter(c);
  }
  void OnTriggerEnter(Collider& other) override {
    hits.push_back({"triggerEnter", other.name(), other.tag()});
    if (onTriggerEnter) onTriggerEnter(other);
  }
  void OnTriggerExit(Collider& other) override { hits.push_back({"triggerExit", other.name(), other.tag()}); }
  int Count(const std::string& kind) const {
    int n = 0;
    for (auto& h : hits) n += h.kind == kind;
    return n;
  }
};

inline void FreshScene() {
  EngineState::Reset();
  SceneManager::CreateEmptyScene();
}

inline Rigidbody* MakeBall(const Vector3& at, const std::string& name = "0", float bounciness = 0.6f) {
  auto* go = GameObject::Create(name);
  go->transform()->set_position(at);
  auto* col = go->AddComponent<SphereCollider>();
  col->set_radius(kBallRadius);
  col->set_material({0.5f, bounciness});
  auto* rb = go->AddComponent<Rigidbody>();
  rb->set_mass(0.6f);
  return rb;
}

inline GameObject* MakeBox(const std::string& name, const Vector3& at, const Vector3& size, bool trigger = false,
                           float bounciness = 0.6f) {
  auto* go = GameObject::Create(name);
  go->transform()->set_position(at);
  auto* box = go->AddComponent<BoxCollider>();
  box->set_size(size);
  box->set_isTrigger(trigger);
  box->set_material({0.5f, bounciness});
  return go;
}

// A rim of 24 capsules lying in a horizontal ring.
inline GameObject* MakeRim(const Vector3& center, int segments = 24) {
  auto* rim = GameObject::Create("Rim");
  rim->transform()->set_position(center);
  float chord = 2.0f * kRimRadius * std::sin(Mathf::PI / segments);
  for (int i = 0; i < segments; ++i) {
    float a = 2.0f * Mathf::PI * (i + 0.5f) / segments;
    auto* seg = GameObject::Create("RimSegment");
    seg->transform()->SetParent(rim->transform(), false);
    seg->transform()->set_localPosition(Vector3(std::cos(a), 0.0f, std::sin(a)) * kRimRadius);
    // Each capsule runs along its local z, tangent to the ring.
    seg->transform()->set_localRotation(Quat::LookRotation(Vector3(-std::sin(a), 0.0f, std::cos(a))));
    auto* cap = seg->AddComponent<CapsuleCollider>();
    cap->set_direction(2);
    cap->set_radius(kRimTube);
    cap->set_height(chord + 2.0f * kRimTube);
    cap->set_material({0.5f, 0.5f});
  }
  return rim;
}

// The shooters' launch: apex `apex` above the release, through `aim` under gravity g (< 0).
inline Vector3 LaunchVelocity(const Vector3& from, const Vector3& aim, float g, float apex) {
  Vector3 d(aim.x - from.x, 0.0f, aim.z - from.z);
  float dy = aim.y - from.y;
  float t = std::sqrt(-2.0f * apex / g) + std::sqrt(2.0f * (dy - apex) / g);
  return d / t + Vector3(0.0f, std::sqrt(-2.0f * g * apex), 0.0f);
}

// Distance from `p` to the segment a–b.
inline float SegmentDistance(const Vector3& p, const Vector3& a, const Vector3& b) {
  Vector3 ab = b - a;
  float len2 = Vec3::Dot(ab, ab);
  float t = len2 > 0 ? Mathf::Clamp01(Vec3::Dot(p - a, ab) / len2) : 0.0f;
  return Vec3::Distance(p, a + ab * t);
}

// Runs one fixed step per frame for `seconds`, calling `each` after every step.
inline void RunSteps(float seconds, const std::function<void()>& each = {}) {
  float h = Time::fixedDeltaTime();
  int n = static_cast<int>(std::ceil(seconds / h));
  for (int i = 0; i < n; ++i) {
    Engine::Tick(h);
    if (each) each();
  }
}

}  // namespace physics_test
