/*
 * Checks how the cohort held in ABTestController::test selects features and the scene to open. The
 * flags compare that value with their own names, while SceneLoader looks for it among its pairs
 * and falls back to a default scene. The cohort must be set before the frame in which the loader
 * starts, because the choice is made there. The last test runs the same path with the real game
 * scenes.
 */
#include "game/controllers/ABTestController.h"
#include "game/controllers/SceneLoader.h"
#include "game/scenes/GameScenes.h"
#include "platform/core/CoreFixture.h"

namespace {
struct FlagCase {
  // Empty means that no cohort was set, which differs from a cohort that is an empty string; the
  // loader treats the two differently.
  std::optional<std::string> cohort;
  std::vector<bool> expected;  // the ten flags in their order
};
// The order must stay the same as in the expected vectors: AiMode1 is fifth here, so its case has
// true at index 4.
std::vector<bool> Flags() {
  return {ABTestController::ContreAdFrequency(), ABTestController::SimplifiedUI(),
          ABTestController::ImprovedTutorial(),  ABTestController::HapticsRewardsWording(),
          ABTestController::AiMode1(),           ABTestController::AiMode2(),
          ABTestController::NewProgression(),    ABTestController::NewProgressionWithAds(),
          ABTestController::NewMissions(),       ABTestController::IncrementalSystem()};
}
}  // namespace

class CohortTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // The loader can open only registered scenes. These have empty builders, since the tests look
    // only at the name of the active scene.
    for (const char* s : {"Default", "A", "B", "Levels2"}) SceneManager::RegisterScene(s, [](Scene&) {});
  }
  void TearDown() override { CoreTest::TearDown(); }
  std::string Loaded(std::vector<ScenePair> pairs) {
    auto* loader = GameObject::Create("loader")->AddComponent<SceneLoader>();
    // The fields are filled in before the first frame, because the loader's Start uses them.
    loader->_defaultScene = "Default";
    loader->_scenePairs = std::move(pairs);
    Frames(1);  // Start asks for the load; it happens at the end of the frame
    return SceneManager::GetActiveScene()->name();
  }
};

TEST_F(CohortTest, FlagsMatchTheirOwnNameExactly) {
  std::vector<bool> none(10, false);
  std::vector<FlagCase> cases = {
      {std::nullopt, none},
      {"", none},
      {"aimode1", none},
      {"AiMode1 ", none},
      {"AiMode1", {false, false, false, false, true, false, false, false, false, false}},
      {"SimplifiedUI", {false, true, false, false, false, false, false, false, false, false}},
      {"IncrementalSystem", {false, false, false, false, false, false, false, false, false, true}},
  };
  // Case and trailing spaces matter, so "aimode1" and "AiMode1 " switch nothing on, and a matching
  // name switches on exactly one flag.
  for (auto& c : cases) {
    ABTestController::test = c.cohort;
    EXPECT_EQ(Flags(), c.expected) << (c.cohort ? *c.cohort : "<unset>");
  }
  // Read afresh every time.
  ABTestController::test = "AiMode2";
  EXPECT_TRUE(ABTestController::AiMode2());
  ABTestController::test = "AiMode1";
  EXPECT_FALSE(ABTestController::AiMode2());
}

TEST_F(CohortTest, LoaderPicksTheFirstMatchingPairOrTheDefault) {
  EXPECT_EQ(Loaded({{"", "A"}, {"X", "B"}}), "Default");  // unset never equals a key, even ""
  // Replaces the scene just loaded, so the next check cannot pass on a name left over from this
  // one.
  SceneManager::CreateEmptyScene();
  ABTestController::test = "X";
  // Both pairs match the cohort, so the result shows that the earlier one wins.
  EXPECT_EQ(Loaded({{"X", "A"}, {"X", "B"}}), "A");
  SceneManager::CreateEmptyScene();
  EXPECT_EQ(Loaded({}), "Default");
  SceneManager::CreateEmptyScene();
  ABTestController::test = "";
  EXPECT_EQ(Loaded({{"", "B"}}), "B");
}

TEST_F(CohortTest, StartupSceneRoutesCohortsToTheGameScenes) {
  GameScenes::RegisterAll();
  struct Case {
    std::optional<std::string> cohort;
    const char* scene;
  };
  for (Case c : {Case{std::nullopt, GameScenes::Classic}, Case{"AiMode1", GameScenes::Classic},
                 Case{"NewProgression", GameScenes::Levels}, Case{"NewMissions", GameScenes::Levels},
                 Case{"IncrementalSystem", GameScenes::Levels}, Case{"newprogression", GameScenes::Classic}}) {
    ABTestController::test = c.cohort;
    // The startup scene is loaded at once, and the frame after it lets its loader ask for the game
    // scene and the switch take place.
    ASSERT_TRUE(SceneManager::LoadSceneNow(GameScenes::Startup));
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), c.scene) << (c.cohort ? *c.cohort : "<unset>");
  }
}
