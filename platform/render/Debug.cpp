/*
 * Keeps timed lines in one engine-wide list, in the order they were added: DrawLine appends with
 * an expiry time and EndFrame removes what is due.
 */
#include "platform/render/Debug.h"

#include <algorithm>

#include "platform/core/EngineState.h"
#include "platform/core/Time.h"

namespace {
struct Lines {
  std::vector<Debug::Line> lines;
};
std::vector<Debug::Line>& L() { return EngineState::Get<Lines>().lines; }
}  // namespace

void Debug::DrawLine(const Vector3& start, const Vector3& end, const Color& color, float duration, float width) {
  auto& l = L();
  // Drops the oldest 2000 of 20000 at once, so the costly shift of the vector comes once per 2000
  // further lines.
  if (l.size() >= kMaxLines) l.erase(l.begin(), l.begin() + static_cast<std::ptrdiff_t>(kMaxLines / 10));
  l.push_back({start, end, color, Time::time() + std::max(0.0f, duration), width});
}

void Debug::DrawRay(const Vector3& start, const Vector3& dir, const Color& color, float duration) {
  DrawLine(start, start + dir, color, duration);
}

const std::vector<Debug::Line>& Debug::lines() { return L(); }

void Debug::EndFrame(float now) {
  auto& l = L();
  // A duration of 0 gives until equal to the time of the call, so EndFrame with that time removes
  // it.
  l.erase(std::remove_if(l.begin(), l.end(), [now](const Line& x) { return x.until <= now; }), l.end());
}

void Debug::Clear() { L().clear(); }
