/*
 * Runs layered state machines over animation clips and turns the outcome into a pose. OnEnable and
 * OnDisable keep a shared list of animators, which one engine hook steps each frame through
 * Advance. Advance moves a layer's clock, gathers the clip events it passed, then runs a blend or
 * looks for a transition to start; after the layers, ComputePose mixes them for the rig, and Fire
 * runs the callbacks last. values_ and layers_ run parallel to the controller's parameters and
 * layers, so set_controller has to come before setting parameters or calling Play.
 */
#include "platform/anim/Animator.h"

#include <algorithm>

#include "platform/anim/HumanoidRig.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace {
// Enabled animators on active objects, stepped after Update.
std::vector<Animator*>& Live() {
  static std::vector<Animator*> list;
  return list;
}

void StepAll() {
  // A copy: an animator's events may make or destroy animators. Kept between
  // frames so that the copy costs no allocation.
  static std::vector<Ref<Animator>> snapshot;
  // State is tested again just before each step, because an earlier animator's callback may have
  // disabled or destroyed a later one. An animator enabled during the pass is not in the snapshot
  // and waits for the next pass.
  snapshot.assign(Live().begin(), Live().end());
  float dt = Time::deltaTime();
  for (auto& a : snapshot)
    if (Animator* animator = a.get())
      if (!animator->isDestroying() && animator->isActiveAndEnabled()) animator->Advance(dt);
  snapshot.clear();
}

void EnsureHook() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  // After the tweens (order 0), before LateUpdate.
  Engine::AddHook(Engine::Stage::Tweens, StepAll, 100);
}
}  // namespace

// The copy shares the controller and takes over the current parameter values and speed, but no
// playback: its layers go back to their default states at time 0.
Animator::Animator(const Animator& other)
    : ComponentT<Animator>(other), controller_(other.controller_), values_(other.values_), speed_(other.speed_) {
  layers_.resize(other.layers_.size());
  if (controller_)
    for (std::size_t i = 0; i < layers_.size() && i < controller_->layers.size(); ++i)
      layers_[i].state = controller_->layers[i].states.empty() ? -1 : controller_->layers[i].defaultState;
}

