#pragma once
#include <cstdint>
#include <random>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

// Bursts of sparks and confetti. Simulated in game time in Update (so it runs,
// and can be tested, without any drawing); the renderer draws the particles as
// camera-facing soft discs, or as spinning paper rectangles for confetti.
//
// Once a system can emit nothing more, what is left (ageing, falling, dying)
// depends only on the frames' times, so Update keeps those times and the steps
// run when someone next looks: every reader below catches up first, in the
// same steps, with the same results. A system nobody looks at (a headless
// run draws nothing) lets its last particles die without moving them.
//
// A playing loop never stops by itself, so its steps (spawns included) wait
// the same way, each with where the object stood in its frame; so does a
// Play while steps wait. A setting changed while steps wait applies to them
// too: change settings before Play, or after a look.
class ParticleSystem : public ComponentT<ParticleSystem> {
 public:
  struct MinMax {
    float min = 1, max = 1;
    MinMax() = default;
    MinMax(float v) : min(v), max(v) {}
    MinMax(float a, float b) : min(a), max(b) {}
  };
  struct Burst {
    float time = 0;  // seconds after Play
    int count = 10;
  };
  enum class Shape { Sphere, Cone, Box };
  enum class Look { Soft, Confetti };
  struct Particle {
    Vector3 position, velocity;
    Color color;
    float size, age, lifetime;
    float angle, spin;  // degrees, degrees per second
    Vector3 axis;       // confetti tumble axis
  };

  // Main settings.
  float duration = 1.0f;
  bool loop = false;
  bool playOnAwake = false;
  MinMax startLifetime{1.0f, 1.6f};
  MinMax startSpeed{2.0f, 4.0f};
  MinMax startSize{0.08f, 0.16f};
  std::vector<Color> startColors{Color::White()};
  float gravityModifier = 1.0f;
  float drag = 0.5f;  // fraction of velocity lost per second
  int maxParticles = 400;
  // Emission.
  float rateOverTime = 0.0f;
  std::vector<Burst> bursts{{0.0f, 30}};
  // Shape: where particles start (around the object's position) and where they head.
  Shape shape = Shape::Cone;
  float shapeRadius = 0.1f;
  float coneAngle = 30.0f;  // around the object's up axis
  Vector3 boxSize{1, 0, 1};
  Look look = Look::Soft;
  // Size at the end of a particle's life, as a fraction of its start size.
  float endSizeFactor = 0.3f;
  bool fadeOut = true;

  ParticleSystem();
  ParticleSystem(const ParticleSystem& other);

  void Play();
  // Stops emitting; live particles finish unless `clear`.
  void Stop(bool clear = false);
  void Emit(int count);
  void Clear();
  bool isPlaying() const;
  bool isEmitting() const { return isPlaying(); }
  bool IsAlive() const;
  int particleCount() const { return static_cast<int>(particles().size()); }
  const std::vector<Particle>& particles() const;
  // Advances by `dt` seconds (Update does this with the frame's game time).
  void Simulate(float dt);
  // Makes the random stream repeatable.
  void SetSeed(std::uint32_t seed);

  void OnEnable() override;
  void Update() override;

 private:
  float Sample(const MinMax& r);
  void SpawnOne();
  void Step(float dt);
  // True while a later step may still spawn (spawning reads the random stream
  // and where the object is at that moment, so those steps cannot wait).
  bool MayEmit() const;
  // Runs the steps kept since the last look.
  void CatchUp();
  void CatchUp() const;

  // Frame times not yet stepped, and their sum; `untilAllGone_` is how long
  // the particles alive when keeping began (and the play) have left at most.
  // A kept step of a playing loop, or a kept Play, carries the object's pose
  // of its frame for the particles it spawns.
  struct PendingStep {
    float dt = 0.0f;
    bool play = false;  // a Play, not a step
    bool posed = false;
    Vector3 origin{0.0f};
    Quaternion rotation{1, 0, 0, 0};
  };
  std::vector<PendingStep> pending_;
  float pendingTime_ = 0.0f;
  float untilAllGone_ = 0.0f;
  // The kept steps end in a playing loop (what Update and Play check, instead
  // of the state they have not reached yet).
  bool pendingLoop_ = false;
  // Where spawns start while a kept step runs.
  const PendingStep* spawnPose_ = nullptr;
  PendingStep PoseNow(float dt, bool play) const;
  void PlayNow();

  std::vector<Particle> particles_;
  std::minstd_rand rng_;
  bool playing_ = false;
  float playTime_ = 0.0f;
  float emitCarry_ = 0.0f;
  std::size_t nextBurst_ = 0;
};
