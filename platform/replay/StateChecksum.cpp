/*
 * Folds the game state into one 64-bit number by feeding values byte by byte into a running hash.
 * Compute() takes the clock and random state first, then the scene's objects in list order, each
 * with its transform and some of its components. The order of the calls is part of the result:
 * adding, dropping or moving one changes the checksums, and those in existing recordings no longer
 * match.
 */
#include "platform/replay/StateChecksum.h"

#include <cstring>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace {
// FNV-1a, 64 bits.
struct Hasher {
  std::uint64_t h = 0xcbf29ce484222325ull;
  void Bytes(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) {
      h ^= b[i];
      h *= 0x100000001b3ull;
    }
  }
  void Str(const std::string& s) {
    // The length goes in first, so "ab" then "c" hashes differently from "a" then "bc".
    Int(static_cast<std::int64_t>(s.size()));
    Bytes(s.data(), s.size());
  }
  void Int(std::int64_t v) { Bytes(&v, sizeof v); }
  // Raw bits without rounding, so even 0.0 and -0.0 give different results.
  void Float(float f) { Bytes(&f, sizeof f); }
  void Vec(const Vector3& v) {
    Float(v.x);
    Float(v.y);
    Float(v.z);
  }
  void Vec(const Vector2& v) {
    Float(v.x);
    Float(v.y);
  }
};
}  // namespace

std::uint64_t StateChecksum::Compute() {
  Hasher h;
  h.Float(Time::time());
  h.Float(Time::timeScale());
  h.Int(Time::frameCount());
  h.Int(static_cast<std::int64_t>(Random::Fingerprint()));
  Scene* scene = SceneManager::GetActiveScene();
  // Without an active scene the value covers just the clock and random state.
  if (!scene) return h.h;
  h.Str(scene->name());
  for (const auto& go : scene->objects()) {
    // Objects marked for destruction do not count, even while still listed.
    if (go->isDestroying()) continue;
    h.Str(go->name());
    h.Str(go->tag());
    h.Int(go->activeSelf() ? 1 : 0);
    const Transform* t = go->transform();
    h.Vec(t->localPosition());
    const Quaternion& q = t->localRotation();
    h.Float(q.w);
    h.Float(q.x);
    h.Float(q.y);
    h.Float(q.z);
    h.Vec(t->localScale());
    for (const auto& c : go->components()) {
      if (c->isDestroying()) continue;
      // The first matching type decides what is hashed; a component of none of these four types
      // adds nothing.
      if (const auto* rt = dynamic_cast<const RectTransform*>(c.get())) {
        h.Vec(rt->anchoredPosition);
        h.Vec(rt->sizeDelta);
      } else if (const auto* text = dynamic_cast<const Text*>(c.get())) {
        h.Str(text->text);
      } else if (const auto* slider = dynamic_cast<const Slider*>(c.get())) {
        h.Float(slider->value());
      } else if (const auto* body = dynamic_cast<const Rigidbody*>(c.get())) {
        h.Vec(body->velocity());
        h.Vec(body->angularVelocity());
      }
    }
  }
  return h.h;
}