Animator::~Animator() {
  auto& live = Live();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void Animator::OnEnable() {
  EnsureHook();
  if (std::find(Live().begin(), Live().end(), this) == Live().end()) Live().push_back(this);
}

void Animator::OnDisable() {
  auto& live = Live();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

// Rebuilds everything tied to the controller, so running blends and parameter values are lost. A
// null controller leaves the last pose as it was. warned_ is emptied so that names missing from
// the new controller are logged afresh.
void Animator::set_controller(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  values_.clear();
  layers_.clear();
  warned_.clear();
  if (!controller_) return;
  for (const AnimatorParameter& p : controller_->parameters)
    values_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
  for (const AnimatorLayer& layer : controller_->layers) {
    LayerRuntime rt;
    // A default of 5 among 3 states becomes 2. An empty layer keeps state -1, which Advance and
    // ComputePose skip.
    if (!layer.states.empty())
      rt.state = Mathf::Clamp(layer.defaultState, 0, static_cast<int>(layer.states.size()) - 1);
    layers_.push_back(rt);
  }
  ComputePose();
}

// Gives the index shared by the controller's parameters and values_, or -1. warned_ is mutable so
// that the const getters can log too.
int Animator::Param(const std::string& name) const {
  int index = controller_ ? controller_->FindParameter(name) : -1;
  if (index < 0 && std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
    warned_.push_back(name);
    Log::Warning("Animator on '" + this->name() + "': parameter '" + name + "' does not exist");
  }
  return index;
}

// A value has separate float, int and bool slots, and a setter writes just its own without looking
// at the declared type. Holds picks the slot by type and condition mode, so the setter used has to
// fit the parameter.
void Animator::SetBool(const std::string& name, bool value) {
  int i = Param(name);
  if (i >= 0) values_[static_cast<std::size_t>(i)].b = value;
}
bool Animator::GetBool(const std::string& name) const {
  int i = Param(name);
  return i >= 0 && values_[static_cast<std::size_t>(i)].b;
}
void Animator::SetInteger(const std::string& name, int value) {
  int i = Param(name);
  if (i >= 0) values_[static_cast<std::size_t>(i)].i = value;
}
int Animator::GetInteger(const std::string& name) const {
  int i = Param(name);
  return i >= 0 ? values_[static_cast<std::size_t>(i)].i : 0;
}
void Animator::SetFloat(const std::string& name, float value) {
  int i = Param(name);
  if (i >= 0) values_[static_cast<std::size_t>(i)].f = value;
}
float Animator::GetFloat(const std::string& name) const {
  int i = Param(name);
  return i >= 0 ? values_[static_cast<std::size_t>(i)].f : 0.0f;
}
void Animator::SetTrigger(const std::string& name) { SetBool(name, true); }
void Animator::ResetTrigger(const std::string& name) { SetBool(name, false); }

// Returns null for an index out of range. That includes -1, the mark for an empty layer or no
// blend, so the getters need no separate case for it.
const AnimatorState* Animator::StateOf(int layer, int state) const {
  if (!controller_ || layer < 0 || layer >= static_cast<int>(controller_->layers.size())) return nullptr;
  const auto& states = controller_->layers[static_cast<std::size_t>(layer)].states;
  if (state < 0 || state >= static_cast<int>(states.size())) return nullptr;
  return &states[static_cast<std::size_t>(state)];
}

int Animator::GetCurrentClipId(int layer) const {
  if (layer < 0 || layer >= static_cast<int>(layers_.size())) return 0;
  const AnimatorState* s = StateOf(layer, layers_[static_cast<std::size_t>(layer)].state);
  return s && s->clip ? s->clip->id() : 0;
}

std::string Animator::GetCurrentClipName(int layer) const {
  if (layer < 0 || layer >= static_cast<int>(layers_.size())) return {};
  const AnimatorState* s = StateOf(layer, layers_[static_cast<std::size_t>(layer)].state);
  return s && s->clip ? s->clip->name() : std::string();
}

std::string Animator::GetCurrentStateName(int layer) const {
  if (layer < 0 || layer >= static_cast<int>(layers_.size())) return {};
  const AnimatorState* s = StateOf(layer, layers_[static_cast<std::size_t>(layer)].state);
  return s ? s->name : std::string();
}

std::string Animator::GetNextStateName(int layer) const {
  if (layer < 0 || layer >= static_cast<int>(layers_.size())) return {};
  const AnimatorState* s = StateOf(layer, layers_[static_cast<std::size_t>(layer)].next);
  return s ? s->name : std::string();
}

bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && layer < static_cast<int>(layers_.size()) && layers_[static_cast<std::size_t>(layer)].next >= 0;
}

// Not wrapped for loops: 5 s into a 2 s clip gives 2.5.
float Animator::GetNormalizedTime(int layer) const {
  if (layer < 0 || layer >= static_cast<int>(layers_.size())) return 0.0f;
  const LayerRuntime& rt = layers_[static_cast<std::size_t>(layer)];
  const AnimatorState* s = StateOf(layer, rt.state);
  return s && s->clip ? rt.time / s->clip->length() : 0.0f;
}

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
  if (!controller_ || layer < 0 || layer >= static_cast<int>(layers_.size())) {
    Log::Warning("Animator on '" + name() + "': no layer " + std::to_string(layer) + " to play '" + stateName + "' on");
    return;
  }
  int s = controller_->layers[static_cast<std::size_t>(layer)].FindState(stateName);
  if (s < 0) {
    Log::Warning("Animator on '" + name() + "': state '" + stateName + "' does not exist");
    return;
  }
  LayerRuntime& rt = layers_[static_cast<std::size_t>(layer)];
  const AnimatorState* st = StateOf(layer, s);
  rt = LayerRuntime{};
  rt.state = s;
  rt.time = st->clip ? normalizedTime * st->clip->length() : 0.0f;
  ComputePose();
}

void Animator::RegisterEvent(const std::string& eventName, Component* owner, EventCallback callback) {
  if (!callback) return;
  handlers_.push_back({eventName, Ref<Component>(owner), std::move(callback)});
}

