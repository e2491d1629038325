/*
 * Checks when a Sequence coroutine resumes and what ends it. Each test starts one on a component,
 * advances the engine with Frames, and reads the log or counter the coroutine left behind. The
 * body runs up to its first co_await inside StartSequence; after that it moves on only as frames
 * pass. SequenceRunner holds the running sequences, so its count and handles show whether a
 * finished or stopped one has really gone.
 */
#include "CoreFixture.h"

#include "platform/core/Sequence.h"

namespace {
class Stepper : public ComponentT<Stepper> {
 public:
  std::vector<std::string> log;
  bool ready = false;
  Sequence Steps() {
    log.push_back("1");
    co_await Wait(1.0f);
    // Tenths of a second, rounded: 1.0 s gives 10.5, cut to 10, so small float errors in the
    // summed frame times do not change "2@10".
    log.push_back(std::string("2@").append(std::to_string(static_cast<int>(Time::time() * 10 + 0.5f))));
    co_await NextFrame();
    log.push_back("3");
    co_await WaitUntil([this] { return ready; });
    log.push_back("4");
    // The parent stays suspended until Child has ended, which puts "6" after "5b".
    co_await Child();
    log.push_back("6");
  }
  Sequence Child() {
    log.push_back("5a");
    co_await Wait(0.5f);
    log.push_back("5b");
  }
  Sequence Forever() {
    for (;;) {
      ++ticks;
      co_await NextFrame();
    }
  }
  int ticks = 0;
};
}  // namespace

using SequenceTest = CoreTest;

TEST_F(SequenceTest, StepsRunInGameTime) {
  auto* s = GameObject::Create("s")->AddComponent<Stepper>();
  s->StartSequence(s->Steps());
  EXPECT_EQ(s->log, (std::vector<std::string>{"1"}));  // runs to the first wait at once
  // 59 frames make 0.983 s, just short of the 1 s wait; the next frame completes it.
  Frames(59, 1.0f / 60);
  EXPECT_EQ(s->log.size(), 1u);
  Frames(1, 1.0f / 60);
  ASSERT_EQ(s->log.size(), 2u);
  EXPECT_EQ(s->log[1], "2@10");
  Frames(1);
  EXPECT_EQ(s->log.back(), "3");
  Frames(5);
  EXPECT_EQ(s->log.back(), "3");
  s->ready = true;
  Frames(1);
  EXPECT_EQ(s->log.back(), "5a");  // the child starts in the same frame
  Frames(30);
  EXPECT_EQ(s->log, (std::vector<std::string>{"1", "2@10", "3", "4", "5a", "5b", "6"}));
  EXPECT_EQ(SequenceRunner::Count(), 0);
}

TEST_F(SequenceTest, WaitFollowsTimeScale) {
  auto* s = GameObject::Create("s")->AddComponent<Stepper>();
  s->StartSequence(s->Steps());
  Time::set_timeScale(0.5f);
  Frames(90);  // 1.5 s of real time = 0.75 s of game time
  EXPECT_EQ(s->log.size(), 1u);
  // 120 frames are now 2 s of real time, which is the 1 s of game time the wait needs.
  Frames(30);
  EXPECT_EQ(s->log.size(), 2u);
  Time::set_timeScale(0.0f);
  s->ready = true;
  Frames(100);
  // Frames and conditions still advance at time scale 0; timed waits do not.
  EXPECT_EQ(s->log.back(), "5a");
}

TEST_F(SequenceTest, DeactivationStopsButDisablingDoesNot) {
  auto* go = GameObject::Create("s");
  auto* s = go->AddComponent<Stepper>();
  auto h = s->StartSequence(s->Forever());
  Frames(3);
  // Later counts are taken relative to this one, as the start itself already ticked once.
  int t = s->ticks;
  s->set_enabled(false);
  Frames(3);
  EXPECT_EQ(s->ticks, t + 3);
  EXPECT_TRUE(SequenceRunner::IsRunning(h));
  go->SetActive(false);
  EXPECT_FALSE(SequenceRunner::IsRunning(h));
  // Activating the object again does not revive the stopped sequence, so the count stays put.
  go->SetActive(true);
  Frames(3);
  EXPECT_EQ(s->ticks, t + 3);
  // Starting on an inactive object is refused.
  go->SetActive(false);
  EXPECT_FALSE(s->StartSequence(s->Forever()));
}

TEST_F(SequenceTest, StopByHandleAllAndDestruction) {
  auto* go = GameObject::Create("s");
  auto* s = go->AddComponent<Stepper>();
  auto a = s->StartSequence(s->Forever());
  auto b = s->StartSequence(s->Forever());
  s->StopSequence(a);
  EXPECT_FALSE(SequenceRunner::IsRunning(a));
  EXPECT_TRUE(SequenceRunner::IsRunning(b));
  s->StopAllSequences();
  EXPECT_FALSE(SequenceRunner::IsRunning(b));
  auto c = s->StartSequence(s->Steps());
  Object::Destroy(go);
  // Destroy takes effect at the end of a frame, so one has to run first.
  Frames(1);
  EXPECT_FALSE(SequenceRunner::IsRunning(c));
  EXPECT_EQ(SequenceRunner::Count(), 0);
}

TEST_F(SequenceTest, OverlappingSequencesAllRunToTheirEnd) {
  // A newer sequence does not cancel an older one.
  struct Hint : ComponentT<Hint> {
    int hides = 0;
    Sequence HideCO() {
      co_await Wait(1.5f);
      ++hides;
    }
  };
  auto* h = GameObject::Create("h")->AddComponent<Hint>();
  h->StartSequence(h->HideCO());
  Frames(30);
  h->StartSequence(h->HideCO());
  // The first hint is now 91 frames old, past its 1.5 s; the second has waited only 61.
  Frames(61);
  EXPECT_EQ(h->hides, 1);
  Frames(30);
  EXPECT_EQ(h->hides, 2);
}
