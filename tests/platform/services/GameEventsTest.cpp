/*
 * Checks the event hub that links raisers and subscribers by the type of the event alone. Raise
 * runs the handlers before it returns, so the tests look at the results right after the call, and
 * tokens from Subscribe pick out the handler to remove.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/EngineState.h"
#include "platform/services/GameEvents.h"

namespace {

struct Ping {
  std::string name;
};
struct Other {
  int value = 0;
};

class GameEventsTest : public ::testing::Test {
 protected:
  void SetUp() override { EngineState::Reset(); }
  void TearDown() override { EngineState::Reset(); }
};

TEST_F(GameEventsTest, RaiseReachesSubscribersOfTheTypeInOrderInsideTheCall) {
  std::vector<std::string> heard;
  GameEvents::Subscribe<Ping>([&](const Ping& p) { heard.push_back("a:" + p.name); });
  GameEvents::Subscribe<Other>([&](const Other&) { heard.push_back("other"); });
  auto b = GameEvents::Subscribe<Ping>([&](const Ping& p) { heard.push_back("b:" + p.name); });
  GameEvents::Raise(Ping{"x"});
  EXPECT_EQ(heard, (std::vector<std::string>{"a:x", "b:x"}));

  GameEvents::Unsubscribe<Ping>(b);
  GameEvents::Unsubscribe<Ping>(b);  // twice is harmless
  GameEvents::Raise(Ping{"y"});
  EXPECT_EQ(heard.back(), "a:y");
  EXPECT_EQ(GameEvents::Count<Ping>(), 1u);
}

TEST_F(GameEventsTest, ChangesDuringADeliveryTakeEffectAsDocumented) {
  int first = 0, second = 0, late = 0;
  // Captured by reference, because the token exists only after the second Subscribe; the first
  // handler reads it when it runs.
  GameEvents::Token secondToken = 0;
  GameEvents::Subscribe<Ping>([&](const Ping&) {
    ++first;
    GameEvents::Unsubscribe<Ping>(secondToken);
    // Each delivery adds another handler. The second Raise calls the one from the first and adds
    // one that stays silent, so late is 1, not 2.
    GameEvents::Subscribe<Ping>([&](const Ping&) { ++late; });
  });
  secondToken = GameEvents::Subscribe<Ping>([&](const Ping&) { ++second; });
  GameEvents::Raise(Ping{});
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);  // removed before its turn
  EXPECT_EQ(late, 0);    // added during the delivery
  GameEvents::Raise(Ping{});
  EXPECT_EQ(late, 1);
}

}  // namespace
