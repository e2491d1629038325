#include <algorithm>
#include <cmath>

#include "ClassicSceneFixture.h"
#include "game/controllers/AchievementManager.h"
#include "game/controllers/ReinforcementController.h"
#include "game/ui/AchievementItem.h"
#include "game/ui/FloatingText.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIWalker.h"

namespace {
Vector2 CentreOf(const GameObject* widget) {
  Rect r;
  EXPECT_TRUE(UIWalker::ScreenRect(widget, r));
  return r.center();
}
void TapAt(Vector2 at) {
  Input::Push({PointerEvent::Kind::Move, at});
  Input::Push({PointerEvent::Kind::Press, at});
  Engine::Tick(1.0f / 60.0f);
  Input::Push({PointerEvent::Kind::Release, at});
  Engine::Tick(1.0f / 60.0f);
}
// The drawing order of an object's widget (later draws on top), or -1.
int DrawDepth(const GameObject* object) {
  int depth = -1;
  UIWalker::Walk([&](const UINode& n) {
    if (n.object == object) depth = n.depth;
    return true;
  });
  return depth;
}
}  // namespace

// A claim in the open achievements panel, pressed through the pointer: its
// "+50" rises over the panel, drawn after it, while the panel is still open.
TEST_F(ClassicSceneTest, ClaimedRewardRisesOverTheOpenPanel) {
  Load();
  Frames(2);
  auto& list = AchievementManager::Instance().AchievementsList;
  ASSERT_FALSE(list.empty());
  list.front().ProgressCurrent = list.front().ProgressTarget;
  list.front().UnlockedStatus = true;
  HoopGameManager* m = HoopGameManager::Instance();
  m->ShowAchievementUI(true);
  Frames(2);
  AchievementItem* row = nullptr;
  for (AchievementItem* r : m->achievementsUI->GetComponentsInChildren<AchievementItem>())
    if (r->gameObject()->activeInHierarchy() && r->button->interactable) row = r;
  ASSERT_NE(row, nullptr) << "a claimable row";
  const int coins = m->coins;
  TapAt(CentreOf(row->button->gameObject()));
  EXPECT_EQ(m->coins, coins + 50);
  FloatingText* reward = nullptr;
  for (GameObject* root : SceneManager::GetActiveScene()->GetRootGameObjects())
    for (FloatingText* f : root->GetComponentsInChildren<FloatingText>(true)) reward = f;
  ASSERT_NE(reward, nullptr);
  ASSERT_TRUE(reward->gameObject()->activeInHierarchy());
  EXPECT_EQ(reward->text->text, "+50");
  ASSERT_TRUE(m->achievementsUI->activeInHierarchy());
  GameObject* box = m->achievementsUI->transform()->Find("Box")->gameObject();
  EXPECT_GT(DrawDepth(reward->gameObject()), DrawDepth(box)) << "drawn over the panel";
  EXPECT_GT(DrawDepth(reward->gameObject()), DrawDepth(row->gameObject()));
}

// The praise word stands where the point beside the shooter appears on
// screen, and moves with the shooter.
TEST_F(ClassicSceneTest, PraiseWordStandsBesideTheShooter) {
  Load();
  Frames(2);
  ReinforcementController* praise = ReinforcementController::Instance();
  PlayerController* pc = PlayerController::Instance();
  ASSERT_NE(praise, nullptr);
  auto shownWordAt = [&]() -> Vector2 {
    praise->ShowPositive(0.0f);
    Frames(3);
    GameObject* word = praise->_positiveReinforcement[static_cast<std::size_t>(praise->CurrentWord())].get();
    EXPECT_TRUE(word->activeInHierarchy());
    return CentreOf(word);
  };
  const Vector2 first = shownWordAt();
  const Vector3 expected = Camera::main()->WorldToScreenPoint(praise->transform()->position());
  EXPECT_NEAR(first.x, expected.x, 2.0f);
  EXPECT_NEAR(first.y, expected.y, 2.0f);
  // By the shooter on screen, not over the hoop.
  const Vector3 head = Camera::main()->WorldToScreenPoint(pc->transform()->position() + Vector3(0, 1.8f, 0));
  EXPECT_LT(std::hypot(first.x - head.x, first.y - head.y), 200.0f) << head.x << ", " << head.y;

  // The shooter steps a little to its left: the word follows.
  pc->transform()->set_position(pc->transform()->position() - 0.1f * pc->transform()->right());
  const Vector2 second = shownWordAt();
  const Vector3 moved = Camera::main()->WorldToScreenPoint(praise->transform()->position());
  EXPECT_NEAR(second.x, moved.x, 2.0f);
  EXPECT_NEAR(second.y, moved.y, 2.0f);
  EXPECT_GT(std::fabs(second.x - first.x), 20.0f);
}
