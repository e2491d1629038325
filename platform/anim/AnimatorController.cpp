/*
 * Builds the state machine that animators play. States and parameters are referred to by their
 * index in the vectors, which FindState and FindParameter look up by name. Build it fully before
 * giving it to an Animator: set_controller sizes the animator's values and layers from these lists
 * once.
 */
#include "platform/anim/AnimatorController.h"

#include "platform/core/Log.h"

int AnimatorLayer::AddState(const std::string& stateName, std::shared_ptr<const AnimationClip> clip, float speed) {
  states.push_back(AnimatorState{stateName, std::move(clip), speed, {}});
  return static_cast<int>(states.size()) - 1;
}

// AddState does not check for repeated names; with duplicates the first one is found.
int AnimatorLayer::FindState(const std::string& stateName) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

AnimatorTransition& AnimatorLayer::AddTransition(int from, int to) {
  // A bad index still yields an object, so chained When or Blend calls have something to write to.
  // It is reset on each bad call and never joins the layer's transitions.
  static AnimatorTransition discarded;
  int n = static_cast<int>(states.size());
  if (from < 0 || from >= n || to < 0 || to >= n) {
    Log::Error("AnimatorLayer '" + name + "': transition " + std::to_string(from) + " → " + std::to_string(to) +
               " names a missing state; ignored");
    discarded = AnimatorTransition{};
    return discarded;
  }
  states[static_cast<std::size_t>(from)].transitions.push_back(AnimatorTransition{});
  AnimatorTransition& t = states[static_cast<std::size_t>(from)].transitions.back();
  t.destination = to;
  return t;
}

AnimatorTransition& AnimatorLayer::AddAnyStateTransition(int to) {
  static AnimatorTransition discarded;
  if (to < 0 || to >= static_cast<int>(states.size())) {
    Log::Error("AnimatorLayer '" + name + "': any-state transition to missing state " + std::to_string(to) +
               "; ignored");
    discarded = AnimatorTransition{};
    return discarded;
  }
  anyStateTransitions.push_back(AnimatorTransition{});
  anyStateTransitions.back().destination = to;
  return anyStateTransitions.back();
}

void AnimatorController::AddParameter(const std::string& parameterName, AnimatorParameterType type) {
  // Keeps names unique; the first declaration's type stays.
  if (FindParameter(parameterName) >= 0) {
    Log::Warning("AnimatorController '" + name + "': parameter '" + parameterName + "' is declared twice");
    return;
  }
  AnimatorParameter p;
  p.name = parameterName;
  p.type = type;
  parameters.push_back(p);
}

void AnimatorController::AddBool(const std::string& n, bool value) {
  AddParameter(n, AnimatorParameterType::Bool);
  // The lookup cannot fail, as the name is there either new or from before. Declared again, a
  // parameter gets the new default.
  parameters[static_cast<std::size_t>(FindParameter(n))].defaultBool = value;
}

void AnimatorController::AddInt(const std::string& n, int value) {
  AddParameter(n, AnimatorParameterType::Int);
  parameters[static_cast<std::size_t>(FindParameter(n))].defaultInt = value;
}

void AnimatorController::AddFloat(const std::string& n, float value) {
  AddParameter(n, AnimatorParameterType::Float);
  parameters[static_cast<std::size_t>(FindParameter(n))].defaultFloat = value;
}

void AnimatorController::AddTrigger(const std::string& n) { AddParameter(n, AnimatorParameterType::Trigger); }

int AnimatorController::FindParameter(const std::string& parameterName) const {
  for (std::size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == parameterName) return static_cast<int>(i);
  return -1;
}

AnimatorLayer& AnimatorController::AddLayer(const std::string& layerName, float weight) {
  // Growing the vector can move the layers, so a reference from an earlier AddLayer must not be
  // used after this.
  layers.push_back(AnimatorLayer{});
  layers.back().name = layerName;
  layers.back().weight = weight;
  return layers.back();
}
