#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Application.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/services/AchievementStore.h"

namespace fs = std::filesystem;

namespace {
// A record of a game that counts unlock hooks.
class CountingRecord : public AchievementBase {
 public:
  int hooks = 0;

 protected:
  void OnUnlocked() override { ++hooks; }
};

void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

const char* kList = R"({
  "listID": "TestList",
  "achievements": [
    {"AchievementID": "A", "AchievementType": "Progress", "Title": "Alpha", "Points": 50, "ProgressTarget": 20},
    {"AchievementID": "B", "AchievementType": 0, "ProgressTarget": 3, "HiddenAchievement": true},
    "not a record",
    {"Title": "no ID"},
    {"AchievementID": "C", "ProgressTarget": "lots"},
    {"AchievementID": "A", "ProgressTarget": 1},
    {"AchievementID": "D", "ProgressTarget": 100, "ProgressCurrent": 40, "UnlockedImage": "cup"}
  ]
})";
}  // namespace

class AchievementStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::path(Application::persistentDataPath()) / "store-test-assets";
    fs::remove_all(root);
    fs::remove_all(AchievementStoreBase::SaveFolder());
    WriteFile(root / "Achievements" / "AchievementList.json", kList);
    Resources::SetRoot(root.string());
  }
  void TearDown() override {
    fs::remove_all(root);
    fs::remove_all(AchievementStoreBase::SaveFolder());
  }
  static AchievementStore<CountingRecord> Loaded() {
    AchievementStore<CountingRecord> store;
    store.LoadList();
    store.LoadStates();
    return store;
  }
  fs::path root;
};

TEST_F(AchievementStoreTest, ProgressClampsAtTheTargetAndUnlocksOnce) {
  CountingRecord r;
  r.ProgressTarget = 10;
  int notified = 0;
  auto token = AchievementBase::unlocked.Subscribe([&](const AchievementBase& a) {
    ++notified;
    EXPECT_EQ(&a, &r);
    EXPECT_TRUE(a.UnlockedStatus) << "listeners see the record unlocked";
  });
  r.AddProgress(4);
  EXPECT_EQ(r.ProgressCurrent, 4);
  EXPECT_FALSE(r.UnlockedStatus);
  r.AddProgress(9);
  EXPECT_EQ(r.ProgressCurrent, 10);
  EXPECT_TRUE(r.UnlockedStatus);
  r.AddProgress(5);
  EXPECT_EQ(r.ProgressCurrent, 10);
  r.UnlockAchievement();
  EXPECT_EQ(r.hooks, 1);
  EXPECT_EQ(notified, 1);
  AchievementBase::unlocked.Unsubscribe(token);
}

TEST_F(AchievementStoreTest, ListIsAWorkingCopyOfTheUsableAuthoredRecords) {
  LogCapture cap;
  auto store = Loaded();
  EXPECT_EQ(store.listID, "TestList");
  ASSERT_EQ(store.AchievementsList.size(), 3u);
  const auto& a = store.AchievementsList[0];
  EXPECT_EQ(a.AchievementID, "A");
  EXPECT_EQ(a.AchievementType, AchievementTypes::Progress);
  EXPECT_EQ(a.Title, "Alpha");
  EXPECT_EQ(a.ProgressTarget, 20) << "the first of two records with one ID is kept";
  EXPECT_TRUE(store.AchievementsList[1].HiddenAchievement);
  EXPECT_EQ(store.AchievementsList[2].ProgressCurrent, 40);
  EXPECT_EQ(store.AchievementsList[2].UnlockedImage, "cup");
  EXPECT_TRUE(cap.Contains(LogLevel::Warning, "a list entry is not an object"));
  EXPECT_TRUE(cap.Contains(LogLevel::Warning, "a list entry has no AchievementID"));
  EXPECT_TRUE(cap.Contains(LogLevel::Warning, "the entry \"C\" cannot be read"));
  EXPECT_TRUE(cap.Contains(LogLevel::Warning, "the ID \"A\" is listed twice"));

  // Working on the copy leaves the next copy as authored.
  store.AchievementsList[0].AddProgress(25);
  EXPECT_FALSE(Loaded().AchievementsList[0].UnlockedStatus);
}

