#include <gtest/gtest.h>

#include "platform/app/Runtime.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineState.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Debug.h"
#include "platform/render/ParticleSystem.h"

class ParticleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EngineState::Reset();
    SceneManager::CreateEmptyScene();
    ps = GameObject::Create("fx")->AddComponent<ParticleSystem>();
    ps->startLifetime = {1.0f, 1.0f};
    ps->bursts = {{0.0f, 30}, {0.5f, 10}};
  }
  // A twin of `ps` that no Update reaches: the tests step it by hand.
  static ParticleSystem* MakeReference() {
    GameObject* refObject = GameObject::Create("reference");
    auto* ref = refObject->AddComponent<ParticleSystem>();
    refObject->SetActive(false);
    return ref;
  }
  // `ps` and `ref` hold the same particles, bit for bit, and both play or not.
  void ExpectSame(const ParticleSystem* ref, const char* when) const {
    const auto& a = ps->particles();
    const auto& b = ref->particles();
    ASSERT_EQ(a.size(), b.size()) << when;
    for (std::size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(a[i].position, b[i].position) << when << " particle " << i;
      EXPECT_EQ(a[i].velocity, b[i].velocity) << when << " particle " << i;
      EXPECT_EQ(a[i].color, b[i].color) << when << " particle " << i;
      EXPECT_EQ(a[i].age, b[i].age) << when << " particle " << i;
      EXPECT_EQ(a[i].angle, b[i].angle) << when << " particle " << i;
    }
    EXPECT_EQ(ps->isPlaying(), ref->isPlaying()) << when;
  }
  ParticleSystem* ps = nullptr;
};

TEST_F(ParticleTest, BurstsEmitOnScheduleAndParticlesDie) {
  Engine::Tick(1 / 60.f);
  EXPECT_EQ(ps->particleCount(), 0) << "nothing before Play";
  ps->Play();
  EXPECT_EQ(ps->particleCount(), 30) << "a burst at 0 appears at once";
  for (int i = 0; i < 33; ++i) Engine::Tick(1 / 60.f);
  EXPECT_EQ(ps->particleCount(), 40);
  for (int i = 0; i < 60; ++i) Engine::Tick(1 / 60.f);
  EXPECT_FALSE(ps->isPlaying()) << "one second long, not looping";
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleTest, EmitRespectsTheCapAndLeavesTheGameRandomAlone) {
  Random::InitState(5);
  float expected = Random::value();
  Random::InitState(5);
  ps->maxParticles = 25;
  ps->Emit(100);
  EXPECT_EQ(ps->particleCount(), 25);
  EXPECT_EQ(Random::value(), expected);
  // Gravity pulls them down over time.
  float y0 = 0;
  for (auto& p : ps->particles()) y0 += p.velocity.y;
  ps->Simulate(0.5f);
  float y1 = 0;
  for (auto& p : ps->particles()) y1 += p.velocity.y;
  EXPECT_LT(y1, y0);
}

TEST_F(ParticleTest, LoopingSystemsBurstAgainUntilStopped) {
  ps->loop = true;
  ps->bursts = {{0.0f, 5}};
  ps->startLifetime = {10.0f, 10.0f};
  ps->Play();
  for (int i = 0; i < 150; ++i) Engine::Tick(1 / 60.f);  // 2.5 s: bursts at 0, 1, 2
  EXPECT_EQ(ps->particleCount(), 15);
  ps->Stop(true);
  EXPECT_EQ(ps->particleCount(), 0);
  Engine::Tick(1 / 60.f);
  EXPECT_EQ(ps->particleCount(), 0);
}

// A system stepped by hand every frame and one left to Update and read only
// now and then (or never, as in a headless run) must agree whenever the
// second is read, and leave their random streams in step for the next play.
TEST_F(ParticleTest, ReadingLateGivesWhatSteppingEveryFrameGives) {
  ParticleSystem* ref = MakeReference();
  for (ParticleSystem* s : {ps, ref}) {
    s->bursts = {{0.0f, 30}, {0.3f, 10}};
    s->startLifetime = {1.4f, 1.4f};
    s->SetSeed(7);
  }
  auto same = [&](const char* when) { ExpectSame(ref, when); };
  const float steps[] = {1 / 60.f, 1 / 30.f, 0.0f, 1 / 144.f};
  for (int round = 0; round < 3; ++round) {
    ps->Play();
    ref->Play();
    for (int i = 0; i < 150; ++i) {
      // The emitter moves: spawns must still see where it is at their frame.
      ps->transform()->set_position({0.01f * i, 0, 0});
      ref->transform()->set_position({0.01f * i, 0, 0});
      Engine::Tick(steps[i % 4]);
      ref->Simulate(steps[i % 4]);
      if (round == 0 && i % 37 == 0) same("now and then");
      if (round == 1 && i == 110) same("near the last particles' end");
    }
    if (round < 2) same("after the play");
  }
  EXPECT_FALSE(ps->IsAlive());
  ps->Emit(5);
  ref->Emit(5);
  same("a later emit");
}

// A playing loop nobody reads keeps its frames, spawns included, until a
// look or a Play: then it must stand where one stepped every frame stands.
TEST_F(ParticleTest, ALoopReadLateGivesWhatSteppingEveryFrameGives) {
  ParticleSystem* ref = MakeReference();
  for (ParticleSystem* s : {ps, ref}) {
    s->loop = true;
    s->playOnAwake = true;
    s->rateOverTime = 40.0f;
    s->bursts = {{0.2f, 3}};
    s->startLifetime = {0.3f, 0.5f};
    s->shape = ParticleSystem::Shape::Sphere;
    s->SetSeed(3);
  }
  auto same = [&](const char* when) { ExpectSame(ref, when); };
  auto frames = [&](int n, int from) {
    for (int i = from; i < from + n; ++i) {
      Vector3 at{0.02f * i, 1.0f, -0.01f * i};
      Quaternion turn = Quat::AngleAxis(3.0f * i, Vec3::up);
      for (ParticleSystem* s : {ps, ref}) s->transform()->SetPositionAndRotation(at, turn);
      Engine::Tick(1 / 60.f);
      if (ps->gameObject()->activeInHierarchy()) ref->Simulate(1 / 60.f);
    }
  };
  ps->Play();
  ref->Play();
  frames(50, 0);
  same("a look while playing");
  frames(40, 50);
  ps->Play();  // behind kept frames
  ref->Play();
  frames(40, 90);
  // Put away and brought back: the play on enable waits behind the kept frames too.
  ps->gameObject()->SetActive(false);
  frames(10, 130);
  ps->gameObject()->SetActive(true);
  ref->Play();
  frames(30, 140);
  same("after a play on enable");
  frames(20, 170);
  ps->Stop();
  ref->Stop();
  same("stopped");
  frames(60, 190);
  same("all gone");
  EXPECT_FALSE(ps->IsAlive());
}

TEST(DebugLines, LastTheirDurationAndAtLeastOneFrame) {
  EngineState::Reset();
  SceneManager::CreateEmptyScene();
  Debug::Clear();
  Debug::DrawLine({0, 0, 0}, {1, 0, 0});
  Debug::DrawLine({0, 0, 0}, {0, 1, 0}, Color::Green(), 0.5f);
  EXPECT_EQ(Debug::lines().size(), 2u);
  Engine::Tick(1 / 60.f);
  EXPECT_EQ(Debug::lines().size(), 1u);
  for (int i = 0; i < 30; ++i) Engine::Tick(1 / 60.f);
  EXPECT_TRUE(Debug::lines().empty());
}
