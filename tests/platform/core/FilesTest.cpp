/*
 * Checks file storage on the real disk: atomic writes, quiet reads of missing files, sorted
 * listing, setting damaged files aside and the change listener. Every test works in its own folder
 * under the persistent data path, emptied before and removed after, so leftovers of an aborted run
 * cannot affect the next one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Application.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir =
        Application::persistentDataPath() + "/files-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string dir;
};

TEST_F(FilesTest, WriteAtomicReplacesWholeFileAndLeavesNoTemporary) {
  const std::string path = dir + "/store.json";
  ASSERT_TRUE(Files::WriteAtomic(path, std::string(10000, 'x')));
  // The explicit length of 11 keeps the zero byte and what follows it; a plain literal would stop
  // after "short". The shorter text also shows that nothing of the 10000 bytes remains.
  ASSERT_TRUE(Files::WriteAtomic(path, std::string("short\0bytes", 11)));
  EXPECT_EQ(*Files::ReadAll(path), std::string("short\0bytes", 11));
  EXPECT_FALSE(fs::exists(path + ".tmp"));
  EXPECT_EQ(Files::List(dir), std::vector<std::string>{"store.json"});
}

TEST_F(FilesTest, FailedWriteKeepsTheOldFileAndSaysSo) {
  LogCapture cap;
  EXPECT_FALSE(Files::WriteAtomic(dir + "/no/such/dir/file", "x"));
  // The rename cannot replace a folder: the temporary is cleaned up.
  fs::create_directories(dir + "/taken");
  // A folder that is not empty cannot be replaced by a rename.
  fs::create_directories(dir + "/taken/inside");
  EXPECT_FALSE(Files::WriteAtomic(dir + "/taken", "x"));
  EXPECT_FALSE(fs::exists(dir + "/taken.tmp"));
  EXPECT_TRUE(fs::is_directory(dir + "/taken/inside"));
  // One message for each of the two failed writes.
  EXPECT_EQ(cap.Count("Files: cannot"), 2);
}

TEST_F(FilesTest, ReadAllMissingIsQuietNullopt) {
  LogCapture cap;
  EXPECT_FALSE(Files::ReadAll(dir + "/missing"));
  EXPECT_TRUE(cap.entries().empty());
  EXPECT_FALSE(Files::Exists(dir + "/missing"));
  // Deleting a file that is not there counts as success, because the wanted state already holds.
  EXPECT_TRUE(Files::Delete(dir + "/missing"));
}

TEST_F(FilesTest, ListFiltersSortsAndSkipsFolders) {
  for (const char* name : {"b.kestrowsave", "a.kestrowsave", "c.txt", "x.kestrowsave.tmp"})
    std::ofstream(dir + "/" + name) << "1";
  // Its name matches the filter, so only its being a folder keeps it out.
  fs::create_directories(dir + "/d.kestrowsave");
  EXPECT_EQ(Files::List(dir, ".kestrowsave"), (std::vector<std::string>{"a.kestrowsave", "b.kestrowsave"}));
  // The four are the two saves, the text file and the .tmp file.
  EXPECT_EQ(Files::List(dir).size(), 4u);
  EXPECT_TRUE(Files::List(dir + "/none").empty());
}

TEST_F(FilesTest, SetAsideKeepsEveryDamagedCopy) {
  const std::string path = dir + "/prefs.json";
  std::ofstream(path) << "one";
  EXPECT_EQ(Files::SetAside(path), path + ".corrupt");
  std::ofstream(path) << "two";
  // The name .corrupt is taken by now, so a numbered suffix keeps the earlier copy.
  EXPECT_EQ(Files::SetAside(path), path + ".corrupt-1");
  EXPECT_FALSE(Files::Exists(path));
  EXPECT_EQ(*Files::ReadAll(path + ".corrupt"), "one");
  EXPECT_EQ(*Files::ReadAll(path + ".corrupt-1"), "two");
}

// The browser build copies the data folder out after each change: every change
// that reached the disk is announced once, and nothing else is.
TEST_F(FilesTest, ChangeListenerHearsEveryChangeAndNoFailure) {
  int changes = 0;
  Files::SetChangeListener([&changes] { ++changes; });
  const std::string path = dir + "/prefs.json";
  EXPECT_TRUE(Files::WriteAtomic(path, "one"));
  EXPECT_EQ(changes, 1);
  {
    LogCapture cap;
    EXPECT_FALSE(Files::WriteAtomic(dir + "/no/such/dir/file", "x"));
  }
  // Succeeds, yet nothing on disk changed, so the count stays at 1.
  EXPECT_TRUE(Files::Delete(dir + "/missing"));
  EXPECT_EQ(changes, 1);
  // Moving the file aside changes the folder and counts as one change.
  EXPECT_FALSE(Files::SetAside(path).empty());
  EXPECT_EQ(changes, 2);
  EXPECT_TRUE(Files::WriteAtomic(path, "two"));
  EXPECT_TRUE(Files::Delete(path));
  EXPECT_EQ(changes, 4);
  // The listener holds a reference to the local counter, so it has to be removed before this test
  // returns.
  Files::SetChangeListener({});
  EXPECT_TRUE(Files::WriteAtomic(path, "three"));
  EXPECT_EQ(changes, 4);
}
