/*
 * Feeds pointer events to a SwipeController and compares what it reports to an ISwipeController on
 * the same object. Each event is pushed and followed by a frame, so the detector sees a drag as a
 * sequence of frames. The cases cover units and sensitivity, a drag running into a widget, and a
 * paused game.
 */
#include "packages/tech/ISwipeController.h"
#include "packages/tech/SwipeController.h"
#include "platform/core/Time.h"
#include "platform/ui/UIFixture.h"

namespace {

// Writes down what the detector reports.
class SwipeLog : public ComponentT<SwipeLog>, public ISwipeController {
 public:
  std::vector<float> starts, moves, ends;
  void OnStartMove(float p) override { starts.push_back(p); }
  void OnMove(float o) override { moves.push_back(o); }
  void OnEndMove(float p) override { ends.push_back(p); }
  // Sums the offsets, giving the whole distance however many frames it was spread over.
  float moved() const {
    float s = 0;
    for (float m : moves) s += m;
    return s;
  }
};

class SwipeControllerTest : public UITest {
 protected:
  void Make(InputController::PositionType type = InputController::PositionType::SCREEN, float sensitivity = 1.0f) {
    auto* go = GameObject::Create("Swipe");
    log = go->AddComponent<SwipeLog>();
    swipe = go->AddComponent<SwipeController>();
    swipe->m_PositionType = type;
    swipe->m_Sensitivity = sensitivity;
    // A frame runs before any input so that both components have started.
    Frame();
  }
  // x stays fixed, since the drags and the expected reports vary only along y.
  void Push(PointerEvent::Kind kind, float y) { Input::Push({kind, {270.0f, y}}); }
  // Press at y0, move through ys one frame each, release at the last.
  void Drag(float y0, std::initializer_list<float> ys) {
    Push(PointerEvent::Kind::Press, y0);
    Frame();
    float last = y0;
    for (float y : ys) {
      Push(PointerEvent::Kind::Move, y);
      Frame();
      last = y;
    }
    Push(PointerEvent::Kind::Release, last);
    Frame();
  }
  SwipeLog* log = nullptr;
  SwipeController* swipe = nullptr;
};

TEST_F(SwipeControllerTest, ReportsStartMovementAndEndInTheChosenSpace) {
  struct Case {
    InputController::PositionType type;
    // The drag from 100 to 360 covers 260. Sensitivity 2 doubles that to 520 but leaves start and
    // end unscaled; SCREEN_PERCENT divides all three by the window height of 960.
    float sensitivity, start, moved, end;
  } cases[] = {{InputController::PositionType::SCREEN, 1.0f, 100.0f, 260.0f, 360.0f},
               {InputController::PositionType::SCREEN, 2.0f, 100.0f, 520.0f, 360.0f},
               {InputController::PositionType::SCREEN_PERCENT, 1.0f, 100.0f / 960, 260.0f / 960, 360.0f / 960}};
  for (const Case& c : cases) {
    // Each case gets a fresh scene, so reports do not pile up across cases.
    SetUp();
    Make(c.type, c.sensitivity);
    Drag(100, {150, 250, 360});
    ASSERT_EQ(log->starts.size(), 1u);
    EXPECT_FLOAT_EQ(log->starts[0], c.start);
    EXPECT_EQ(log->moves.size(), 5u);  // the press frame, three moves, the release frame
    EXPECT_FLOAT_EQ(log->moves[0], 0.0f);
    EXPECT_NEAR(log->moved(), c.moved, 1e-4f);
    ASSERT_EQ(log->ends.size(), 1u);
    EXPECT_FLOAT_EQ(log->ends[0], c.end);
    EXPECT_FALSE(swipe->IsMoving());
  }
}

TEST_F(SwipeControllerTest, ADragThatReachesAWidgetEndsThereWithOneEndReport) {
  Box("TopBar", {0, 1600}, {1080, 320});  // window pixels 800 to 960
  Make();
  Push(PointerEvent::Kind::Press, 400);
  Frame();
  // 850 lies inside the box, so the drag ends there with the button still down.
  Push(PointerEvent::Kind::Move, 850);
  Frame();
  ASSERT_EQ(log->ends.size(), 1u);
  EXPECT_FLOAT_EQ(log->ends[0], 850.0f);
  EXPECT_FALSE(swipe->IsMoving());
  Push(PointerEvent::Kind::Release, 850);
  Frame();
  EXPECT_EQ(log->ends.size(), 1u);
  // A press on the widget starts nothing.
  Drag(900, {920});
  // Still the one start from the first drag.
  EXPECT_EQ(log->starts.size(), 1u);
}

TEST_F(SwipeControllerTest, PausedGameStartsNoDragAndEndsTheOneUnderWay) {
  Make();
  Time::set_timeScale(0.0f);
  Drag(100, {200});
  EXPECT_TRUE(log->starts.empty());
  EXPECT_TRUE(log->ends.empty());
  Time::set_timeScale(1.0f);
  Push(PointerEvent::Kind::Press, 100);
  Frame();
  Push(PointerEvent::Kind::Move, 300);
  Frame();
  Time::set_timeScale(0.0f);
  // One paused frame is enough to end the drag, at its last position.
  Frame();
  // Restored ahead of the ASSERT, which leaves the test at once when it fails.
  Time::set_timeScale(1.0f);
  ASSERT_EQ(log->ends.size(), 1u);
  EXPECT_FLOAT_EQ(log->ends[0], 300.0f);
  EXPECT_FALSE(swipe->IsMoving());
}

}  // namespace
