// The minimal ball-through-hoop scene that the Godot peer benchmark builds,
// built on this engine, with the same figures printed in the same form
// ("RESULT key value"), so that bench/peer_compare.sh can set the two side by
// side.
//
// Scene: a floor, a rim of 24 capsules (tube radius 0.01, inner radius 0.23)
// around Q = (0, 3.05, 5.5), a 1.8×1.05×0.05 board at (0, 3.4, 5.9), a
// 0.3×0.01×0.3 trigger 0.25 below Q. A ball (r 0.12, mass 0.6, bounce 0.8
// against the statics, no damping) is launched every 2 s of game time from
// P = (0, 2.2, 0) with the velocity whose apex is 3 m above the release:
// even shots at Q, odd shots at Q + (0.35, 0, 0.35). Each ball goes 5 s after
// its launch; after 25 shots the run ends when the last one has gone (53 s of
// game time). Gravity 18 m/s² down. One fixed step per frame.
//
//   bench_peer_scene [--hz N] [--no-balls]
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "platform/app/Runtime.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace {
using Clock = std::chrono::steady_clock;

const Vector3 Q{0.0f, 3.05f, 5.5f};
const Vector3 P{0.0f, 2.2f, 0.0f};
constexpr float G = -18.0f;
constexpr float kApex = 3.0f;
constexpr float kRimInner = 0.23f;
constexpr float kTube = 0.01f;
constexpr int kSegments = 24;
const Vector3 kBoardSize{1.8f, 1.05f, 0.05f};
const Vector3 kBoardPos{0.0f, 3.4f, 5.9f};
const Vector3 kTriggerSize{0.3f, 0.01f, 0.3f};
constexpr float kTriggerDrop = 0.25f;
constexpr float kBall = 0.12f;
constexpr float kBallMass = 0.6f;
constexpr float kBounce = 0.8f;
constexpr int kShotPeriod = 2;
constexpr int kBallLife = 5;
constexpr int kShots = 25;
constexpr float kMissOffset = 0.35f;
constexpr float kPi = 3.14159265358979f;

Vector3 LaunchVelocity(const Vector3& from, const Vector3& aim, float g, float h) {
  Vector3 d{aim.x - from.x, 0.0f, aim.z - from.z};
  float dy = aim.y - from.y;
  float up = std::sqrt(-2.0f * h / g);
  float down = std::sqrt(2.0f * (dy - h) / g);
  return d / (up + down) + Vector3(0.0f, std::sqrt(-2.0f * g * h), 0.0f);
}

double NowUs() { return std::chrono::duration<double, std::micro>(Clock::now().time_since_epoch()).count(); }

struct Shot {
  int entries = 0;
  float cross = -1.0f;  // distance from the hoop axis where the centre crosses the rim plane going down
  float clearance = 1e9f;
};
std::vector<Shot> g_shots(kShots);

// Counts the balls that enter the trigger.
class HoopTrigger : public ComponentT<HoopTrigger> {
 public:
  int entries = 0;
  void OnTriggerEnter(Collider& other) override;
};

// Marks a ball with its shot.
class BallTag : public ComponentT<BallTag> {
 public:
  int shot = 0;
  int born = 0;
  Vector3 previous{0, 0, 0};
};

void HoopTrigger::OnTriggerEnter(Collider& other) {
  if (BallTag* tag = other.GetComponent<BallTag>()) {
    ++entries;
    ++g_shots[static_cast<std::size_t>(tag->shot)].entries;
  }
}

GameObject* Static(const std::string& name, const Vector3& at) {
  auto* go = GameObject::Create(name);
  go->transform()->set_position(at);
  return go;
}

