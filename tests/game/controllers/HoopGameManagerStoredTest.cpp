#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/controllers/MatchFixture.h"
#include "platform/core/EngineState.h"

using namespace match_test;

namespace {

// One match of a sequence: its mode, its score and what the best must read after it.
struct Step {
  const char* cohort;  // nullptr: solo
  int score;
  int bestAfter;
  bool newBest;
};

// A new start of the game in `cohort`: a clean engine, the stored values
// read back from the file.
void Restart(const char* cohort) {
  EngineState::Reset();
  SceneManager::CreateEmptyScene();
  PlayerPrefs::DropUnsaved();
  ABTestController::test = cohort ? std::optional<std::string>(cohort) : std::nullopt;
  Random::InitState(7);
}

// Plays a match of `score` points (one-point balls) in the step's mode.
void Play(const Step& step) {
  Restart(step.cohort);
  Match m;
  Build(m, step.cohort != nullptr);
  HoopGameManager* gm = m.gm;
  const int shots = gm->maxShots;
  int points = 0;
  for (int i = 0; i < shots; ++i) {
    const bool money = i > 19 || (i + 1) % 5 == 0;
    const bool made = points < step.score && !money;
    m.PlayerShot(i, made);
    if (made) ++points;
  }
  if (step.cohort) {
    if (gm->gameMode == GameMode::ai_mode_2) {
      ASSERT_TRUE(gm->changeSide);
    }
    for (int i = 0; i < shots; ++i) m.OpponentShot(i, i == 0);
  }
  ASSERT_TRUE(gm->MatchEnded());
  ASSERT_EQ(gm->score, step.score);
  EXPECT_EQ(gm->NewBest(), step.newBest) << "score " << step.score;
  EXPECT_EQ(gm->GetBest(), step.bestAfter);
  EXPECT_EQ(PlayerPrefs::GetInt("highScore", 0), step.bestAfter);
}

}  // namespace

// The stored best is the best solo score: a one-on-one neither sets nor beats it.
TEST(HoopGameManagerStored, OnlySoloGamesSetTheBest) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
  } sequences[] = {
      {"solo, side by side, solo", {{nullptr, 4, 4, true}, {"AiMode1", 4, 4, false}, {nullptr, 3, 4, false}}},
      {"side by side first, then solo", {{"AiMode1", 4, 0, false}, {nullptr, 3, 3, true}}},
      {"defending first, then solo", {{"AiMode2", 4, 0, false}, {nullptr, 2, 2, true}}},
      {"solo, one-on-one above it, solo below",
       {{nullptr, 2, 2, true}, {"AiMode2", 4, 2, false}, {nullptr, 3, 3, true}}},
  };
  for (const Case& seq : sequences) {
    SCOPED_TRACE(seq.name);
    FreshWorld();
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
    for (const Step& step : seq.steps) Play(step);
  }
  FreshWorld();
  PlayerPrefs::DeleteAll();
  PlayerPrefs::Save();
}

// Stored experience of a level or more is carried into the level once, and
// both are stored: the second start finds the repaired values.
TEST(HoopGameManagerStored, StoredExperienceIsRepairedOnce) {
  struct Case {
    int storedExp;
    int level;
    int exp;
  } cases[] = {{0, 3, 0}, {99, 3, 99}, {100, 4, 0}, {150, 4, 50}, {250, 5, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE("stored exp " + std::to_string(c.storedExp));
    FreshWorld();
    PlayerPrefs::SetInt("exp", c.storedExp);
    PlayerPrefs::SetInt("level", 3);
    PlayerPrefs::Save();
    for (int start = 0; start < 2; ++start) {
      SCOPED_TRACE("start " + std::to_string(start + 1));
      Restart(nullptr);
      Match m;
      Build(m);
      EXPECT_EQ(m.gm->level, c.level);
      EXPECT_EQ(m.gm->exp, c.exp);
      EXPECT_EQ(m.gm->levelText->text, "Level " + std::to_string(c.level));
      EXPECT_EQ(PlayerPrefs::GetInt("level", 1), c.level);
      EXPECT_EQ(PlayerPrefs::GetInt("exp", 0), c.exp);
    }
  }
  FreshWorld();
  PlayerPrefs::DeleteAll();
  PlayerPrefs::Save();
}
