#pragma once
#include <cstdint>
#include <vector>

#include "platform/math/Math.h"

class Texture;

// The widgets of every canvas as quads in window pixels (origin bottom-left),
// in drawing order. Built without GL; the renderer only uploads and draws it.
// Quad q is the two triangles of vertices 4q+{0,1,2} and 4q+{0,2,3}: the
// index pattern is the same every frame, so only the vertices are listed.
struct UIVertex {
  Vector2 position;
  Vector2 uv;
  std::uint32_t color;  // RGBA8, premultiplied by nothing
  Vector2 local;        // position relative to the quad's centre, pixels
  Vector2 halfSize;     // half the quad's size, pixels
  float radius;         // corner radius, pixels
  float mode;           // one of UIDrawList::Mode, plus 4 × the batch's texture slot
};

// Quads drawn in one call. A batch samples up to kSlots textures (glyph
// atlases, sprites); each quad names its slot in its mode.
struct UIBatch {
  static constexpr int kSlots = 4;
  const Texture* textures[kSlots] = {nullptr, nullptr, nullptr, nullptr};  // null: white
  int used = 0;
  std::uint32_t firstIndex = 0;  // into the quad index pattern (6 a quad)
  std::uint32_t indexCount = 0;
  // The slot holding `t`, taking a free one if needed; -1 when full.
  int Slot(const Texture* t) {
    for (int i = 0; i < used; ++i)
      if (textures[i] == t) return i;
    if (used == kSlots) return -1;
    textures[used] = t;
    return used++;
  }
};

struct UIDrawList {
  enum Mode { Solid = 0, Glyph = 1, Sprite = 2 };

  std::vector<UIVertex> vertices;
  std::vector<UIBatch> batches;

  void Clear() {
    vertices.clear();
    batches.clear();
  }
  static std::uint32_t Pack(const Color& c) {
    auto b = [](float v) { return static_cast<std::uint32_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); };
    return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
  }
  // A quad's corners made ahead of drawing; AddQuad then only finds its batch
  // and texture slot (a label keeps its glyphs' quads from frame to frame).
  struct Quad {
    UIVertex corners[4];
    Mode mode;
    const Texture* texture;
  };
  // The quad of a rectangle (pixels) with uv rectangle `uv`; false when it
  // would draw nothing.
  static bool MakeQuad(Quad& q, const Rect& r, const Rect& uv, const Color& color, Mode mode, const Texture* texture,
                       float radius = 0.0f) {
    if (color.a <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return false;
    Vector2 half{r.width * 0.5f, r.height * 0.5f};
    std::uint32_t c = Pack(color);
    float rad = std::min(radius, std::min(half.x, half.y));
    q.corners[0] = {{r.x, r.y}, {uv.x, uv.y}, c, {-half.x, -half.y}, half, rad, 0.0f};
    q.corners[1] = {{r.x + r.width, r.y}, {uv.x + uv.width, uv.y}, c, {half.x, -half.y}, half, rad, 0.0f};
    q.corners[2] = {
        {r.x + r.width, r.y + r.height}, {uv.x + uv.width, uv.y + uv.height}, c, {half.x, half.y}, half, rad, 0.0f};
    q.corners[3] = {{r.x, r.y + r.height}, {uv.x, uv.y + uv.height}, c, {-half.x, half.y}, half, rad, 0.0f};
    q.mode = mode;
    q.texture = texture;
    return true;
  }
  // Solid quads join any batch.
  void AddQuad(const Quad& q) {
    const auto firstIndex = static_cast<std::uint32_t>(vertices.size() / 4 * 6);
    if (batches.empty()) batches.emplace_back().firstIndex = firstIndex;
    int slot = 0;
    if (q.mode != Solid && q.texture) {
      slot = batches.back().Slot(q.texture);
      if (slot < 0) {
        UIBatch& next = batches.emplace_back();
        next.firstIndex = firstIndex;
        slot = next.Slot(q.texture);
      }
    }
    const float m = static_cast<float>(q.mode + 4 * slot);
    const std::size_t base = vertices.size();
    vertices.insert(vertices.end(), q.corners, q.corners + 4);
    for (std::size_t i = base; i < base + 4; ++i) vertices[i].mode = m;
    batches.back().indexCount += 6;
  }
  // Quads [quads, quads + count) in order, as AddQuad adds them one by one.
  void AddQuads(const Quad* quads, std::size_t count) {
    if (!count) return;
    if (batches.empty()) batches.emplace_back().firstIndex = static_cast<std::uint32_t>(vertices.size() / 4 * 6);
    vertices.reserve(vertices.size() + 4 * count);
    // A batch keeps a texture's slot: a run of one texture looks it up once.
    const Texture* lastTexture = nullptr;
    int lastSlot = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const Quad& q = quads[i];
      int slot = 0;
      if (q.mode != Solid && q.texture) {
        if (q.texture == lastTexture) {
          slot = lastSlot;
        } else {
          slot = batches.back().Slot(q.texture);
          if (slot < 0) {
            UIBatch& next = batches.emplace_back();
            next.firstIndex = static_cast<std::uint32_t>(vertices.size() / 4 * 6);
            slot = next.Slot(q.texture);
          }
          lastTexture = q.texture;
          lastSlot = slot;
        }
      }
      const float m = static_cast<float>(q.mode + 4 * slot);
      vertices.insert(vertices.end(), q.corners, q.corners + 4);
      UIVertex* v = vertices.data() + vertices.size() - 4;
      v[0].mode = v[1].mode = v[2].mode = v[3].mode = m;
      batches.back().indexCount += 6;
    }
  }
  // A rectangle (pixels) with uv rectangle `uv`.
  void AddQuad(const Rect& r, const Rect& uv, const Color& color, Mode mode, const Texture* texture,
               float radius = 0.0f) {
    Quad q;
    if (MakeQuad(q, r, uv, color, mode, texture, radius)) AddQuad(q);
  }
  int quadCount() const { return static_cast<int>(vertices.size() / 4); }
};
