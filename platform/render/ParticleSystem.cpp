/*
 * Emits, moves and retires particles, putting off the work until someone needs the result. For a
 * loop, Update only records each step with the object's pose; for a system that can emit nothing
 * more, it records bare time steps. CatchUp replays them in order through Step, so methods that
 * read or change particles or play state call it first. Systems that may still emit but do not
 * loop are stepped at once. SpawnOne uses the recorded pose during a replay and the current
 * transform otherwise.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace {
constexpr float kGravity = -9.81f;
// One sequence shared by all systems, so creating them in the same order gives them the same
// seeds. Unsigned overflow wraps and is intended.
std::uint32_t NextSeed() {
  static std::uint32_t seed = 12345;
  seed = seed * 1664525u + 1013904223u;
  return seed;
}
}  // namespace

// Particles draw from their own random stream so that the game's seeded one
// gives the same results whether or not effects play.
ParticleSystem::ParticleSystem() : rng_(NextSeed()) {}
// Copies the settings only: live particles, kept steps and play state are not taken over, and the
// copy draws from a seed of its own.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : ComponentT<ParticleSystem>(other),
      duration(other.duration),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      startLifetime(other.startLifetime),
      startSpeed(other.startSpeed),
      startSize(other.startSize),
      startColors(other.startColors),
      gravityModifier(other.gravityModifier),
      drag(other.drag),
      maxParticles(other.maxParticles),
      rateOverTime(other.rateOverTime),
      bursts(other.bursts),
      shape(other.shape),
      shapeRadius(other.shapeRadius),
      coneAngle(other.coneAngle),
      boxSize(other.boxSize),
      look(other.look),
      endSizeFactor(other.endSizeFactor),
      fadeOut(other.fadeOut),
      rng_(NextSeed()) {}

float ParticleSystem::Sample(const MinMax& r) {
  std::uniform_real_distribution<float> d(0.0f, 1.0f);
  return r.min + (r.max - r.min) * d(rng_);
}

// The pose is taken now because the object may have moved by the time the step is replayed.
ParticleSystem::PendingStep ParticleSystem::PoseNow(float dt, bool play) const {
  PendingStep step;
  step.dt = dt;
  step.play = play;
  if (const Transform* t = transform()) {
    step.posed = true;
    step.origin = t->position();
    step.rotation = t->rotation();
  }
  return step;
}

void ParticleSystem::Play() {
  // Step walks the bursts with an index that moves forward, so they must be in time order. The
  // stable sort keeps bursts of equal time in their given order.
  std::stable_sort(bursts.begin(), bursts.end(), [](const Burst& a, const Burst& b) { return a.time < b.time; });
  if (!pending_.empty() && loop) {
    // Waits behind the kept steps; from here on the system plays a loop.
    pending_.push_back(PoseNow(0.0f, true));
    pendingLoop_ = true;
    return;
  }
  CatchUp();
  PlayNow();
}

void ParticleSystem::PlayNow() {
  playing_ = true;
  playTime_ = 0.0f;
  emitCarry_ = 0.0f;
  nextBurst_ = 0;
  // Bursts due at once appear in this frame, before the first simulation step.
  Step(0.0f);
}

void ParticleSystem::Stop(bool clear) {
  CatchUp();
  playing_ = false;
  if (clear) particles_.clear();
}

// Step calls this too, even during a replay. CatchUp has emptied pending_ by then, so the nested
// call returns at once and leaves spawnPose_ in place.
void ParticleSystem::Emit(int count) {
  CatchUp();
  for (int i = 0; i < count; ++i) SpawnOne();
}

void ParticleSystem::SpawnOne() {
  // At the limit new particles are dropped, not swapped for old ones; a negative limit counts as
  // 0.
  if (static_cast<int>(particles_.size()) >= std::max(0, maxParticles)) return;
  Transform* t = transform();
  Vector3 origin = t ? t->position() : Vec3::zero;
  Quaternion rot = t ? t->rotation() : Quat::identity;
  if (spawnPose_) {
    origin = spawnPose_->origin;
    rot = spawnPose_->rotation;
  }
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  Vector3 dir, offset(0.0f);
  switch (shape) {
    case Shape::Sphere: {
      // Points outside the unit ball are drawn again, or directions would crowd towards the cube's
      // corners. Points near the centre are too short to normalize.
      do dir = {u(rng_), u(rng_), u(rng_)};
      while (glm::dot(dir, dir) > 1.0f || glm::dot(dir, dir) < 1e-4f);
      dir = glm::normalize(dir);
      offset = dir * shapeRadius;
      break;
    }
    case Shape::Cone: {
      // The square root spreads directions over the cone instead of bunching them at its axis:
      // with coneAngle 30, a draw of 0.25 gives 15 degrees.
      float a = Mathf::Clamp(coneAngle, 0.0f, 180.0f) * Mathf::Deg2Rad * std::sqrt(std::fabs(u(rng_)));
      float phi = Mathf::PI * u(rng_);
      dir = {std::sin(a) * std::cos(phi), std::cos(a), std::sin(a) * std::sin(phi)};
      offset = Vector3(dir.x, 0.0f, dir.z) * shapeRadius;
      break;
    }
    case Shape::Box: {
      offset = Vector3(u(rng_), u(rng_), u(rng_)) * boxSize * 0.5f;
      dir = Vec3::up;
      break;
    }
  }
  Particle p;
  p.position = origin + rot * offset;
  p.velocity = rot * dir * Sample(startSpeed);
  p.color = startColors.empty() ? Color::White()
                                : startColors[static_cast<std::size_t>(std::uniform_int_distribution<int>(
                                      0, static_cast<int>(startColors.size()) - 1)(rng_))];
  p.size = Sample(startSize);
  p.age = 0.0f;
  p.lifetime = std::max(0.01f, Sample(startLifetime));
  p.angle = 180.0f * u(rng_);
  p.spin = look == Look::Confetti ? 360.0f + 540.0f * std::fabs(u(rng_)) : 90.0f * u(rng_);
  p.axis = Vec3::Normalized({u(rng_), u(rng_), u(rng_)});
  if (Vec3::SqrMagnitude(p.axis) < 1e-6f) p.axis = Vec3::right;
  particles_.push_back(p);
}

void ParticleSystem::Clear() {
  CatchUp();
  particles_.clear();
}

void ParticleSystem::SetSeed(std::uint32_t seed) {
  // Kept steps must still draw from the old random stream.
  CatchUp();
  rng_.seed(seed);
}

bool ParticleSystem::isPlaying() const {
  CatchUp();
  return playing_;
}

bool ParticleSystem::IsAlive() const {
  CatchUp();
  return playing_ || !particles_.empty();
}

const std::vector<ParticleSystem::Particle>& ParticleSystem::particles() const {
  CatchUp();
  return particles_;
}

void ParticleSystem::Simulate(float dt) {
  CatchUp();
  Step(dt);
}

bool ParticleSystem::MayEmit() const { return playing_ && (loop || rateOverTime > 0.0f || nextBurst_ < bursts.size()); }

void ParticleSystem::CatchUp() {
  if (pending_.empty()) return;
  // Step may not come back here, but keep the list apart while it runs.
  std::vector<PendingStep> steps;
  steps.swap(pending_);
  pendingLoop_ = false;
  for (const PendingStep& step : steps) {
    // Points into the local `steps`, so it has to be reset before that list is cleared.
    spawnPose_ = step.posed ? &step : nullptr;
    if (step.play)
      PlayNow();
    else
      Step(step.dt);
  }
  spawnPose_ = nullptr;
  // Handing the emptied list back lets pending_ reuse its memory.
  steps.clear();
  pending_.swap(steps);
  pendingTime_ = 0.0f;
}

// Readers are const; a component is never made const, so catching up through
// a const reader changes an object that may be changed.
void ParticleSystem::CatchUp() const { const_cast<ParticleSystem*>(this)->CatchUp(); }

void ParticleSystem::Step(float dt) {
  dt = std::max(0.0f, dt);
  // Age and move what is alive.
  float keep = std::max(0.0f, 1.0f - drag * dt);
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity.y += kGravity * gravityModifier * dt;
    // With drag 2 and dt 0.1, `keep` is 0.8. Its floor of 0 makes strong drag stop a particle
    // instead of reversing it.
    p.velocity *= keep;
    p.position += p.velocity * dt;
    p.angle += p.spin * dt;
  }
  particles_.erase(
      std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
      particles_.end());
  if (!playing_) return;
  // Emit.
  float before = playTime_;
  playTime_ += dt;
  while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= playTime_ + 1e-6f) {
    // A burst from before this step is passed over, not fired late, unless the step starts at time
    // 0.
    if (bursts[nextBurst_].time + 1e-6f >= before || before == 0.0f) Emit(bursts[nextBurst_].count);
    ++nextBurst_;
  }
  if (rateOverTime > 0.0f) {
    // The fraction carries over: at 10 per second and dt 0.016 each step adds 0.16, so the seventh
    // reaches 1.12, emits one and keeps 0.12.
    emitCarry_ += rateOverTime * dt;
    int n = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(n);
    Emit(n);
  }
  if (playTime_ >= duration) {
    if (loop) {
      // The overshoot is kept so that the loop holds its rhythm: with duration 2, 2.01 becomes
      // 0.01, and bursts due by then fire in this same step.
      playTime_ -= std::max(1e-3f, duration);
      nextBurst_ = 0;
      while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= playTime_) Emit(bursts[nextBurst_++].count);
    } else {
      playing_ = false;
    }
  }
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleSystem::Update() {
  float dt = Time::deltaTime();
  // Bounds both the memory for kept steps and the length of one replay.
  constexpr std::size_t kMostKept = 4096;
  if (pendingLoop_ || (pending_.empty() && playing_ && loop)) {
    if (loop) {
      pending_.push_back(PoseNow(dt, false));
      pendingLoop_ = true;
      if (pending_.size() >= kMostKept) CatchUp();
      return;
    }
    CatchUp();  // no longer a loop: step as told from here
  }
  if (MayEmit()) {
    Simulate(dt);
    return;
  }
  if (!playing_ && particles_.empty()) {
    // Nothing left to step; what was kept would change nothing either.
    pending_.clear();
    pendingTime_ = 0.0f;
    return;
  }
  if (!(dt > 0.0f)) return;  // a step of no time changes nothing here
  if (pending_.empty()) {
    // The time until nothing is left: 0.2 of play time and a particle of lifetime 2 at age 0.5
    // give 1.5. Measured only when the list is empty, as kept steps do not age the particles.
    untilAllGone_ = playing_ ? std::max(0.0f, duration - playTime_) : 0.0f;
    for (const Particle& p : particles_) untilAllGone_ = std::max(untilAllGone_, p.lifetime - p.age);
  }
  // Needs no pose, because MayEmit() was false and so no particle will be spawned.
  pending_.push_back(PendingStep{dt});
  pendingTime_ += dt;
  // Well past the last particle's end (the margin dwarfs the rounding of a
  // few hundred additions), stepping would end in this same state.
  constexpr float kMargin = 1e-3f;
  if (pendingTime_ > untilAllGone_ + kMargin) {
    particles_.clear();
    playing_ = false;
    pending_.clear();
    pendingTime_ = 0.0f;
    return;
  }
  if (pending_.size() >= kMostKept) CatchUp();
}
