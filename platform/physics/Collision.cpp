/*
 * Answers questions about the other object through `collider`, with null, an empty name or
 * "Untagged" when there is no collider.
 */
#include "platform/physics/Collision.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

GameObject* Collision::gameObject() const { return collider ? collider->gameObject() : nullptr; }

Transform* Collision::transform() const { return collider ? collider->transform() : nullptr; }

const std::string& Collision::name() const {
  // Static, so the returned reference outlives the call.
  static const std::string empty;
  return collider ? collider->name() : empty;
}

const std::string& Collision::tag() const {
  static const std::string untagged = "Untagged";
  return collider ? collider->tag() : untagged;
}
