#pragma once
#include <cstdint>
#include <vector>

#include "platform/render/Mesh.h"

// GL objects of meshes and textures that died are queued here and deleted by
// the renderer on its thread while the context is current (never from a
// destructor, which may run without a context).
class GpuResources {
 public:
  // Names of another context than the loaded one are dropped, never deleted
  // (they may name a live object of the current context).
  static void ReleaseMesh(Mesh::Gpu& gpu);
  static void ReleaseTexture(unsigned& id, std::uint64_t context);
  // Deletes what was queued (renderer, with a current context).
  static void Flush();
  // The context went away: everything GL-side is gone already.
  static void Forget();
};
