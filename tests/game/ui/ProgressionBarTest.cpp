// The progression bar: redraw, single steps, and the timed level-up.
#include "game/ui/ProgressionBar.h"

#include <gtest/gtest.h>

#include "platform/app/Runtime.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineState.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

namespace {

// Wires a bar of five dots by hand and steps the engine in frames of 0.01 s. The animation tests
// set `start` just before the level-up, and RunTo then counts from that point.
class ProgressionBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EngineState::Reset();
    SceneManager::CreateEmptyScene();
    GameObject* go = GameObject::Create("ProgressionBar");
    bar = go->AddComponent<ProgressionBar>();
    bar->_layout = go->AddComponent<RectTransform>();
    for (int i = 0; i < 5; ++i) {
      GameObject* dot = Child("Dot" + std::to_string(i), go);
      bar->_points.push_back(dot->AddComponent<Image>());
    }
    currentHolder = Child("CurrentHolder", go);
    nextHolder = Child("NextHolder", go);
    bar->_currentLevelText = Child("Current", currentHolder)->AddComponent<Text>();
    bar->_nextLeveltext = Child("Next", nextHolder)->AddComponent<Text>();
    Frame();
  }
  GameObject* Child(const std::string& name, GameObject* parent) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    go->AddComponent<RectTransform>();
    return go;
  }
  void Frame() { Engine::Tick(1 / 100.f); }
  // Runs to a time measured from `start`, not for a duration, so successive calls do not add up
  // rounding errors. The 1e-4 margin keeps a clock that is a hair short from costing one more
  // frame.
  void RunTo(float seconds) {
    while (Time::time() < start + seconds - 1e-4f) Frame();
  }
  // "L" lit, "u" shown unlit, "-" removed, "*" inactive but lit; one letter per dot.
  std::string Dots() const {
    // Colour is read on inactive dots too, which tells a dot hidden in mid-animation (*) from one
    // already reset (-).
    std::string s;
    for (const auto& ref : bar->_points) {
      Image* dot = ref.get();
      if (!dot->gameObject()->activeSelf())
        s += dot->color == bar->deactivatedColor ? '-' : '*';
      else
        s += dot->color == bar->activatedColor ? 'L' : 'u';
    }
    return s;
  }

  ProgressionBar* bar = nullptr;
  GameObject* currentHolder = nullptr;
  GameObject* nextHolder = nullptr;
  float start = 0;
};

TEST_F(ProgressionBarTest, StartsHiddenAndRedrawsAtOnce) {
  EXPECT_FALSE(bar->visible());
  // Level 4 with 2 of 3 steps done: two dots lit, one unlit, and the two the level does not use
  // removed.
  bar->UpdateProgression(4, 2, 3, false);
  EXPECT_EQ(bar->_currentLevelText->text, "4");
  EXPECT_EQ(bar->_nextLeveltext->text, "5");
  EXPECT_EQ(bar->nextLevel, 5);
  EXPECT_EQ(Dots(), "LLu--");
}

// From 3 plus 1 the count goes on to 4 while the dots stop at the level's three steps, so
// currentProgression may exceed the number of lit dots.
TEST_F(ProgressionBarTest, AddProgressionLightsTheNextDotsAndMayRunPastTheEnd) {
  struct Case {
    int from, add;
    const char* dots;
    int after;
  } cases[] = {{0, 1, "Luu--", 1}, {2, 1, "LLL--", 3}, {3, 1, "LLL--", 4}, {0, 3, "LLL--", 3}};
  for (auto c : cases) {
    bar->UpdateProgression(1, c.from, 3, false);
    bar->AddProgression(c.add);
    EXPECT_EQ(Dots(), c.dots) << c.from << "+" << c.add;
    EXPECT_EQ(bar->currentProgression, c.after);
  }
}

// The level-up hides the lit dots, resets them, swaps and enlarges the current label, brings the
// next label back, and then shows the new dots one by one. Each RunTo lands between two of these
// steps, so a change in the timing shows up here.
TEST_F(ProgressionBarTest, LevelUpTakesOnePointOneSecondsWithThreeDots) {
  bar->UpdateProgression(4, 3, 3, false);
  start = Time::time();
  bar->UpdateProgression(5, 0, 3, true);
  // The level number changes at once; only its label waits for the animation, and still reads 4 at
  // 0.30 s.
  EXPECT_EQ(bar->currentLevel, 5);
  RunTo(0.16f);
  EXPECT_EQ(Dots(), "***--") << "the dots in use went out, still lit";
  RunTo(0.30f);
  EXPECT_FALSE(nextHolder->activeSelf());
  EXPECT_EQ(Dots(), "-----");
  EXPECT_EQ(bar->_currentLevelText->text, "4");
  RunTo(0.64f);
  EXPECT_EQ(bar->_currentLevelText->text, "5");
  EXPECT_GT(currentHolder->transform()->localScale().x, 1.3f);
  RunTo(0.90f);
  EXPECT_NEAR(currentHolder->transform()->localScale().x, 1.0f, 1e-3f);
  EXPECT_EQ(bar->_nextLeveltext->text, "6");
  EXPECT_FALSE(nextHolder->activeSelf());
  RunTo(1.0f);
  EXPECT_TRUE(nextHolder->activeSelf());
  RunTo(1.08f);
  EXPECT_EQ(Dots(), "uu---") << "the third dot is still to come";
  RunTo(1.11f);
  EXPECT_EQ(Dots(), "uuu--");
}

// With no dots to take out the sequence is shorter: the next label is back by 0.8 s, while with
// three dots it is still hidden at 0.90 s.
TEST_F(ProgressionBarTest, LevelUpWithoutDotsStillAnimatesTheLabels) {
  start = Time::time();
  bar->UpdateProgression(2, 0, 0, true);
  RunTo(0.35f);
  EXPECT_EQ(bar->_currentLevelText->text, "2");
  RunTo(0.8f);
  EXPECT_TRUE(nextHolder->activeSelf());
  EXPECT_EQ(bar->_nextLeveltext->text, "3");
  EXPECT_EQ(Dots(), "-----");
}

// Six lit steps on five dots: indices 0 to 4 are lit, and index 5, the first without a dot, ends
// in a warning instead of a read past the list.
TEST_F(ProgressionBarTest, MoreStepsThanDotsAreLoggedNotRead) {
  LogCapture cap;
  bar->UpdateProgression(1, 6, 7, false);
  EXPECT_EQ(Dots(), "LLLLL");
  EXPECT_TRUE(cap.Contains(LogLevel::Warning, "no dot 5 (the bar has 5)"));
}

}  // namespace