void BuildScene(HoopTrigger*& trigger) {
  const PhysicsMaterial statics{1.0f, kBounce};  // contacts average both sides: 0.8 against the ball
  auto* floor = Static("Floor", {0.0f, -0.5f, 0.0f})->AddComponent<BoxCollider>();
  floor->set_size({200.0f, 1.0f, 200.0f});
  floor->set_material(statics);

  const float centre = kRimInner + kTube;
  const float segment = 2.0f * centre * std::tan(kPi / kSegments);
  for (int i = 0; i < kSegments; ++i) {
    float a = 2.0f * kPi * static_cast<float>(i) / kSegments;
    auto* go = Static("Rim" + std::to_string(i), Q + Vector3(centre * std::cos(a), 0.0f, centre * std::sin(a)));
    go->transform()->set_rotation(Quat::LookRotation(Vector3(-std::sin(a), 0.0f, std::cos(a)), Vec3::up));
    auto* cap = go->AddComponent<CapsuleCollider>();
    cap->set_direction(2);
    cap->set_radius(kTube);
    cap->set_height(segment + 2.0f * kTube);  // cap centres meet at the polygon's corners
    cap->set_material(statics);
  }

  auto* board = Static("Board", kBoardPos)->AddComponent<BoxCollider>();
  board->set_size(kBoardSize);
  board->set_material(statics);

  auto* trig = Static("Trigger", Q - Vector3(0.0f, kTriggerDrop, 0.0f));
  auto* box = trig->AddComponent<BoxCollider>();
  box->set_size(kTriggerSize);
  box->set_isTrigger(true);
  trigger = trig->AddComponent<HoopTrigger>();
}

std::deque<GameObject*> g_balls;

void Launch(int shot, int frame) {
  Vector3 aim = shot % 2 == 1 ? Q + Vector3(kMissOffset, 0.0f, kMissOffset) : Q;
  auto* go = GameObject::Create("Ball" + std::to_string(shot));
  go->transform()->set_position(P);
  auto* col = go->AddComponent<SphereCollider>();
  col->set_radius(kBall);
  col->set_material({1.0f, kBounce});
  auto* rb = go->AddComponent<Rigidbody>();
  rb->set_mass(kBallMass);
  rb->set_drag(0.0f);
  rb->set_angularDrag(0.0f);
  auto* tag = go->AddComponent<BallTag>();
  tag->shot = shot;
  tag->born = frame;
  tag->previous = P;
  rb->set_velocity(LaunchVelocity(P, aim, G, kApex));
  g_balls.push_back(go);
}

void Track(BallTag& tag) {
  Shot& s = g_shots[static_cast<std::size_t>(tag.shot)];
  Vector3 p = tag.transform()->position();
  Vector3 rel = p - Q;
  float rho = std::sqrt(rel.x * rel.x + rel.z * rel.z);
  float centre = kRimInner + kTube;
  float clear = std::sqrt((rho - centre) * (rho - centre) + rel.y * rel.y) - kTube - kBall;
  s.clearance = std::min(s.clearance, clear);
  const Vector3& pp = tag.previous;
  if (s.cross < 0.0f && pp.y >= Q.y && p.y < Q.y) {
    Vector3 c = pp + (p - pp) * ((pp.y - Q.y) / (pp.y - p.y)) - Q;
    s.cross = std::sqrt(c.x * c.x + c.z * c.z);
  }
  tag.previous = p;
}

double Median(std::vector<double> a) {
  if (a.empty()) return -1.0;
  std::sort(a.begin(), a.end());
  std::size_t k = a.size() / 2;
  return a.size() % 2 ? a[k] : 0.5 * (a[k - 1] + a[k]);
}

double Pct(std::vector<double> a, double q) {
  if (a.empty()) return -1.0;
  std::sort(a.begin(), a.end());
  return a[std::min(a.size() - 1, static_cast<std::size_t>(q * static_cast<double>(a.size())))];
}
}  // namespace

