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

  // Frames in a row this renderer was drawn at the same matrix and mesh
  // data (kept by the renderer).
  static constexpr int kSettleFrames = 30;
  bool settled() const { return stillFrames_ >= kSettleFrames; }
  void NoteDrawn(const Matrix4x4& model) const;

 private:
  bool ownsMaterial_ = false;
  mutable Matrix4x4 lastModel_{0.0f};
  mutable std::uint64_t lastMeshVersion_ = ~0ull;
  mutable const Mesh* lastMesh_ = nullptr;
  mutable int stillFrames_ = 0;
};
