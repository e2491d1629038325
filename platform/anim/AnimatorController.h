#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  float defaultFloat = 0.0f;
  int defaultInt = 0;
  bool defaultBool = false;
};

// One test of a transition. If/IfNot read bools and triggers; the others
// compare an int or float with `threshold`.
struct AnimatorCondition {
  enum Mode { If, IfNot, Greater, Less, Equals, NotEqual };
  Mode mode = If;
  std::string parameter;
  float threshold = 0.0f;
};

// A way out of a state. It fires when every condition holds and, with an exit
// time, once the state has played that many times its clip (normalized time,
// 0.6 = 60% of the first play). Triggers it tests are used up when it fires.
// The blend cross-fades over `duration` seconds; no other transition of the
// layer starts until it is done.
struct AnimatorTransition {
  int destination = 0;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;
  float duration = 0.1f;
  bool canTransitionToSelf = false;  // any-state transitions only

  AnimatorTransition& When(AnimatorCondition::Mode mode, const std::string& parameter, float threshold = 0.0f) {
    conditions.push_back({mode, parameter, threshold});
    return *this;
  }
  AnimatorTransition& ExitAt(float normalizedTime) {
    hasExitTime = true;
    exitTime = normalizedTime;
    return *this;
  }
  AnimatorTransition& Blend(float seconds) {
    duration = seconds;
    return *this;
  }
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  // may be null: holds the rest pose
  float speed = 1.0f;
  std::vector<AnimatorTransition> transitions;
};

struct AnimatorLayer {
  std::string name;
  float weight = 1.0f;
  // Joints this layer moves; empty: all of them. Layers above the base one
  // override the joints they move, by their weight.
  std::vector<Joint> mask;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> anyStateTransitions;
  int defaultState = 0;

  int AddState(const std::string& stateName, std::shared_ptr<const AnimationClip> clip, float speed = 1.0f);
  int FindState(const std::string& stateName) const;
  // References stay valid until the next AddState/AddTransition on this layer.
  AnimatorTransition& AddTransition(int from, int to);
  AnimatorTransition& AddAnyStateTransition(int to);
};

// The state machine a character's Animator plays: parameters and layers.
// Shared by every Animator that uses it; built once.
class AnimatorController {
 public:
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;

  void AddParameter(const std::string& parameterName, AnimatorParameterType type);
  void AddBool(const std::string& parameterName, bool value = false);
  void AddInt(const std::string& parameterName, int value = 0);
  void AddFloat(const std::string& parameterName, float value = 0.0f);
  void AddTrigger(const std::string& parameterName);
  int FindParameter(const std::string& parameterName) const;
  AnimatorLayer& AddLayer(const std::string& layerName, float weight = 1.0f);
};
