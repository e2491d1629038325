#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/render/FrameData.h"

// Draws a net of strands between moving nodes. The nodes come from a provider
// (the soft body of the physics layer), asked once a frame before drawing, so
// the renderer needs nothing of the simulation:
//
//   net->nodeProvider = [cloth = Ref<Cloth>(c)](std::vector<Vector3>& out) {
//     if (cloth) out = cloth->nodePositions();
//   };
//   net->links = ClothRenderer::GridLinks(12, 6, true);
//   net->nodesVersion = [cloth = Ref<Cloth>(c)] { return cloth ? cloth->nodesVersion() : 0; };
class ClothRenderer : public ComponentT<ClothRenderer> {
 public:
  using NodeProvider = std::function<void(std::vector<Vector3>& worldPositions)>;
  NodeProvider nodeProvider;
  // Optional: a value that changes whenever the provider's nodes may have
  // changed; while it stays the same the nodes of the last frame are kept and
  // the provider is not asked.
  std::function<std::uint64_t()> nodesVersion;
  // Pairs of node indices joined by a strand; pairs out of range are skipped.
  std::vector<std::pair<int, int>> links;
  Color color = Color::White();
  float strandWidth = 0.015f;

  // Links of a grid of `columns` × `rows` nodes stored row by row; with `wrap`
  // the last column joins the first (a tube, like a hoop's net).
  static std::vector<std::pair<int, int>> GridLinks(int columns, int rows, bool wrap);
  // Nodes of the last frame (world space).
  const std::vector<Vector3>& nodes() const { return nodes_; }
  void RefreshNodes();

  // Engine use: the strands last made for drawing and what they were made
  // from; the same nodes, links, eye, colour and width make the same strands.
  struct Strands {
    std::vector<ImmediateVertex> vertices;
    std::vector<Vector3> nodes;
    std::vector<std::pair<int, int>> links;
    Vector3 eye{0.0f};
    std::uint32_t color = 0;
    float width = 0.0f;
    bool made = false;
    bool MadeFrom(const std::vector<Vector3>& n, const std::vector<std::pair<int, int>>& l, const Vector3& e,
                  std::uint32_t c, float w) const {
      return made && eye == e && color == c && width == w && nodes == n && links == l;
    }
  };
  Strands& keptStrands() { return strands_; }

 private:
  std::vector<Vector3> nodes_;
  std::uint64_t nodesVersionSeen_ = 0;
  bool nodesSeen_ = false;
  Strands strands_;
};
