/*
 * Keeps a clip's pose keys and named events in time order and evaluates them at a given time.
 * AddKey rebuilds spans_, the slerp data of neighbouring keys, so Sample is left with the part
 * that depends on time. Sample finds the keys around the time, eases the fraction with SmoothStep
 * and blends through BlendSpan; a looping clip also blends from its last key back to its first.
 * EventsBetween lists the events that a step in time has crossed.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

AnimationClip::AnimationClip(int id, std::string name, float length, bool loop)
    : id_(id), name_(std::move(name)), length_(length), loop_(loop) {
  // Negated so that NaN is caught along with zero and negative values; EventsBetween divides by
  // length_.
  if (!(length_ > 0.0f)) {
    Log::Warning("AnimationClip '" + name_ + "': length must be positive; using 1 s");
    length_ = 1.0f;
  }
}

void AnimationClip::AddKey(float time, const Pose& pose) {
  time = Mathf::Clamp(time, 0.0f, length_);
  // A key added at a time already taken goes before the older one.
  auto it = std::lower_bound(keys_.begin(), keys_.end(), time, [](const Key& k, float t) { return k.time < t; });
  keys_.insert(it, Key{time, pose});
  RebuildSpans();
}

AnimationClip::Span AnimationClip::MakeSpan(const Pose& a, const Pose& b) {
  // The first half of glm::slerp, kept.
  Span span;
  for (std::size_t i = 0; i < kJointCount; ++i) {
    JointSpan& j = span[i];
    float cosTheta = glm::dot(a.rotations[i], b.rotations[i]);
    // q and -q are the same rotation, so negating one end makes the blend take the shorter arc.
    if (cosTheta < 0.0f) {
      j.flip = true;
      cosTheta = -cosTheta;
    }
    // For nearly equal rotations the sine comes close to 0 and BlendSpan would divide by it, so
    // those joints are mixed linearly.
    if (cosTheta > 1.0f - glm::epsilon<float>()) {
      j.linear = true;
    } else {
      j.angle = glm::acos(cosTheta);
      j.sinAngle = glm::sin(j.angle);
    }
  }
  return span;
}

Pose AnimationClip::BlendSpan(const Pose& a, const Pose& b, float t, const Span& span) {
  // The second half of glm::slerp, with the same operations in the same order.
  Pose out;
  for (std::size_t i = 0; i < kJointCount; ++i) {
    const Quaternion& x = a.rotations[i];
    const JointSpan& j = span[i];
    const Quaternion z = j.flip ? -b.rotations[i] : b.rotations[i];
    if (j.linear)
      out.rotations[i] =
          Quaternion(glm::mix(x.w, z.w, t), glm::mix(x.x, z.x, t), glm::mix(x.y, z.y, t), glm::mix(x.z, z.z, t));
    else
      out.rotations[i] = (glm::sin((1.0f - t) * j.angle) * x + glm::sin(t * j.angle) * z) / j.sinAngle;
  }
  out.hipsOffset = a.hipsOffset + (b.hipsOffset - a.hipsOffset) * t;
  return out;
}

void AnimationClip::RebuildSpans() {
  spans_.clear();
  if (keys_.empty()) return;
  // Index 0 holds the wrap from the last key to the first; index i joins key i - 1 to key i.
  // Sample relies on this numbering.
  spans_.push_back(MakeSpan(keys_.back().pose, keys_.front().pose));
  for (std::size_t i = 1; i < keys_.size(); ++i) spans_.push_back(MakeSpan(keys_[i - 1].pose, keys_[i].pose));
}

void AnimationClip::AddEvent(float time, const std::string& function) {
  if (time < 0.0f || time > length_) {
    Log::Warning("AnimationClip '" + name_ + "': event '" + function + "' at " + std::to_string(time) +
                 " s lies outside the clip; clamped");
    time = Mathf::Clamp(time, 0.0f, length_);
  }
  // Events at the same time keep the order in which they were added.
  auto it = std::upper_bound(events_.begin(), events_.end(), time, [](float t, const Event& e) { return t < e.time; });
  events_.insert(it, Event{time, function});
}

Pose AnimationClip::Sample(float time) const {
  if (keys_.empty()) return Pose();
  float t = loop_ ? Mathf::Repeat(time, length_) : Mathf::Clamp(time, 0.0f, length_);
  if (t <= keys_.front().time) {
    if (!loop_ || keys_.size() == 1) return keys_.front().pose;
    // Between the last key and the first one of the next loop.
    const Key& a = keys_.back();
    const Key& b = keys_.front();
    // With length 2, the last key at 1.5 and the first at 0.5, the wrap lasts 1 s and t = 0.25
    // gives u = 0.75.
    float span = length_ - a.time + b.time;
    float u = span > 0 ? (t + length_ - a.time) / span : 0.0f;
    return BlendSpan(a.pose, b.pose, Mathf::SmoothStep(0, 1, u), spans_[0]);
  }
  for (std::size_t i = 1; i < keys_.size(); ++i) {
    if (t <= keys_[i].time) {
      const Key& a = keys_[i - 1];
      const Key& b = keys_[i];
      float span = b.time - a.time;
      float u = span > 0 ? (t - a.time) / span : 1.0f;
      return BlendSpan(a.pose, b.pose, Mathf::SmoothStep(0, 1, u), spans_[i]);
    }
  }
  if (!loop_) return keys_.back().pose;
  const Key& a = keys_.back();
  const Key& b = keys_.front();
  float span = length_ - a.time + b.time;
  // The same wrap seen from before the loop point: in that example t = 1.75 gives u = 0.25.
  float u = span > 0 ? (t - a.time) / span : 0.0f;
  return BlendSpan(a.pose, b.pose, Mathf::SmoothStep(0, 1, u), spans_[0]);
}

// The start is excluded and the end included, so an event on the border of two consecutive steps
// is reported once. For a looping clip the times must be running ones, not wrapped into the
// length.
void AnimationClip::EventsBetween(float from, float to, std::vector<std::string>& out) const {
  if (events_.empty() || !(to > from)) return;
  if (!loop_) {
    for (const Event& e : events_)
      if (e.time > from && e.time <= to) out.push_back(e.function);
    return;
  }
  // Walk the loops that (from, to] touches.
  float first = std::floor(from / length_);
  float last = std::floor(to / length_);
  // With length 1, a step from 0.9 to 2.1 visits loops 0, 1 and 2, and an event at 0.5 is reported
  // once, at 1.5.
  for (float loop = first; loop <= last; loop += 1.0f) {
    float base = loop * length_;
    for (const Event& e : events_) {
      float at = base + e.time;
      if (at > from && at <= to) out.push_back(e.function);
    }
  }
}