int main(int argc, char** argv) {
  int hz = 60;
  bool noBalls = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--hz") && i + 1 < argc) {
      hz = std::max(1, std::atoi(argv[++i]));
    } else if (!std::strcmp(argv[i], "--no-balls")) {
      noBalls = true;
    } else {
      std::fprintf(stderr, "usage: %s [--hz N] [--no-balls]\n", argv[0]);
      return 2;
    }
  }
  Log::SetVerbose(false);
  Runtime::Init();
  SceneManager::CreateEmptyScene("PeerScene");
  Physics::set_gravity({0.0f, G, 0.0f});
  const float step = 1.0f / static_cast<float>(hz);
  Time::set_fixedDeltaTime(step);
  HoopTrigger* trigger = nullptr;
  BuildScene(trigger);

  const int endFrame = (kShots - 1) * kShotPeriod * hz + kBallLife * hz;
  int frame = 0, shotsFired = 0, ticks = 0;
  std::vector<double> stepUs[4], frameUs[4];
  double firstUs = 0.0, lastEnd = 0.0, lastStart = 0.0;
  std::size_t ballsInLastStep = 0;
  // The script of one fixed step, as the peer's _physics_process does it,
  // run between the engine's steps; what lies outside it is the engine's.
  while (true) {
    double t0 = NowUs();
    if (frame == 0) {
      firstUs = t0;
      auto epoch =
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
      std::printf("RESULT first_physics_epoch_ms %lld\n", static_cast<long long>(epoch.count()));
    } else {
      std::size_t n = std::min<std::size_t>(ballsInLastStep, 3);
      stepUs[n].push_back(t0 - lastEnd);
      frameUs[n].push_back(t0 - lastStart);
    }
    while (!g_balls.empty() && frame - g_balls.front()->GetComponent<BallTag>()->born >= kBallLife * hz) {
      Object::Destroy(g_balls.front());
      g_balls.pop_front();
    }
    for (GameObject* b : g_balls) Track(*b->GetComponent<BallTag>());
    if (frame >= endFrame) break;
    if (!noBalls && shotsFired < kShots && frame == shotsFired * kShotPeriod * hz) Launch(shotsFired++, frame);
    ++frame;
    ballsInLastStep = g_balls.size();
    lastStart = t0;
    lastEnd = NowUs();
    Engine::Tick(step);  // one fixed step, then the rest of the frame
    ++ticks;
  }
  const double loopS = (NowUs() - firstUs) / 1e6;
  const double gameS = static_cast<double>(frame) / hz;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("RESULT engine backspin\n");
  std::printf("RESULT physics_hz %d\n", hz);
  std::printf("RESULT steps %d\n", frame);
  std::printf("RESULT game_s %.3f\n", gameS);
  std::printf("RESULT loop_wall_s %.4f\n", loopS);
  std::printf("RESULT loop_game_per_wall %.1f\n", gameS / loopS);
  std::printf("RESULT idle_frames %d physics_frames %.0f\n", ticks, std::round(Time::fixedTime() * hz));
  for (int n = 0; n < 4; ++n)
    if (!stepUs[n].empty())
      std::printf("RESULT step_us balls=%d n=%zu median=%.1f p90=%.1f frame_median=%.1f\n", n, stepUs[n].size(),
                  Median(stepUs[n]), Pct(stepUs[n], 0.9), Median(frameUs[n]));
  std::printf("RESULT peak_rss_kib %ld\n", usage.ru_maxrss);
  int perfect = 0, offset = 0;
  for (int s = 0; s < shotsFired; ++s) {
    const Shot& shot = g_shots[static_cast<std::size_t>(s)];
    bool made = shot.entries > 0;
    if (made && s % 2 == 0)
      ++perfect;
    else if (made)
      ++offset;
    std::printf("RESULT shot %d kind=%s entries=%d cross_offaxis_m=%.3f min_rim_clearance_m=%.3f\n", s,
                s % 2 == 0 ? "perfect" : "offset", shot.entries, shot.cross, shot.clearance);
  }
  std::printf("RESULT shots %d\n", shotsFired);
  std::printf("RESULT trigger_entries %d\n", trigger ? trigger->entries : 0);
  std::printf("RESULT makes_perfect %d/%d\n", perfect, (shotsFired + 1) / 2);
  std::printf("RESULT makes_offset %d/%d\n", offset, shotsFired / 2);
  std::fflush(stdout);
  // Leave without tearing the scene down, as the peer's process does.
  std::_Exit(0);
}
