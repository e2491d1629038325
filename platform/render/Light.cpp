/*
 * Finds the scene's light by taking the first enabled one, or null when none is enabled.
 */
#include "platform/render/Light.h"

#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"

Light* Light::Sun() {
  for (Light* l : FindObjectsOfType<Light>())
    if (l->enabled()) return l;
  return nullptr;
}

Vector3 Light::direction() const { return transform()->forward(); }
