/*
 * Copies the shared material when a renderer first asks for its own, and counts consecutive frames
 * drawn unchanged, which settled() reads.
 */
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

void MeshRenderer::NoteDrawn(const Matrix4x4& model) const {
  const Mesh* m = mesh.get();
  const std::uint64_t version = m ? m->version() : 0;
  if (model == lastModel_ && m == lastMesh_ && version == lastMeshVersion_) {
    // Stopping at kSettleFrames keeps the counter from overflowing on an object that never moves.
    if (stillFrames_ < kSettleFrames) ++stillFrames_;
    return;
  }
  lastModel_ = model;
  lastMesh_ = m;
  lastMeshVersion_ = version;
  stillFrames_ = 0;
}