// Also sweeps out handlers whose owner has since been destroyed, whoever calls.
void Animator::UnregisterEvents(Component* owner) {
  handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(),
                                 [&](const Handler& h) { return !h.owner || h.owner.get() == owner; }),
                  handlers_.end());
}

// Needs a controller; Advance has checked for one. A missing parameter fails the condition, IfNot
// included, without a log entry.
bool Animator::Holds(const AnimatorCondition& c) const {
  int i = controller_->FindParameter(c.parameter);
  if (i < 0) return false;
  const Value& v = values_[static_cast<std::size_t>(i)];
  AnimatorParameterType type = controller_->parameters[static_cast<std::size_t>(i)].type;
  // Ints are compared as floats: 3 is Greater than a threshold of 2.5. Equals is an exact
  // comparison.
  float x = type == AnimatorParameterType::Int ? static_cast<float>(v.i) : v.f;
  switch (c.mode) {
    case AnimatorCondition::If:
      return v.b;
    case AnimatorCondition::IfNot:
      return !v.b;
    case AnimatorCondition::Greater:
      return x > c.threshold;
    case AnimatorCondition::Less:
      return x < c.threshold;
    case AnimatorCondition::Equals:
      return x == c.threshold;
    case AnimatorCondition::NotEqual:
      return x != c.threshold;
  }
  return false;
}

// rt.state must be a valid index. Exit time is measured on the unwrapped clock: with a 2 s clip,
// 0.6 is reached at 1.2 s and 2.5 at 5 s. A state without a clip counts as 1 s long.
bool Animator::Ready(const AnimatorTransition& t, const LayerRuntime& rt, const AnimatorLayer& layer) const {
  if (t.hasExitTime) {
    const AnimatorState& s = layer.states[static_cast<std::size_t>(rt.state)];
    float length = s.clip ? s.clip->length() : 1.0f;
    if (rt.time / length < t.exitTime) return false;
  }
  for (const AnimatorCondition& c : t.conditions)
    if (!Holds(c)) return false;
  return true;
}

// Resets a trigger only where the transition tests it with If; a Bool keeps its value even if
// SetTrigger set it.
void Animator::Consume(const AnimatorTransition& t) {
  for (const AnimatorCondition& c : t.conditions) {
    int i = controller_->FindParameter(c.parameter);
    if (i >= 0 && controller_->parameters[static_cast<std::size_t>(i)].type == AnimatorParameterType::Trigger &&
        c.mode == AnimatorCondition::If)
      values_[static_cast<std::size_t>(i)].b = false;
  }
}

void Animator::StartTransition(LayerRuntime& rt, const AnimatorLayer&, const AnimatorTransition& t) {
  Consume(t);
  // No duration means a cut: the state changes now, and next at -1 tells Advance there is no blend
  // to run.
  if (t.duration <= 0.0f) {
    rt.state = t.destination;
    rt.time = 0.0f;
    rt.next = -1;
    return;
  }
  rt.next = t.destination;
  rt.nextTime = 0.0f;
  rt.blend = 0.0f;
  rt.blendDuration = t.duration;
}

void Animator::CollectEvents(const AnimatorLayer& layer, int state, float from, float to,
                             std::vector<std::string>& out) const {
  if (state < 0 || state >= static_cast<int>(layer.states.size())) return;
  const AnimatorState& s = layer.states[static_cast<std::size_t>(state)];
  if (s.clip) s.clip->EventsBetween(from, to, out);
}

