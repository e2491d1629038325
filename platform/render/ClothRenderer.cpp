/*
 * Fetches the net's node positions from the provider, skipping the call while the version number
 * stands still, and builds the index pairs of a grid's strands.
 */
#include "platform/render/ClothRenderer.h"

void ClothRenderer::RefreshNodes() {
  if (!nodeProvider) return;
  if (nodesVersion) {
    const std::uint64_t v = nodesVersion();
    // nodesSeen_ is needed because a first version of 0 equals the initial nodesVersionSeen_.
    if (nodesSeen_ && v == nodesVersionSeen_) return;
    nodesVersionSeen_ = v;
    nodesSeen_ = true;
  }
  nodeProvider(nodes_);
}

std::vector<std::pair<int, int>> ClothRenderer::GridLinks(int columns, int rows, bool wrap) {
  std::vector<std::pair<int, int>> out;
  if (columns <= 0 || rows <= 0) return out;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      int i = r * columns + c;
      if (c + 1 < columns)
        out.push_back({i, i + 1});
      else if (wrap && columns > 2)
        out.push_back({i, r * columns});
      // With 3 columns and wrap, node 5 (row 1, last) also links back to 3. Two columns get no
      // wrap link, as it would repeat the pair 0, 1.
      if (r + 1 < rows) out.push_back({i, i + columns});
    }
  return out;
}
