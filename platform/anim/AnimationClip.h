#pragma once
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/anim/Pose.h"

// A clip made of key poses with smooth in-between, and events at key times
// that call back into the character's components by name (see Animator).
class AnimationClip {
 public:
  struct Event {
    float time;
    std::string function;
  };
  struct Key {
    float time;
    Pose pose;
  };

  AnimationClip(int id, std::string name, float length, bool loop);

  int id() const { return id_; }
  const std::string& name() const { return name_; }
  float length() const { return length_; }
  bool loop() const { return loop_; }
  const std::vector<Event>& events() const { return events_; }
  const std::vector<Key>& keys() const { return keys_; }

  // Keys may come in any order; a key past the length is clamped to it.
  void AddKey(float time, const Pose& pose);
  void AddEvent(float time, const std::string& function);

  // The pose at `time` seconds (wrapped when looping, held at the end otherwise).
  Pose Sample(float time) const;
  // Names of the events whose time lies in (from, to], in order, counting the
  // loops crossed on the way. Times are seconds since the clip started.
  void EventsBetween(float from, float to, std::vector<std::string>& out) const;

 private:
  int id_;
  std::string name_;
  float length_;
  bool loop_;
  // What a slerp between two keys' rotations of one joint computes before it
  // looks at the blend factor: the same for every sample between those keys.
  struct JointSpan {
    bool flip = false;    // the second rotation is negated (the short way round)
    bool linear = false;  // close enough for a plain lerp
    float angle = 0.0f, sinAngle = 1.0f;
  };
  using Span = std::array<JointSpan, kJointCount>;
  static Span MakeSpan(const Pose& a, const Pose& b);
  // Pose::Blend(a, b, t) for the span made of a and b, to the last bit.
  static Pose BlendSpan(const Pose& a, const Pose& b, float t, const Span& span);
  void RebuildSpans();

  std::vector<Key> keys_;
  // spans_[i] lies between keys i − 1 and i; spans_[0] from the last key round to the first.
  std::vector<Span> spans_;
  std::vector<Event> events_;
};
