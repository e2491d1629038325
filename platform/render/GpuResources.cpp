/*
 * Collects the names of dead GL objects in one queue shared by the process, which Flush later
 * deletes in batches by kind. The release calls make no GL deletion themselves and zero the
 * caller's names, so releasing twice queues nothing more.
 */
#include "platform/render/GpuResources.h"

#include "platform/render/GL.h"

namespace {
struct Queue {
  std::vector<GLuint> buffers, arrays, textures;
};
Queue& Q() {
  static Queue q;
  return q;
}
}  // namespace

void GpuResources::ReleaseMesh(Mesh::Gpu& gpu) {
  if (!gl::Loaded() || gpu.context != gl::ContextSerial()) {
    gpu = {};
    return;
  }
  if (gpu.vbo) Q().buffers.push_back(gpu.vbo);
  if (gpu.ibo) Q().buffers.push_back(gpu.ibo);
  if (gpu.vao) Q().arrays.push_back(gpu.vao);
  gpu = {};
}

void GpuResources::ReleaseTexture(unsigned& id, std::uint64_t context) {
  if (id && gl::Loaded() && context == gl::ContextSerial()) Q().textures.push_back(id);
  id = 0;
}

void GpuResources::Flush() {
  auto& q = Q();
  if (!gl::Loaded()) {
    // Without loaded GL functions nothing can be deleted, so the names are dropped.
    q = {};
    return;
  }
  if (!q.buffers.empty()) gl::DeleteBuffers(static_cast<GLsizei>(q.buffers.size()), q.buffers.data());
  if (!q.arrays.empty()) gl::DeleteVertexArrays(static_cast<GLsizei>(q.arrays.size()), q.arrays.data());
  if (!q.textures.empty()) gl::DeleteTextures(static_cast<GLsizei>(q.textures.size()), q.textures.data());
  // Emptied so that the next Flush does not delete names GL may have handed out again.
  q = {};
}

void GpuResources::Forget() { Q() = {}; }
