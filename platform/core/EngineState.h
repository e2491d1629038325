#pragma once
#include <cstddef>
#include <memory>
#include <vector>

// Everything the engine's systems keep between calls (clocks, input, the
// loaded scene, the physics world, tweens, sequences, services, caches, the
// game's managers) lives in one object. A system asks for its own part with
// `EngineState::Get<State>()`; the part is made on first use.
//
// `Reset()` drops the whole object and starts again from nothing: the scene is
// unloaded first (its objects still reach every system while they go), then
// each part is destroyed, the latest made first.
//
// `SceneScoped<State>()` parts belong to the loaded scene: they are dropped on every
// scene load and unload, so a new scene starts with them clean.
//
// Not part of the state: the frame-loop hooks and the scene registrations,
// which are wiring set up once per process; the settings the command line
// gives (the data folder, log verbosity); and the counters that hand out
// tokens and ids (a token from before a reset never names a later
// subscription).
class EngineState {
 public:
  template <typename T>
  static T& Get() {
    return Current().process_.Get<T>();
  }
  template <typename T>
  static T& SceneScoped() {
    return Current().scene_.Get<T>();
  }

  // A fresh start for everything.
  static void Reset();
  // Drops the parts that belong to the loaded scene (called by the scene
  // manager as a scene goes).
  static void ResetScene();
  // Times Reset has run in this process.
  static int generation();

  // For settings kept in a class's public static fields, which cannot live in
  // a part: `restore` puts them back to their defaults on every Reset.
  // Returns true, so that it can initialise a namespace-scope constant.
  using Restore = void (*)();
  static bool AddRestore(Restore restore);

 private:
  struct PartBase {
    virtual ~PartBase() = default;
  };
  template <typename T>
  struct Part final : PartBase {
    T value{};
  };

  class Parts {
   public:
    template <typename T>
    T& Get() {
      static const std::size_t id = NextId();
      if (id < parts_.size())
        if (PartBase* part = parts_[id].get()) return static_cast<Part<T>*>(part)->value;
      return Make<T>(id);
    }
    // Destroys every part, latest made first. A part asked for while they go
    // is made again and kept.
    void Clear();

   private:
    // The first use of a part: out of the way of the lookups that follow.
    template <typename T>
    [[gnu::noinline]] T& Make(std::size_t id) {
      if (id >= parts_.size()) parts_.resize(id + 1);
      auto made = std::make_unique<Part<T>>();
      T& value = made->value;
      // Making a part may make others first; take the slot only now.
      if (id >= parts_.size()) parts_.resize(id + 1);
      parts_[id] = std::move(made);
      order_.push_back(id);
      return value;
    }
    std::vector<std::unique_ptr<PartBase>> parts_;
    std::vector<std::size_t> order_;
  };

  static std::size_t NextId();
  static std::vector<Restore>& Restores();
  static EngineState& Current() { return current_ ? *current_ : Make(); }
  static EngineState& Make();
  static inline EngineState* current_ = nullptr;

  Parts process_;
  Parts scene_;
};
