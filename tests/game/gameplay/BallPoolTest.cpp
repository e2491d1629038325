// The ball supply: holder, racks, money skins, and the general object pool.
#include "game/gameplay/ShootingFixture.h"

#include "game/gameplay/ObjectPool.h"

using namespace shooting_test;

namespace {
// A null pointer becomes "none", so a pick that hands out nothing fails the name comparison with
// readable text instead of crashing the test.
std::string NameOf(GameObject* go) { return go ? go->name() : std::string("none"); }
}  // namespace

// The holder has five balls more than the rack asks for, so supply is not the limit here. MakeRack
// sets maxBalls and the slots after adding the component, so a frame has to run before the rack's
// contents can be checked.
TEST(BallPoolRack, TwentyFiveBallsInRacksOfFive) {
  FreshWorld();
  MakeHolder(30);
  BallPool* pool = MakeRack(nullptr, {0, 0, -6}, 25);
  Engine::Tick(1.0f / 60.0f);

  ASSERT_EQ(pool->balls.size(), 25u);
  for (int i = 0; i < 25; ++i) {
    GameObject* ball = pool->balls[static_cast<std::size_t>(i)].get();
    EXPECT_EQ(ball->name(), std::to_string(i));
    EXPECT_EQ(ball->activeSelf(), i < 5) << "only the first rack of five is out";
    // Money skins show on the last ball of each rack and on all of the last two racks: balls 4, 9
    // and 14, then 15 to 24.
    EXPECT_EQ(ball->GetComponent<BasketBall>()->ballSkin->activeSelf(), i > 14 || i % 5 == 4) << "ball " << i;
    if (i < 5) {
      EXPECT_EQ(ball->transform()->position(), pool->ballsPos[static_cast<std::size_t>(i)]->position());
    }
  }
  EXPECT_EQ(pool->BallLeft(), 25);

  for (int i = 0; i < 5; ++i) EXPECT_EQ(NameOf(pool->GetBall()), std::to_string(i));
  EXPECT_EQ(pool->GetBall(), nullptr) << "the sixth pick of a rack";
  EXPECT_EQ(pool->BallLeft(), 20);

  pool->ResetBallPosition();
  EXPECT_EQ(pool->BallLeft(), 25) << "counts from maxBalls, not from the rack";
  for (int i = 0; i < 5; ++i) {
    // The second rack reuses the same five slots, so ball 5 stands where ball 0 stood and ball 9
    // where ball 4 stood.
    GameObject* ball = pool->balls[static_cast<std::size_t>(5 + i)].get();
    EXPECT_TRUE(ball->activeSelf());
    EXPECT_EQ(ball->transform()->position(), pool->ballsPos[static_cast<std::size_t>(i)]->position());
  }
  for (int i = 5; i < 10; ++i) EXPECT_EQ(NameOf(pool->GetBall()), std::to_string(i));
}

// Two racks want ten balls and the holder has eight. Only the sum is checked, so the test does not
// depend on which rack fills first.
TEST(BallPoolRack, RacksShareTheHolderAndStopWhenItRunsDry) {
  FreshWorld();
  BallHolder* holder = MakeHolder(8);
  BallPool* first = MakeRack(nullptr, {0, 0, -6}, 5);
  BallPool* second = MakeRack(nullptr, {3, 0, -6}, 5);
  LogCapture cap;
  Engine::Tick(1.0f / 60.0f);
  EXPECT_EQ(first->balls.size() + second->balls.size(), 8u);
  EXPECT_TRUE(cap.Contains("no ball left"));
  EXPECT_EQ(holder->GetBall(), nullptr);
  // A ball a rack has put away again counts as free for the holder.
  GameObject* taken = first->balls[0].get();
  // The holder had just returned null, so this ball is the only one it can hand out next.
  taken->SetActive(false);
  EXPECT_EQ(holder->GetBall(), taken);
}

TEST(ObjectPoolTest, HandsOutIdleCopiesAndQueuesEachOnce) {
  FreshWorld();
  auto* templ = GameObject::Create("Spark");
  templ->MarkAsTemplate();
  auto* pool = GameObject::Create("Pool")->AddComponent<ObjectPool>();
  // Awake ran already without a template: nothing made. Fill it as a scene would.
  pool->templateObject = templ;
  pool->count = 2;
  // Called by hand because the template and count were set after AddComponent. It queues two idle
  // copies, which a and b use up.
  pool->Awake();
  EXPECT_EQ(pool->idleCount(), 2u);
  GameObject* a = pool->GetObject();
  GameObject* b = pool->GetObject();
  GameObject* c = pool->GetObject();  // queue empty: a new copy
  ASSERT_TRUE(a && b && c);
  EXPECT_NE(a, b);
  EXPECT_NE(c, a);
  EXPECT_TRUE(c->activeSelf());
  EXPECT_EQ(c->transform()->parent(), pool->transform());
  pool->Putback(a);
  // A second return of the same object must not queue it again, or two later callers would share
  // one object.
  pool->Putback(a);
  EXPECT_EQ(pool->idleCount(), 1u);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(pool->GetObject(), a);
}
