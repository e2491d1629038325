/*
 * Packs small meshes into one vertex and index buffer, split into calls of up to 24 slots, and
 * streams the matching per-slot matrices and colours as uniform blocks. Update builds the buffers
 * and the call list; the caller then fills a block for a call, hands it to SlotBlocks::Send and
 * draws the call's index range. GroupedVertexShader rewrites a plain vertex shader so that it
 * picks its values by the slot stored in the vertex. Slot numbers, block layout and shader text
 * must therefore change together.
 */
#include "platform/render/DrawGroup.h"

#include <algorithm>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/render/GL.h"
#include "platform/render/Mesh.h"
#include "platform/render/UIDrawList.h"

// 12 + 12 + 8 + 4 + 4 bytes; the attribute offsets 0, 12, 24, 32 and 36 in Update rely on there
// being no padding.
static_assert(sizeof(DrawGroup::Vertex) == 40);

bool DrawGroup::Holds(const Mesh& mesh) {
  return mesh.topology == Mesh::Topology::Triangles && !mesh.dynamic && !mesh.indices.empty() &&
         mesh.vertices.size() <= kMaxVertices;
}

void DrawGroup::Update(const std::vector<const DrawItem*>& items) {
  // The signature is two numbers a mesh, id and version, in list order. Matrices and materials are
  // left out on purpose: they travel in the slot blocks, so a moving mesh does not cause a new
  // upload.
  auto& sig = scratch_;
  sig.clear();
  for (const DrawItem* d : items) {
    sig.push_back(d->mesh->id());
    sig.push_back(d->mesh->version());
  }
  if (vao_ && sig == signature_) return;
  // The swap leaves the old signature in scratch_, so both vectors keep their storage for the next
  // comparison.
  signature_.swap(sig);
  vertices_.clear();
  indices_.clear();
  calls_.clear();
  for (std::size_t i = 0; i < items.size(); ++i) {
    const auto slot = static_cast<int>(i % kSlots);
    // With 30 items the calls cover items 0 to 23 and 24 to 29, and item 24 gets slot 0 again.
    if (slot == 0) calls_.push_back({i, 0, indices_.size(), 0});
    Call& call = calls_.back();
    // Counted before the validity check, so that a broken mesh still takes its slot and the later
    // items keep matching slot numbers.
    ++call.count;
    const Mesh& mesh = *items[i]->mesh;
    if (!mesh.Valid()) {
      Log::Warning("Mesh " + mesh.name + " has indices out of range; not drawn");
      continue;
    }
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    for (std::size_t v = 0; v < mesh.vertices.size(); ++v) {
      const Vector3& p = mesh.vertices[v];
      const Vector3 n = v < mesh.normals.size() ? mesh.normals[v] : Vec3::up;
      const Vector2 uv = v < mesh.uv.size() ? mesh.uv[v] : Vector2(0.0f);
      const std::uint32_t c = v < mesh.colors.size() ? UIDrawList::Pack(mesh.colors[v]) : 0xFFFFFFFFu;
      vertices_.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}, c, static_cast<float>(slot)});
    }
    // Indices become positions in the shared buffer: index 3 of a mesh that starts at vertex 100
    // is stored as 103.
    for (std::uint32_t index : mesh.indices) indices_.push_back(base + index);
    call.indexCount = indices_.size() - call.firstIndex;
  }
  if (!vao_) {
    gl::MakeVertexArray(vao_, vbo_, ibo_);
    gl::SetAttributes(sizeof(Vertex), {{0, 3, GL_FLOAT, false, 0},
                                       {1, 3, GL_FLOAT, false, 12},
                                       {2, 2, GL_FLOAT, false, 24},
                                       {3, 4, GL_UNSIGNED_BYTE, true, 32},
                                       {4, 1, GL_FLOAT, false, 36}});
  } else {
    // The vertex array remembers its index buffer, but not the array buffer binding, which has to
    // be made again before BufferData.
    gl::BindVertexArray(vao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
  }
  // A buffer may not be given a size of 0 by every implementation.
  const std::size_t vertexBytes = std::max<std::size_t>(1, vertices_.size() * sizeof(Vertex));
  const std::size_t indexBytes = std::max<std::size_t>(1, indices_.size() * sizeof(std::uint32_t));
  gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes), vertices_.empty() ? nullptr : vertices_.data(),
                 GL_DYNAMIC_DRAW);
  gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes),
                 indices_.empty() ? nullptr : indices_.data(), GL_DYNAMIC_DRAW);
  gl::BindVertexArray(0);
}

void DrawGroup::Release() {
  if (vao_) {
    unsigned buffers[] = {vbo_, ibo_};
    gl::DeleteBuffers(2, buffers);
    gl::DeleteVertexArrays(1, &vao_);
  }
  *this = DrawGroup{};
}

