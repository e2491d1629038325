#pragma once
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
  std::vector<Key> keys_;
  std::vector<Event> events_;
};
