#include "platform/render/MeshRenderer.h"

Material* MeshRenderer::material() {
  if (!sharedMaterial) {
    sharedMaterial = std::make_shared<Material>();
    ownsMaterial_ = true;
  } else if (!ownsMaterial_) {
    sharedMaterial = std::make_shared<Material>(*sharedMaterial);
    ownsMaterial_ = true;
  }
  return sharedMaterial.get();
}
