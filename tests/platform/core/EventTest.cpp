/*
 * Checks three small core services: event delivery, seeded random numbers and captured log
 * messages.
 */
#include <gtest/gtest.h>

#include "platform/core/Event.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

TEST(EventTest, DeliversInOrderAndHonoursRemovalDuringDelivery) {
  Event<int> e;
  std::vector<std::string> seen;
  // Declared before the first handler, which captures it by reference; the real token is only
  // known after the second Subscribe.
  Event<int>::Token second = 0;
  e.Subscribe([&](int v) {
    seen.push_back(std::string("a").append(std::to_string(v)));
    // Runs before b's turn, so b misses even the first Invoke. On the second Invoke the token is
    // already gone, and removing it again must do no harm.
    e.Unsubscribe(second);
  });
  second = e.Subscribe([&](int v) { seen.push_back(std::string("b").append(std::to_string(v))); });
  e.Subscribe([&](int v) { seen.push_back(std::string("c").append(std::to_string(v))); });
  e.Invoke(1);
  e.Invoke(2);
  EXPECT_EQ(seen, (std::vector<std::string>{"a1", "c1", "a2", "c2"}));
}

TEST(RandomTest, RangesFollowTheEngineConventions) {
  Random::InitState(7);
  bool sawLow = false;
  for (int i = 0; i < 2000; ++i) {
    // Integer ranges leave out the upper bound, while float ranges may return it.
    int v = Random::Range(0, 3);
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 3);
    sawLow |= v == 0;
    float f = Random::Range(0.9f, 1.0f);
    EXPECT_GE(f, 0.9f);
    EXPECT_LE(f, 1.0f);
  }
  EXPECT_TRUE(sawLow);
  // Equal bounds give that bound back.
  EXPECT_EQ(Random::Range(5, 5), 5);
  Random::InitState(42);
  float a = Random::value();
  Random::InitState(42);
  EXPECT_EQ(a, Random::value());
}

TEST(LogTest, CaptureSeesExactMessages) {
  LogCapture cap;
  Log::Warning("There is more than one manager of this type in this scene : UIManager");
  EXPECT_TRUE(cap.Contains(LogLevel::Warning, "There is more than one manager of this type in this scene : UIManager"));
  // The text matches, but the entry is a warning, so the level must filter it out.
  EXPECT_FALSE(cap.Contains(LogLevel::Error, "There is"));
}
