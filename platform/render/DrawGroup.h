#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/FrameData.h"

// Small moving meshes (the parts of an animated character, a ball) drawn in one
// call. Their vertices stay in one buffer, each tagged with the slot of its
// draw, and are sent again only when the meshes change; each frame sends only
// the slots' matrices and colours, as uniform arrays of a program whose
// vertex shader picks them by the slot. Needs a current context.
class DrawGroup {
 public:
  // Slots of one call: the arrays of the lit program then take 8 of the 256
  // vertex uniform vectors GLES 3 and WebGL 2 promise, for each slot.
  static constexpr int kSlots = 24;
  // Larger meshes are drawn one by one.
  static constexpr std::size_t kMaxVertices = 2048;

  struct Vertex {
    float pos[3];
    float normal[3];
    float uv[2];
    std::uint32_t color;
    float slot;
  };
  // Items [first, first + count) of the list given to Update, drawn by one call.
  struct Call {
    std::size_t first = 0, count = 0;
    std::size_t firstIndex = 0, indexCount = 0;
  };

  // A mesh the group can hold: triangles, not rewritten every frame, small.
  static bool Holds(const Mesh& mesh);
  // Makes the buffer hold `items`' meshes, in this order (sent again only when
  // a mesh, its data or the order changed), and the calls that draw them.
  // Meshes with indices out of range keep their slot and draw nothing.
  void Update(const std::vector<const DrawItem*>& items);
  const std::vector<Call>& calls() const { return calls_; }
  unsigned vertexArray() const { return vao_; }
  // Frees the GL names (the context is still current).
  void Release();

 private:
  unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
  std::vector<std::uint64_t> signature_, scratch_;
  std::vector<Vertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<Call> calls_;
};

// The slots' matrices and colours of the frame's grouped draws, one uniform
// block a draw, written one after another into a ring of buffers: mapped
// without waiting where the context maps buffers (a buffer is written again
// once the fence set when the ring left it has signalled, else it gets new
// storage), sent with BufferSubData into storage made new each frame where it
// does not (WebGL 2). Needs a current context.
class SlotBlocks {
 public:
  // The binding point the grouped programs' block reads.
  static constexpr unsigned kBinding = 0;
  // The block's layout (std140), in floats: the model matrices, then the
  // normal matrices (three columns of four), then colour and gloss.
  static constexpr std::size_t kModels = 0;
  static constexpr std::size_t kNormals = kModels + 16 * DrawGroup::kSlots;
  static constexpr std::size_t kLooks = kNormals + 12 * DrawGroup::kSlots;
  static constexpr std::size_t kLitFloats = kLooks + 4 * DrawGroup::kSlots;
  static constexpr std::size_t kShadowFloats = kNormals;  // the models only

  void Init(bool mapping);
  // The next block written moves the ring on to its next buffer.
  void BeginFrame() { started_ = false; }
  // Writes `floats` floats of a block and binds them to kBinding.
  void Send(const float* data, std::size_t floats);
  void Release();

 private:
  struct Buffer {
    unsigned id = 0;
    std::size_t capacity = 0;  // bytes
    void* fence = nullptr;     // GLsync: set when left, after the draws that read it
  };
  static constexpr int kRing = 3;
  Buffer ring_[kRing];
  int at_ = 0;
  std::size_t used_ = 0;  // bytes of ring_[at_] written this frame
  std::size_t align_ = 256;
  bool mapping_ = false, started_ = false;
};

// The vertex shader `vertex` of the lit (normals and colours too) or the shadow
// program made to read its model matrix, normal matrix and colour from arrays
// of DrawGroup::kSlots by the vertex's slot (attribute 4), in the uniform
// block `Slots` laid out as SlotBlocks writes it; the colour's alpha is then
// the gloss. Empty if `vertex` lacks the declarations it replaces.
std::string GroupedVertexShader(const char* vertex, bool lit);
