/*
 * Drives coroutines across frames. Start gives a sequence an id and runs it at once to its first
 * wait; Tick then goes on with those whose wait is over. A sequence awaiting another forms a chain
 * of parent and child promises, of which only the deepest is resumed. The awaiters write the wait
 * into the promise, Ready reads it and Advance resumes. Frames released into an entry belong to
 * this code, which has to destroy them itself.
 */
#include "platform/core/Sequence.h"

#include <map>

#include "platform/core/Component.h"
#include "platform/core/EngineState.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

void Sequence::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("A timed sequence stopped on an exception: ") + e.what());
  } catch (...) {
    Log::Error("A timed sequence stopped on an exception");
  }
}

// Takes the child's frame out of the awaited Sequence, so that object's destructor no longer
// destroys it. Nothing is resumed here: Advance sees WaitKind::Child and starts the child in the
// same frame.
void Sequence::await_suspend(Handle parent) {
  Handle child = release();
  parent.promise().child = child;
  parent.promise().kind = WaitKind::Child;
  child.promise().parent = parent;
  child.promise().kind = WaitKind::None;
}

namespace detail {
void WaitAwaiter::await_suspend(Sequence::Handle h) const {
  auto& p = h.promise();
  p.kind = Sequence::WaitKind::Time;
  p.resumeAt = Time::time() + seconds;
  p.suspendFrame = Time::frameCount();
}
void FrameAwaiter::await_suspend(Sequence::Handle h) const {
  auto& p = h.promise();
  p.kind = Sequence::WaitKind::Frame;
  p.suspendFrame = Time::frameCount();
}
void UntilAwaiter::await_suspend(Sequence::Handle h) {
  auto& p = h.promise();
  p.kind = Sequence::WaitKind::Until;
  p.predicate = std::move(predicate);
  p.suspendFrame = Time::frameCount();
}
}  // namespace detail

namespace {
struct Entry {
  Ref<Behaviour> owner;
  // Tells a sequence started without an owner (null here) from one whose owner is gone, when the
  // Ref yields null.
  const Behaviour* ownerRaw = nullptr;
  Sequence::Handle root;
  bool running = false;
  bool stopRequested = false;
};

struct Running {
  std::map<std::uint64_t, Entry> entries;
  std::vector<std::uint64_t> tickIds;  // room kept for Tick's list of ids
  Running() = default;
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;
  ~Running();
};
std::map<std::uint64_t, Entry>& Entries() { return EngineState::Get<Running>().entries; }
// Ids keep growing across engine resets, so an old handle cannot match a new sequence; 0 is never
// given out.
std::uint64_t& LastId() {
  static std::uint64_t id = 0;
  return id;
}

Sequence::Handle Deepest(Sequence::Handle h) {
  while (h.promise().child) h = h.promise().child;
  return h;
}

// Goes from the deepest child up. The parent is read first because the promise lies in the frame
// being destroyed.
void DestroyChain(Sequence::Handle root) {
  if (!root) return;
  Sequence::Handle h = Deepest(root);
  while (h) {
    Sequence::Handle parent = h.promise().parent;
    h.destroy();
    h = parent;
  }
}

bool Ready(const Sequence::promise_type& p) {
  switch (p.kind) {
    case Sequence::WaitKind::None:
      return true;
    // The frame test makes even Wait(0) last until the next frame. With Wait(1.5) at time 2.0,
    // resumeAt is 3.5 and a frame at 3.499995 already counts.
    case Sequence::WaitKind::Time:
      // A little slack so that frame-time round-off does not cost a whole frame.
      return Time::frameCount() > p.suspendFrame && Time::time() >= p.resumeAt - 1e-5f;
    case Sequence::WaitKind::Frame:
      return Time::frameCount() > p.suspendFrame;
    case Sequence::WaitKind::Until:
      return Time::frameCount() > p.suspendFrame && (!p.predicate || p.predicate());
    case Sequence::WaitKind::Child:
      return false;
  }
  return false;
}

// Runs the sequence as far as it goes this frame. Returns false once it is over.
bool Advance(Entry& e) {
  for (;;) {
    Sequence::Handle h = Deepest(e.root);
    if (h.done()) return false;
    if (!Ready(h.promise())) return true;
    h.promise().kind = Sequence::WaitKind::None;
    h.promise().predicate = nullptr;
    e.running = true;
    h.resume();
    e.running = false;
    // A stop asked for from inside the sequence could not destroy the frame while it ran;
    // returning false makes the caller do it now.
    if (e.stopRequested) return false;
    if (!h.done()) {
      if (h.promise().kind == Sequence::WaitKind::Child) continue;  // start the child now
      return true;
    }
    if (h == e.root) return false;
    // The child has ended, by return or by a logged exception, so unlink it and loop to resume the
    // parent in the same frame.
    Sequence::Handle parent = h.promise().parent;
    parent.promise().child = {};
    parent.promise().kind = Sequence::WaitKind::None;
    h.destroy();
  }
}

Running::~Running() {
  for (auto& [id, e] : entries) DestroyChain(e.root);
}

void Finish(std::uint64_t id) {
  auto& entries = Entries();
  auto it = entries.find(id);
  if (it == entries.end()) return;
  Sequence::Handle root = it->second.root;
  // Erased before the frames go, so that a destructor in them that calls Stop finds no entry and
  // nothing is destroyed twice.
  entries.erase(it);
  DestroyChain(root);
}
}  // namespace

