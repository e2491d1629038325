#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

// Draws `mesh` with `material` at its object's transform. Meshes and materials
// are shared between renderers (copies made by Instantiate share them too);
// `material()` gives this renderer a material of its own first.
class MeshRenderer : public ComponentT<MeshRenderer> {
 public:
  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Material> sharedMaterial;
  bool castShadows = true;

  // This renderer's own material (copied from the shared one on first use).
  Material* material();
  void set_material(std::shared_ptr<Material> m) {
    sharedMaterial = std::move(m);
    ownsMaterial_ = true;
  }

 private:
  bool ownsMaterial_ = false;
};
