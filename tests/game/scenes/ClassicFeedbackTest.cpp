#include <algorithm>
#include <cmath>
#include <set>

#include "ClassicSceneFixture.h"
#include "game/controllers/AchievementManager.h"
#include "game/controllers/AiPlayerController.h"
#include "game/controllers/ReinforcementController.h"
#include "game/scenes/CourtBuilder.h"
#include "game/ui/AchievementItem.h"
#include "game/ui/FloatingText.h"
#include "game/ui/PowerMeterLook.h"
#include "game/ui/ScoreSides.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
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
  pc->transform()->set_position(pc->transform()->position() - 0.05f * pc->transform()->right());
  const Vector2 second = shownWordAt();
  const Vector3 moved = Camera::main()->WorldToScreenPoint(praise->transform()->position());
  EXPECT_NEAR(second.x, moved.x, 2.0f);
  EXPECT_NEAR(second.y, moved.y, 2.0f);
  EXPECT_GT(std::fabs(second.x - first.x), 10.0f);
}

// A one-on-one's score names its sides and sits clear of every button.
TEST_F(ClassicSceneTest, OneOnOneScoreNamesBothSidesClearOfTheButtons) {
  for (const char* cohort : {"AiMode1", "AiMode2"}) {
    SCOPED_TRACE(cohort);
    ABTestController::test = cohort;
    Load();
    Frames(3);
    HoopGameManager* m = HoopGameManager::Instance();
    Text* score = m->textScore.get();
    ASSERT_TRUE(score->gameObject()->activeInHierarchy());
    Transform* t = score->transform();
    Text* you = t->Find("YouLabel")->gameObject()->GetComponent<Text>();
    Text* rival = t->Find("OpponentLabel")->gameObject()->GetComponent<Text>();
    EXPECT_TRUE(you->gameObject()->activeInHierarchy());
    EXPECT_EQ(you->text, "YOU");
    EXPECT_EQ(rival->text, ScoreSides::OpponentName(m->opponent->gameObject()->name()));
    EXPECT_TRUE(rival->text == "BLUE" || rival->text == "GREEN") << rival->text;
    Rect s;
    ASSERT_TRUE(UIWalker::ScreenRect(score->gameObject(), s));
    for (GameObject* root : SceneManager::GetActiveScene()->GetRootGameObjects())
      for (Button* b : root->GetComponentsInChildren<Button>()) {
        Rect r;
        if (!b->gameObject()->activeInHierarchy() || !UIWalker::ScreenRect(b->gameObject(), r)) continue;
        const bool overlap = r.x < s.x + s.width && s.x < r.x + r.width && r.y < s.y + s.height && s.y < r.y + r.height;
        EXPECT_FALSE(overlap) << b->gameObject()->name();
      }
    ABTestController::test.reset();
  }
  // Solo: the bare score, no side names.
  Load();
  Frames(3);
  Transform* t = HoopGameManager::Instance()->textScore->transform();
  EXPECT_FALSE(t->Find("YouLabel")->gameObject()->activeSelf());
}

// The fill warms as it nears full and turns gold where it reads as a perfect.
TEST(PowerMeterLookColors, FillWarmsTowardsFull) {
  const Color low = PowerMeterLook::FillColor(0.2f, 0.99f);
  const Color near = PowerMeterLook::FillColor(0.95f, 0.99f);
  const Color full = PowerMeterLook::FillColor(1.0f, 0.99f);
  EXPECT_EQ(PowerMeterLook::FillColor(0.5f, 0.99f), low);
  EXPECT_GT(near.r, low.r);
  EXPECT_LT(near.g, low.g);
  EXPECT_EQ(full, PowerMeterLook::FillColor(0.99f, 0.99f));
  EXPECT_NE(full, near);
}

// Every spot of a perfect solo game: the hoop and each ball's arc, up to its
// drop into the hoop, stay in the frame the player sees.
TEST_F(ClassicSceneTest, HoopAndArcStayInFrameOnEverySpot) {
  GameConfig::Get().autoplay = GameConfig::Autoplay::Perfect;
  Load();
  HoopGameManager* m = HoopGameManager::Instance();
  const Vector3 rim = m->lookTarget->transform()->position() + Vector3(0, CourtBuilder::kRimHeight, 0);
  int checked = 0;
  std::set<GameObject*> landed;
  float highest = 0.0f;  // highest viewport y of a ball in flight
  Frames(2);             // the cameras placed
  ASSERT_TRUE(RunUntil(
      [&] {
        Camera* cam = Camera::main();
        const Vector3 hoop = cam->WorldToViewportPoint(rim);
        EXPECT_TRUE(hoop.z > 0 && hoop.x > 0.05f && hoop.x < 0.95f && hoop.y > 0.05f && hoop.y < 0.95f)
            << "hoop at " << hoop.x << ", " << hoop.y << " after " << PlayerController::Instance()->shots << " shots";
        for (GameObject* root : SceneManager::GetActiveScene()->GetRootGameObjects())
          for (Rigidbody* body : root->GetComponentsInChildren<Rigidbody>()) {
            GameObject* ball = body->gameObject();
            if (ball->tag() != "playerBall" || body->isKinematic()) continue;
            // Until it first comes down through the rim's height.
            if (landed.count(ball)) continue;
            if (body->velocity().y < 0 && ball->transform()->position().y < rim.y + 0.2f) {
              landed.insert(ball);
              continue;
            }
            const Vector3 v = cam->WorldToViewportPoint(ball->transform()->position());
            ++checked;
            highest = std::max(highest, v.y);
            EXPECT_TRUE(v.z > 0 && v.x > 0.0f && v.x < 1.0f && v.y > 0.0f && v.y < 1.0f)
                << "ball at " << v.x << ", " << v.y << " after " << PlayerController::Instance()->shots << " shots";
          }
        return matchesEnded > 0;
      },
      240.0f));
  EXPECT_GT(checked, 25 * 20);
  // Below the top bar and the score (the top fifth of the screen).
  EXPECT_LT(highest, 0.8f);
}