SequenceHandle SequenceRunner::Start(Behaviour* owner, Sequence sequence) {
  if (!sequence.valid()) return {};
  if (owner && (!owner->gameObject() || !owner->gameObject()->activeInHierarchy())) {
    Log::Warning("A timed sequence could not be started because the object " +
                 (owner->gameObject() ? owner->gameObject()->name() : std::string("?")) + " is inactive");
    return {};
  }
  std::uint64_t id = ++LastId();
  Entry& e = Entries()[id];
  e.owner = owner;
  e.ownerRaw = owner;
  e.root = sequence.release();
  if (!Advance(e)) {
    Finish(id);
  }
  return {id};
}

void SequenceRunner::Stop(const SequenceHandle& handle) {
  auto& entries = Entries();
  auto it = entries.find(handle.id);
  if (it == entries.end()) return;
  if (it->second.running) {
    it->second.stopRequested = true;
    return;
  }
  Finish(handle.id);
}

void SequenceRunner::StopAll(const Behaviour* owner) {
  std::vector<std::uint64_t> ids;
  for (auto& [id, e] : Entries())
    if (e.ownerRaw == owner) ids.push_back(id);
  for (auto id : ids) Stop({id});
}

bool SequenceRunner::IsRunning(const SequenceHandle& handle) {
  auto it = Entries().find(handle.id);
  return it != Entries().end() && !it->second.stopRequested;
}

void SequenceRunner::Tick() {
  std::vector<std::uint64_t> ids;
  ids.swap(EngineState::Get<Running>().tickIds);
  ids.clear();
  ids.reserve(Entries().size());
  // Works on a copy of the ids because a resumed sequence may start or stop others; the lookup
  // below skips those that have gone.
  for (auto& [id, e] : Entries()) ids.push_back(id);
  for (auto id : ids) {
    auto it = Entries().find(id);
    if (it == Entries().end()) continue;
    Entry& e = it->second;
    Behaviour* owner = e.owner.get();
    // An inactive owner ends the sequence for good; it does not resume on reactivation.
    if (e.ownerRaw && (!owner || !owner->gameObject() || !owner->gameObject()->activeInHierarchy())) {
      Finish(id);
      continue;
    }
    if (!Advance(e)) Finish(id);
  }
  EngineState::Get<Running>().tickIds.swap(ids);
}

int SequenceRunner::Count() { return static_cast<int>(Entries().size()); }