namespace {
// Replaces the first `from` in `text` by `to`; false if there is none.
bool ReplaceOnce(std::string& text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  if (at == std::string::npos) return false;
  text.replace(at, from.size(), to);
  return true;
}
}  // namespace

std::string GroupedVertexShader(const char* vertex, bool lit) {
  if (!vertex) return {};
  std::string text = vertex;
  // The replacements below match whole declarations letter for letter, so a shader that spaces or
  // names them differently yields an empty string.
  const std::string n = std::to_string(DrawGroup::kSlots);
  // Members in the order and layout SlotBlocks writes.
  const std::string block = "layout(location = 4) in float aSlot;\nlayout(std140) uniform Slots {\n  mat4 uModels[" +
                            n + "];\n" +
                            (lit ? "  mat3 uNormalMats[" + n + "];\n  vec4 uLooks[" + n + "];\n" : std::string()) +
                            "};\n#define uModel uModels[int(aSlot)]";
  bool ok = ReplaceOnce(text, "uniform mat4 uModel;", block);
  if (lit) {
    ok = ok && ReplaceOnce(text, "uniform mat3 uNormalMat;", "#define uNormalMat uNormalMats[int(aSlot)]");
    // The slot's colour times the vertex's; its alpha is the gloss.
    ok = ok && ReplaceOnce(text, "layout(location = 3) in vec4 aColor;",
                           "layout(location = 3) in vec4 aMeshColor;\n#define aColor vec4(aMeshColor.rgb * "
                           "uLooks[int(aSlot)].rgb, uLooks[int(aSlot)].a)");
  }
  return ok ? text : std::string();
}

void SlotBlocks::Init(bool mapping) {
  mapping_ = mapping;
  GLint align = 0;
  gl::GetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &align);
  // Offsets given to BindBufferRange must be multiples of this alignment; 256 stands in if the
  // query leaves nothing usable.
  align_ = align > 0 ? static_cast<std::size_t>(align) : 256;
  for (Buffer& b : ring_) gl::GenBuffers(1, &b.id);
}

void SlotBlocks::Send(const float* data, std::size_t floats) {
  const std::size_t bytes = floats * sizeof(float);
  if (!ring_[0].id || !bytes) return;
  if (!started_) {
    // A new frame: the draws issued so far read the buffer being left.
    started_ = true;
    Buffer& left = ring_[at_];
    // The fence goes in after the draws that read this buffer, when the ring leaves it. A buffer
    // with nothing written in its turn needs none.
    if (mapping_ && used_ && !left.fence) left.fence = gl::FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    at_ = (at_ + 1) % kRing;
    used_ = 0;
    Buffer& b = ring_[at_];
    const bool idle = gl::TakeFence(b.fence);  // no draw may still read the buffer
    gl::BindBuffer(GL_UNIFORM_BUFFER, b.id);
    // New storage when it may still be read; the driver keeps the old until
    // its draws are done.
    if (!idle || !mapping_ || !b.capacity) {
      b.capacity = std::max<std::size_t>(b.capacity, 16 * 1024);
      gl::BufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(b.capacity), nullptr, GL_DYNAMIC_DRAW);
    }
  } else {
    gl::BindBuffer(GL_UNIFORM_BUFFER, ring_[at_].id);
  }
  Buffer& b = ring_[at_];
  // Rounds up to the alignment: with 300 bytes used and an alignment of 256 the block starts at
  // 512.
  std::size_t offset = (used_ + align_ - 1) / align_ * align_;
  if (offset + bytes > b.capacity) {
    // Full: new, larger storage; the frame's earlier draws keep reading the old.
    b.capacity = std::max(b.capacity * 2, bytes * 4);
    gl::BufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(b.capacity), nullptr, GL_DYNAMIC_DRAW);
    offset = 0;
  }
  bool sent = false;
  if (mapping_) {
    // Unsynchronized mapping is allowed because this range has not been written in the current
    // turn, and storage that might still be read was replaced above.
    void* mapped = gl::MapBufferRange(GL_UNIFORM_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes),
                                      GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
    if (mapped) {
      std::memcpy(mapped, data, bytes);
      sent = gl::UnmapBuffer(GL_UNIFORM_BUFFER) == GL_TRUE;
    }
    if (!sent) {
      // Not mapped, or its contents lost while mapped: new storage, sent the plain way.
      gl::BufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(b.capacity), nullptr, GL_DYNAMIC_DRAW);
      offset = 0;
    }
  }
  if (!sent) gl::BufferSubData(GL_UNIFORM_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes), data);
  used_ = offset + bytes;
  // Done last, as the offset may have been reset to 0 on the way here.
  gl::BindBufferRange(GL_UNIFORM_BUFFER, kBinding, b.id, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes));
}

void SlotBlocks::Release() {
  for (Buffer& b : ring_) {
    if (b.fence) gl::DeleteSync(static_cast<GLsync>(b.fence));
    if (b.id) gl::DeleteBuffers(1, &b.id);
  }
  *this = SlotBlocks{};
}
