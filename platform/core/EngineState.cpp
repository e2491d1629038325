/*
 * Creates the one state object on demand and takes it down in a fixed order. Reset unloads the
 * scene first, then clears scene parts, process parts and registered static settings, and counts
 * the new generation last.
 */
#include "platform/core/EngineState.h"

#include "platform/core/SceneManager.h"

namespace {
int gGeneration = 0;
}

std::size_t EngineState::NextId() {
  static std::size_t next = 0;
  return next++;
}

// Never destroyed: objects torn down during the process's exit may still
// reach the systems' state.
EngineState& EngineState::Make() {
  if (!current_) current_ = new EngineState;
  return *current_;
}

void EngineState::Parts::Clear() {
  // Taking the order out first lets parts made again during the teardown be recorded in an empty
  // list.
  std::vector<std::size_t> order = std::move(order_);
  order_.clear();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    // The slot is emptied before the part dies, so a destructor that asks for it gets a new one.
    std::unique_ptr<PartBase> old = std::move(parts_[*it]);
    old.reset();
  }
}

std::vector<EngineState::Restore>& EngineState::Restores() {
  static std::vector<Restore> restores;
  return restores;
}

bool EngineState::AddRestore(Restore restore) {
  Restores().push_back(restore);
  return true;
}

void EngineState::Reset() {
  SceneManager::UnloadActiveScene();
  EngineState& s = Current();
  s.scene_.Clear();
  s.process_.Clear();
  for (Restore restore : Restores()) restore();
  ++gGeneration;
}

void EngineState::ResetScene() { Current().scene_.Clear(); }

int EngineState::generation() { return gGeneration; }
