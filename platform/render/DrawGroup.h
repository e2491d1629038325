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

// The vertex shader `vertex` of the lit (normals and colours too) or the shadow
// program made to read its model matrix, normal matrix and colour from arrays
// of DrawGroup::kSlots by the vertex's slot (attribute 4); the colour's alpha
// is then the gloss. Empty if `vertex` lacks the declarations it replaces.
std::string GroupedVertexShader(const char* vertex, bool lit);
