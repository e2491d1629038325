/*
 * Implements what components share: access to their object's name, tag and transform, the enable
 * and disable callbacks, and the numbers behind type searches. A component without an object
 * answers with defaults instead of failing. Sequences are handed to SequenceRunner with the
 * behaviour as their owner, which is how they can be stopped together.
 */
#include "platform/core/Component.h"

#include <atomic>
#include <typeinfo>
#include <unordered_map>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Sequence.h"

namespace {
// Relaxed order is enough: callers only compare the value for change, and it guards no other data.
std::atomic<std::uint64_t> gComponentLifetimes{0};
}  // namespace

std::uint64_t Component::LifetimeVersion() { return gComponentLifetimes.load(std::memory_order_relaxed); }

void Component::NoteLifetimeChange() { gComponentLifetimes.fetch_add(1, std::memory_order_relaxed); }

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::name() const {
  static const std::string empty;
  return gameObject_ ? gameObject_->name() : empty;
}

void Component::set_name(const std::string& n) {
  if (gameObject_) gameObject_->set_name(n);
}

const std::string& Component::tag() const {
  static const std::string untagged = "Untagged";
  return gameObject_ ? gameObject_->tag() : untagged;
}

bool Component::CompareTag(const std::string& t) const { return tag() == t; }

// Only the enabled flag is carried over. The lifecycle flags start afresh, so a copy of an awoken
// behaviour is not itself awoken.
Behaviour::Behaviour(const Behaviour& other) : Component(other), enabled_(other.enabled_) {}

// Stops what this behaviour owns, so that no sequence outlives its owner.
Behaviour::~Behaviour() { SequenceRunner::StopAll(this); }

bool Behaviour::isActiveAndEnabled() const {
  return enabled_ && gameObject() && gameObject()->activeInHierarchy() && !isDestroying();
}

void Behaviour::set_enabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  GameObject* go = gameObject();
  if (value && go && go->scene()) go->scene()->BehaviourEnabled();
  // From here on only the flag has changed: no callback runs while the scene is building, the
  // object is inactive or Awake is still to come.
  if (!go || !go->scene() || go->scene()->building() || !go->activeInHierarchy() || !awoken_) return;
  if (value) {
    onEnableCalled_ = true;
    OnEnable();
  } else if (onEnableCalled_) {
    // Cleared before the callback, as it is set before OnEnable(), so a nested set_enabled() sees
    // the current state and OnDisable() is not repeated.
    onEnableCalled_ = false;
    OnDisable();
  }
}

SequenceHandle Behaviour::StartSequence(Sequence sequence) { return SequenceRunner::Start(this, std::move(sequence)); }
void Behaviour::StopSequence(const SequenceHandle& handle) { SequenceRunner::Stop(handle); }
void Behaviour::StopAllSequences() { SequenceRunner::StopAll(this); }

int detail::ClassIndexOf(const Component& c) {
  // Keyed by the class's type record; a class seen twice under two records
  // would only get two numbers, which stays correct.
  static std::unordered_map<const std::type_info*, int> indices;
  // The size is read before the insertion, and emplace leaves an existing entry alone: the first
  // class gets 0, the second 1, and the first seen again still gives 0.
  auto [it, added] = indices.emplace(&typeid(c), static_cast<int>(indices.size()));
  return it->second;
}
