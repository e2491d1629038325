#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/Pose.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

// Plays an AnimatorController on a character. Every enabled animator on an
// active object advances once a frame, after Update and the timed sequences
// (before LateUpdate), by the scaled frame time × `speed` (0 freezes it).
// Its pose goes to the object's HumanoidRig, when it has one.
//
// Clip events call callbacks that components of the same object register by
// the event's name:
//
//   animator->RegisterEvent("ShootBall", this, [this] { ShootBall(); });
//
// A callback is dropped once its owner is destroyed. Events fire in clip-time
// order, also for the state being blended out.
//
// Parameters are set by name. A name the controller lacks is logged once and
// otherwise ignored. Bools and triggers are interchangeable: SetTrigger on a
// bool sets it, SetBool(false) on a trigger resets it.
class Animator : public ComponentT<Animator> {
 public:
  using EventCallback = std::function<void()>;

  Animator() = default;
  Animator(const Animator& other);
  ~Animator() override;

  const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
  // Starts every layer in its default state with the controller's default parameters.
  void set_controller(std::shared_ptr<const AnimatorController> controller);

  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);

  float speed() const { return speed_; }
  void set_speed(float s) { speed_ = s; }

  // What plays on a layer (the base layer is 0). During a blend the current
  // state is the one being left; 0 / "" when nothing plays.
  int GetCurrentClipId(int layer = 0) const;
  std::string GetCurrentClipName(int layer = 0) const;
  std::string GetCurrentStateName(int layer = 0) const;
  std::string GetNextStateName(int layer = 0) const;
  bool IsInTransition(int layer = 0) const;
  // Seconds in the current state divided by its clip's length.
  float GetNormalizedTime(int layer = 0) const;
  // Jumps to a state at once (no blend).
  void Play(const std::string& stateName, int layer = 0, float normalizedTime = 0.0f);

  void RegisterEvent(const std::string& name, Component* owner, EventCallback callback);
  void UnregisterEvents(Component* owner);

  const Pose& pose() const { return pose_; }

  // Advances by `deltaTime` seconds of game time (the engine does it every frame).
  void Advance(float deltaTime);

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct LayerRuntime {
    int state = -1;
    float time = 0.0f;
    int next = -1;
    float nextTime = 0.0f;
    float blend = 0.0f;
    float blendDuration = 0.0f;
  };
  struct Value {
    float f = 0.0f;
    int i = 0;
    bool b = false;
  };
  struct Handler {
    std::string name;
    Ref<Component> owner;
    EventCallback callback;
  };

  int Param(const std::string& name) const;
  bool Holds(const AnimatorCondition& c) const;
  bool Ready(const AnimatorTransition& t, const LayerRuntime& rt, const AnimatorLayer& layer) const;
  void Consume(const AnimatorTransition& t);
  void StartTransition(LayerRuntime& rt, const AnimatorLayer& layer, const AnimatorTransition& t);
  void CollectEvents(const AnimatorLayer& layer, int state, float from, float to, std::vector<std::string>& out) const;
  void Fire(const std::vector<std::string>& names);
  void ComputePose();
  const AnimatorState* StateOf(int layer, int state) const;

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<Value> values_;
  std::vector<LayerRuntime> layers_;
  std::vector<Handler> handlers_;  // never copied: they belong to the original's components
  mutable std::vector<std::string> warned_;
  float speed_ = 1.0f;
  Pose pose_;
};