TEST_F(AchievementStoreTest, MissingOrMalformedListGivesNoAchievements) {
  for (const char* text : {"", "[1, 2]", "{\"listID\": \"X\"}", "{\"achievements\": {}}"}) {
    SCOPED_TRACE(text);
    if (*text)
      WriteFile(root / "Achievements" / "AchievementList.json", text);
    else
      fs::remove(root / "Achievements" / "AchievementList.json");
    LogCapture cap;
    auto store = Loaded();
    EXPECT_TRUE(store.AchievementsList.empty());
    EXPECT_TRUE(cap.Contains("there are no achievements"));
  }
}

TEST_F(AchievementStoreTest, StatesSurviveARestart) {
  auto store = Loaded();
  store.AchievementsList[0].AddProgress(20);  // A unlocks
  store.AchievementsList[2].AddProgress(15);  // D: 55 of 100
  ASSERT_TRUE(store.SaveStates());

  const std::string path = store.SaveFilePath();
  EXPECT_EQ(path, (fs::path(Application::persistentDataPath()) / "Achievements" / "TestList.achievements").string());
  EXPECT_FALSE(Files::Exists(path + ".tmp")) << "written through a temporary that is renamed";
  auto saved = nlohmann::json::parse(*Files::ReadAll(path));
  ASSERT_EQ(saved["achievements"].size(), 3u);
  EXPECT_EQ(saved["achievements"][0],
            nlohmann::json::parse(R"({"AchievementID":"A","UnlockedStatus":true,"ProgressCurrent":20})"));

  auto restarted = Loaded();
  EXPECT_TRUE(restarted.AchievementsList[0].UnlockedStatus);
  EXPECT_EQ(restarted.AchievementsList[0].ProgressCurrent, 20);
  EXPECT_FALSE(restarted.AchievementsList[1].UnlockedStatus);
  EXPECT_EQ(restarted.AchievementsList[2].ProgressCurrent, 55);
}

TEST_F(AchievementStoreTest, SavedEntriesAreMatchedByIDAndBadOnesIgnored) {
  AchievementStore<CountingRecord> probe;
  probe.LoadList();
  WriteFile(probe.SaveFilePath(), R"({"listID": "TestList", "achievements": [
    {"AchievementID": "Gone", "UnlockedStatus": true, "ProgressCurrent": 5},
    {"UnlockedStatus": true},
    7,
    {"AchievementID": "B", "UnlockedStatus": "yes", "ProgressCurrent": 3},
    {"AchievementID": "D", "UnlockedStatus": false, "ProgressCurrent": 70}
  ]})");
  LogCapture cap;
  auto store = Loaded();
  ASSERT_EQ(store.AchievementsList.size(), 3u);
  EXPECT_EQ(store.AchievementsList[0].ProgressCurrent, 0) << "a record without a saved entry stays as authored";
  EXPECT_FALSE(store.AchievementsList[1].UnlockedStatus);
  EXPECT_EQ(store.AchievementsList[1].ProgressCurrent, 0) << "a bad entry changes nothing of its record";
  EXPECT_EQ(store.AchievementsList[2].ProgressCurrent, 70);
  EXPECT_EQ(cap.Count("a saved state has no AchievementID"), 2);
  EXPECT_TRUE(cap.Contains(LogLevel::Warning, "the saved state of \"B\" cannot be read"));
}

TEST_F(AchievementStoreTest, CorruptSaveIsSetAsideAndTheAuthoredStatesUsed) {
  AchievementStore<CountingRecord> probe;
  probe.LoadList();
  const std::string path = probe.SaveFilePath();
  for (const char* text : {"", "{\"achievements\": [", "[]", "{\"achievements\": 5}", "\x01\x02garbage"}) {
    SCOPED_TRACE(text);
    fs::remove_all(AchievementStoreBase::SaveFolder());
    WriteFile(path, text);
    LogCapture cap;
    auto store = Loaded();
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "the save " + path + " is corrupt"));
    EXPECT_TRUE(cap.Contains("the authored states are used"));
    EXPECT_FALSE(Files::Exists(path));
    ASSERT_TRUE(Files::Exists(path + ".corrupt")) << "kept for inspection";
    EXPECT_EQ(*Files::ReadAll(path + ".corrupt"), text);
    EXPECT_EQ(store.AchievementsList[2].ProgressCurrent, 40);
    // The next save starts a good file again.
    EXPECT_TRUE(store.SaveStates());
    EXPECT_EQ(Loaded().AchievementsList[2].ProgressCurrent, 40);
  }
}