void Animator::Advance(float deltaTime) {
  if (!controller_) return;
  float dt = deltaTime * speed_;
  if (dt <= 0.0f) return;  // frozen: no time passes, nothing changes
  // Names are gathered over the layers and fired last, because a callback may call Play or
  // set_controller and change the layers this loop holds references into.
  std::vector<std::string> events;
  for (std::size_t li = 0; li < layers_.size() && li < controller_->layers.size(); ++li) {
    const AnimatorLayer& layer = controller_->layers[li];
    LayerRuntime& rt = layers_[li];
    if (rt.state < 0) continue;
    const AnimatorState& cur = layer.states[static_cast<std::size_t>(rt.state)];
    float before = rt.time;
    rt.time += dt * cur.speed;
    CollectEvents(layer, rt.state, before, rt.time, events);
    if (rt.next >= 0) {
      const AnimatorState& nxt = layer.states[static_cast<std::size_t>(rt.next)];
      // A state starts with its events at time 0 included.
      float nb = rt.nextTime == 0.0f ? -1e-6f : rt.nextTime;
      rt.nextTime += dt * nxt.speed;
      CollectEvents(layer, rt.next, nb, rt.nextTime, events);
      // Blend time ignores the states' own speeds. With a duration of 0.1 s and dt 0.04 it reads
      // 0.04, 0.08, 0.12 and ends on the third step. The new state takes over nextTime, so its
      // clip goes on without a jump.
      rt.blend += dt;
      if (rt.blend >= rt.blendDuration) {
        rt.state = rt.next;
        rt.time = rt.nextTime;
        rt.next = -1;
      }
      continue;
    }
    // Any-state transitions go before the state's own, and in each list the first ready one wins,
    // so order is priority. Layers share values_, so a trigger used up by a lower layer is already
    // off for the layers above.
    const AnimatorTransition* fire = nullptr;
    for (const AnimatorTransition& t : layer.anyStateTransitions)
      if ((t.canTransitionToSelf || t.destination != rt.state) && Ready(t, rt, layer)) {
        fire = &t;
        break;
      }
    if (!fire)
      for (const AnimatorTransition& t : cur.transitions)
        if (Ready(t, rt, layer)) {
          fire = &t;
          break;
        }
    if (fire) {
      StartTransition(rt, layer, *fire);
      // After a cut the clock stands at 0, and the next step's range leaves out its start, so
      // events at time 0 are gathered here.
      if (rt.next < 0) CollectEvents(layer, rt.state, -1e-6f, 0.0f, events);
    }
  }
  ComputePose();
  Fire(events);
}

// Runs the handlers name by name. A handler removed by a callback can still run for the current
// name, and one added is first heard with the next name.
void Animator::Fire(const std::vector<std::string>& names) {
  if (names.empty()) return;
  Ref<Animator> self(this);
  for (const std::string& n : names) {
    // Copy: a callback may register or drop handlers.
    std::vector<Handler> list = handlers_;
    for (Handler& h : list) {
      if (!self || isDestroying()) return;
      Component* owner = h.owner.get();
      if (h.name != n || !owner || owner->isDestroying()) continue;
      h.callback();
    }
  }
}

void Animator::ComputePose() {
  Pose result;
  for (std::size_t li = 0; li < layers_.size() && li < controller_->layers.size(); ++li) {
    const AnimatorLayer& layer = controller_->layers[li];
    const LayerRuntime& rt = layers_[li];
    if (rt.state < 0) continue;
    const AnimatorState& cur = layer.states[static_cast<std::size_t>(rt.state)];
    Pose p = cur.clip ? cur.clip->Sample(rt.time) : Pose();
    if (rt.next >= 0) {
      const AnimatorState& nxt = layer.states[static_cast<std::size_t>(rt.next)];
      Pose q = nxt.clip ? nxt.clip->Sample(rt.nextTime) : Pose();
      float u = rt.blendDuration > 0 ? Mathf::Clamp01(rt.blend / rt.blendDuration) : 1.0f;
      p = Pose::Blend(p, q, u);
    }
    // The base layer is taken whole; its weight and mask are not read.
    if (li == 0) {
      result = p;
      continue;
    }
    float w = Mathf::Clamp01(layer.weight);
    Pose mixed = Pose::Blend(result, p, w);
    if (layer.mask.empty()) {
      result = mixed;
    } else {
      // Joints outside the mask keep what the lower layers gave them. The hips' offset is stored
      // apart from the rotations, so it follows the Hips joint.
      for (Joint j : layer.mask) result[j] = mixed[j];
      if (std::find(layer.mask.begin(), layer.mask.end(), Joint::Hips) != layer.mask.end())
        result.hipsOffset = mixed.hipsOffset;
    }
  }
  pose_ = result;
  if (gameObject())
    if (auto* rig = GetComponent<HumanoidRig>()) rig->Apply(pose_);
}
