#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

// Draws a net of strands between moving nodes. The nodes come from a provider
// (the soft body of the physics layer), asked once a frame before drawing, so
// the renderer needs nothing of the simulation:
//
//   net->nodeProvider = [cloth = Ref<Cloth>(c)](std::vector<Vector3>& out) {
//     if (cloth) out = cloth->nodePositions();
//   };
//   net->links = ClothRenderer::GridLinks(12, 6, true);
class ClothRenderer : public ComponentT<ClothRenderer> {
 public:
  using NodeProvider = std::function<void(std::vector<Vector3>& worldPositions)>;
  NodeProvider nodeProvider;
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

 private:
  std::vector<Vector3> nodes_;
};