TEST_F(AchievementStoreTest, ListWithoutIDSavesUnderTheDefaultName) {
  WriteFile(root / "Achievements" / "AchievementList.json",
            R"({"achievements": [{"AchievementID": "A", "ProgressTarget": 2}]})");
  auto store = Loaded();
  EXPECT_EQ(fs::path(store.SaveFilePath()).filename(), "Achievements.achievements");
  store.AchievementsList[0].AddProgress(1);
  ASSERT_TRUE(store.SaveStates());
  EXPECT_EQ(Loaded().AchievementsList[0].ProgressCurrent, 1);
}

// The save's name comes from the list asset: anything but a plain file name
// is refused, and nothing is read or written for it.
TEST_F(AchievementStoreTest, AListIDThatIsNotAPlainFileNameTouchesNoFile) {
  const fs::path outside = fs::path(Application::persistentDataPath()) / "store-test-outside";
  fs::remove_all(outside);
  fs::create_directories(outside);
  const std::vector<std::string> ids = {"../../x", "../store-test-outside/x", (outside / "x").string(), "a/b", "..",
                                        "."};
  for (const std::string& id : ids) {
    SCOPED_TRACE(id);
    WriteFile(root / "Achievements" / "AchievementList.json",
              R"({"listID": ")" + id + R"(", "achievements": [{"AchievementID": "A", "ProgressTarget": 2}]})");
    LogCapture cap;
    auto store = Loaded();
    EXPECT_EQ(store.SaveFilePath(), "");
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "not a plain file name"));
    store.AchievementsList[0].AddProgress(1);
    EXPECT_FALSE(store.SaveStates());
  }
  EXPECT_TRUE(fs::is_empty(outside));
  EXPECT_FALSE(fs::exists(fs::path(Application::persistentDataPath()).parent_path() / "x"));
  EXPECT_FALSE(fs::exists(fs::path(Application::persistentDataPath()) / "x.achievements"));
  fs::remove_all(outside);
}

TEST_F(AchievementStoreTest, ReloadedListIsAFreshCopyOfTheAssetAsItIsNow) {
  const fs::path asset = root / "Achievements" / "AchievementList.json";
  const char* clean = R"({"listID": "Clean", "achievements": [
    {"AchievementID": "A", "AchievementType": "Progress", "ProgressTarget": 20},
    {"AchievementID": "B", "ProgressTarget": 3}]})";
  WriteFile(asset, clean);
  AchievementStore<CountingRecord> store;
  store.LoadList();
  ASSERT_EQ(store.AchievementsList.size(), 2u);
  // Play changes the working copy; a reload starts from the authored records again.
  store.AchievementsList[0].ProgressCurrent = 7;
  store.AchievementsList[0].UnlockedStatus = true;
  store.AchievementsList.pop_back();
  store.listID = "changed";
  store.LoadList();
  ASSERT_EQ(store.AchievementsList.size(), 2u);
  EXPECT_EQ(store.AchievementsList[0].ProgressCurrent, 0);
  EXPECT_FALSE(store.AchievementsList[0].UnlockedStatus);
  EXPECT_EQ(store.listID, "Clean");
  // An edited asset is read again.
  WriteFile(asset, R"({"listID": "Edited", "achievements": [{"AchievementID": "Z", "ProgressTarget": 5}]})");
  store.LoadList();
  ASSERT_EQ(store.AchievementsList.size(), 1u);
  EXPECT_EQ(store.AchievementsList[0].AchievementID, "Z");
  EXPECT_EQ(store.listID, "Edited");
  // A list with faults says so on every load, and a missing one empties the list.
  WriteFile(asset, kList);
  for (int load = 0; load < 2; ++load) {
    LogCapture cap;
    store.LoadList();
    EXPECT_EQ(cap.Count("is listed twice"), 1) << "load " << load;
    EXPECT_EQ(store.AchievementsList.size(), 3u);
  }
  fs::remove(asset);
  LogCapture quiet;
  store.LoadList();
  EXPECT_TRUE(store.AchievementsList.empty());
  EXPECT_TRUE(store.listID.empty());
}
