/*
 * Replaces one existing point; an index outside 0 to positionCount() - 1 logs a warning and
 * changes nothing.
 */
#include "platform/render/LineRenderer.h"

#include "platform/core/Log.h"

void LineRenderer::SetPosition(int index, const Vector3& p) {
  if (index < 0 || index >= positionCount()) {
    Log::Warning("LineRenderer.SetPosition: index " + std::to_string(index) + " out of range");
    return;
  }
  positions[static_cast<std::size_t>(index)] = p;
}
