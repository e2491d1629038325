// The key store: in-memory table, flushes, files on disk and their safety.
#include "packages/tech/BinaryPrefs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "packages/tech/BinaryTestSupport.h"
#include "platform/core/Log.h"

using namespace binary_test;
namespace fs = std::filesystem;

namespace {

const char* kMismatch = "The type saved on this key doesn't match.";

struct OtherRecord {
  int x = 0;
};

class BinaryPrefsTest : public BinaryPrefsFixture {};

TEST_F(BinaryPrefsTest, ValuesStayInMemoryUntilTheFocusIsLost) {
  BinaryPrefs::SetInt("A", 5);
  EXPECT_EQ(BinaryPrefs::GetInt("A", 0), 5);
  EXPECT_TRUE(BinaryPrefs::HasKey("A", false));
  EXPECT_FALSE(BinaryPrefs::HasKey("A", true));
  EXPECT_TRUE(FilesInDir().empty());

  LoseFocus();
  EXPECT_EQ(FilesInDir(), std::vector<std::string>{"A.kestrowsave"});
  EXPECT_EQ(ToHex(ReadFile(FileOf("A"))), ToHex(Hex(kInt5)));
  EXPECT_TRUE(BinaryPrefs::HasKey("A", true));

  Restart();
  EXPECT_EQ(BinaryPrefs::GetInt("A", 0), 5);
}

TEST_F(BinaryPrefsTest, EveryKindOfValueSurvivesARestart) {
  BinaryPrefs::SetInt("I", -3);
  BinaryPrefs::SetString("S", "gr\xC3\xBC\xC3\x9F");
  BinaryPrefs::SetBool("B", true);
  BinaryPrefs::SetFloat("F", 2.25f);
  BinaryPrefs::SetDouble("D", 1e300);
  BinaryPrefs::SetClass("R", SampleSlot());
  BinaryPrefs::ForceSave();
  EXPECT_EQ(ToHex(ReadFile(FileOf("R"))), ToHex(Hex(kSaveSlot)));

  Restart();
  LogCapture log;
  EXPECT_EQ(BinaryPrefs::GetInt("I"), -3);
  EXPECT_EQ(BinaryPrefs::GetString("S"), "gr\xC3\xBC\xC3\x9F");
  EXPECT_TRUE(BinaryPrefs::GetBool("B"));
  EXPECT_EQ(BinaryPrefs::GetFloat("F"), 2.25f);
  EXPECT_EQ(BinaryPrefs::GetDouble("D"), 1e300);
  EXPECT_EQ(BinaryPrefs::GetClass<SaveSlot>("R"), SampleSlot());
  EXPECT_TRUE(log.entries().empty());
}

// Each kind read as each other kind: the error, the caller's default, and the
// stored value is still there under its own type.
TEST_F(BinaryPrefsTest, ReadingAnotherTypeLogsTheMismatchAndReturnsTheDefault) {
  struct Kind {
    const char* name;
    std::function<void()> set;
    std::function<bool()> readsAsDefault;  // reads the key with the caller's default
    std::function<bool()> readsStored;
  };
  const SaveSlot fallback{"none", -1, 0, false, 0, ""};
  const std::vector<Kind> kinds = {
      {"int", [] { BinaryPrefs::SetInt("K", 5); }, [] { return BinaryPrefs::GetInt("K", 7) == 7; },
       [] { return BinaryPrefs::GetInt("K", 7) == 5; }},
      {"string", [] { BinaryPrefs::SetString("K", "x"); }, [] { return BinaryPrefs::GetString("K", "d") == "d"; },
       [] { return BinaryPrefs::GetString("K", "d") == "x"; }},
      {"bool", [] { BinaryPrefs::SetBool("K", true); }, [] { return !BinaryPrefs::GetBool("K", false); },
       [] { return BinaryPrefs::GetBool("K", false); }},
      {"float", [] { BinaryPrefs::SetFloat("K", 5.0f); }, [] { return BinaryPrefs::GetFloat("K", 1.5f) == 1.5f; },
       [] { return BinaryPrefs::GetFloat("K", 1.5f) == 5.0f; }},
      {"double", [] { BinaryPrefs::SetDouble("K", 5.0); }, [] { return BinaryPrefs::GetDouble("K", 1.5) == 1.5; },
       [] { return BinaryPrefs::GetDouble("K", 1.5) == 5.0; }},
      {"record", [] { BinaryPrefs::SetClass("K", SampleSlot()); },
       [&] { return BinaryPrefs::GetClass<SaveSlot>("K", fallback) == fallback; },
       [&] { return BinaryPrefs::GetClass<SaveSlot>("K", fallback) == SampleSlot(); }},
  };
  for (const Kind& stored : kinds) {
    stored.set();  // replaces whatever type the key held
    for (const Kind& read : kinds) {
      if (&read == &stored) continue;
      SCOPED_TRACE(std::string(stored.name) + " read as " + read.name);
      LogCapture log;
      EXPECT_TRUE(read.readsAsDefault());
      EXPECT_EQ(log.Count(kMismatch), 1);
      EXPECT_TRUE(log.Contains(LogLevel::Error, kMismatch));
    }
    SCOPED_TRACE(stored.name);
    LogCapture log;
    EXPECT_TRUE(stored.readsStored());
    EXPECT_TRUE(log.entries().empty());
  }

  // A record of another registered class is a mismatch too.
  BinaryUtility::RegisterClass<OtherRecord>("Backspin.OtherRecord", "Backspin",
                                            BinaryUtility::Field("x", &OtherRecord::x));
  BinaryPrefs::SetClass("K", OtherRecord{4});
  LogCapture log;
  EXPECT_EQ(BinaryPrefs::GetClass<SaveSlot>("K", fallback), fallback);
  EXPECT_TRUE(log.Contains(LogLevel::Error, kMismatch));
}

TEST_F(BinaryPrefsTest, MissingKeysGiveTheDefaultSilently) {
  LogCapture log;
  EXPECT_EQ(BinaryPrefs::GetInt("NOPE", 9), 9);
  EXPECT_EQ(BinaryPrefs::GetClass<SaveSlot>("NOPE", SampleSlot()), SampleSlot());
  EXPECT_FALSE(BinaryPrefs::HasKey("NOPE", false));
  EXPECT_TRUE(log.entries().empty());
}

TEST_F(BinaryPrefsTest, UnregisteredRecordTypesAreNotStored) {
  struct Unregistered {
    int v = 1;
  };
  BinaryPrefs::SetInt("K", 1);
  LogCapture log;
  BinaryPrefs::SetClass("K", Unregistered{});
  BinaryPrefs::SetClass("NEW", Unregistered{});
  EXPECT_EQ(log.Count("You're class must be serializable to be saved"), 2);
  EXPECT_EQ(BinaryPrefs::GetInt("K", 0), 1);
  EXPECT_FALSE(BinaryPrefs::HasKey("NEW", false));
}

TEST_F(BinaryPrefsTest, BadRegistrationsAreRefused) {
  struct Clash {
    int x = 0;
  };
  struct Twice {
    int a = 0, b = 0;
  };
  LogCapture log;
  const auto x = BinaryUtility::Field("x", &Clash::x);
  EXPECT_FALSE(BinaryUtility::RegisterClass<Clash>("Backspin.SaveSlot", "Backspin", x));  // taken by SaveSlot
  EXPECT_FALSE(BinaryUtility::RegisterClass<Clash>("System.Int32", "mscorlib", x));
  EXPECT_FALSE(BinaryUtility::RegisterClass<Clash>("", "Backspin", x));
  EXPECT_FALSE(BinaryUtility::RegisterClass<Twice>("Backspin.Twice", "Backspin", BinaryUtility::Field("a", &Twice::a),
                                                   BinaryUtility::Field("a", &Twice::b)));
  EXPECT_EQ(log.entries().size(), 4u);
  EXPECT_FALSE(BinaryUtility::IsRegistered<Clash>());
  EXPECT_FALSE(BinaryUtility::IsRegistered<Twice>());
}

// A flush with nothing to write leaves the directory alone; ForceSave still
// drops the table, so a file that appeared meanwhile is seen on the next read.
TEST_F(BinaryPrefsTest, FlushingAnEmptyStoreWritesNothing) {
  LoseFocus();
  BinaryPrefs::ForceSave();
  EXPECT_TRUE(FilesInDir().empty());

  WriteFile(FileOf("LATE"), Hex(kInt5));
  EXPECT_EQ(BinaryPrefs::GetInt("LATE", 0), 5);
}

TEST_F(BinaryPrefsTest, EveryKeyIsRewrittenAndTheNextAccessReadsTheDisk) {
  BinaryPrefs::SetInt("A", 1);
  BinaryPrefs::SetInt("B", 2);
  BinaryPrefs::ForceSave();
  WriteFile(FileOf("B"), nrbf::Encode(std::int32_t{20}));  // changed behind the store's back
  EXPECT_EQ(BinaryPrefs::GetInt("B", 0), 20);              // the table was dropped and reloaded
  BinaryPrefs::SetInt("A", 10);
  WriteFile(FileOf("B"), nrbf::Encode(std::int32_t{99}));
  LoseFocus();
  EXPECT_EQ(ReadFile(FileOf("A")), nrbf::Encode(std::int32_t{10}));
  EXPECT_EQ(ReadFile(FileOf("B")), nrbf::Encode(std::int32_t{20}));  // unchanged keys are rewritten too
}

TEST_F(BinaryPrefsTest, AQuitSavesWhatTheFocusLossDidNot) {
  BinaryPrefs::SetInt("A", 1);
  LoseFocus();
  BinaryPrefs::SetInt("A", 2);
  Application::NotifyQuit();
  Restart();
  EXPECT_EQ(BinaryPrefs::GetInt("A", 0), 2);
}

TEST_F(BinaryPrefsTest, DeletionsReachTheDiskAtOnce) {
  BinaryPrefs::SetInt("A", 1);
  BinaryPrefs::SetInt("B", 2);
  BinaryPrefs::ForceSave();
  WriteFile(dir_ / "notes.txt", {1, 2, 3});

  BinaryPrefs::DeleteKey("A");
  EXPECT_FALSE(fs::exists(FileOf("A")));
  EXPECT_FALSE(BinaryPrefs::HasKey("A", false));
  EXPECT_EQ(BinaryPrefs::GetInt("B", 0), 2);

  LogCapture log;
  BinaryPrefs::DeleteAll();
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Binary Prefs deleted"));
  EXPECT_EQ(FilesInDir(), std::vector<std::string>{"notes.txt"});
  EXPECT_FALSE(BinaryPrefs::HasKey("B", false));

  BinaryPrefs::SetInt("C", 3);
  EXPECT_FALSE(fs::exists(FileOf("C")));
  LoseFocus();
  EXPECT_TRUE(fs::exists(FileOf("C")));
  EXPECT_FALSE(fs::exists(FileOf("B")));
}

TEST_F(BinaryPrefsTest, AKeyWithoutAFileIsReportedByBinaryProcessGet) {
  LogCapture log;
  EXPECT_FALSE(BinaryUtility::BinaryProcessGet("GHOST"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "You're trying to load data from a not exiting file"));

  EXPECT_TRUE(BinaryUtility::BinaryProcessSet("NOW", std::string("x")));
  EXPECT_EQ(std::get<std::string>(*BinaryUtility::BinaryProcessGet("NOW")), "x");
}

TEST_F(BinaryPrefsTest, KeysAndPathsMapBothWays) {
  const std::string path = BinaryUtility::GetFilePathFromKey("COINS_PREF");
  EXPECT_EQ(path, dir_.string() + "/COINS_PREF.kestrowsave");
  EXPECT_EQ(BinaryUtility::GetKeyFromPath(path), "COINS_PREF");
}

// Keys become file names: anything but a plain name is refused by every
// operation, logged, and never reaches the file system.
TEST_F(BinaryPrefsTest, KeysThatAreNotPlainFileNamesAreRefused) {
  const std::vector<std::string> bad = {
      "",    "a/b",      "/abs", "../ESCAPE",          "..", "a..b", std::string("A\0B", 3), "a\\b", "a b",
      "A\n", "\xC3\xBC", "a:b",  std::string(201, 'K')};
  for (const std::string& key : bad) {
    SCOPED_TRACE(BinaryUtility::QuoteKey(key));
    LogCapture log;
    BinaryPrefs::SetInt(key, 1);
    BinaryPrefs::SetClass(key, SampleSlot());
    EXPECT_EQ(BinaryPrefs::GetInt(key, 4), 4);
    EXPECT_FALSE(BinaryPrefs::HasKey(key, false));
    EXPECT_FALSE(BinaryPrefs::HasKey(key, true));
    BinaryPrefs::DeleteKey(key);
    EXPECT_FALSE(BinaryUtility::BinaryProcessSet(key, std::int32_t{1}));
    EXPECT_FALSE(BinaryUtility::BinaryProcessGet(key));
    EXPECT_EQ(log.Count("is refused"), 8);
    EXPECT_EQ(log.Count("is refused"), static_cast<int>(log.entries().size()));
  }
  BinaryPrefs::ForceSave();
  EXPECT_TRUE(FilesInDir().empty());
  EXPECT_FALSE(fs::exists(root_ / "ESCAPE.kestrowsave"));

  for (const std::string& key : std::vector<std::string>{"COINS_PREF", "a-b.c", "x", std::string(200, 'K')}) {
    BinaryPrefs::SetInt(key, 2);
    EXPECT_EQ(BinaryPrefs::GetInt(key, 0), 2) << key;
  }
}

// One broken file among good ones: the good values load, each bad file is
// logged and left untouched on disk, and the next flush does not lose it.
TEST_F(BinaryPrefsTest, BrokenFilesDoNotStopTheOthersFromLoading) {
  BinaryPrefs::SetInt("GOOD", 5);
  BinaryPrefs::SetClass("SLOT", SampleSlot());
  BinaryPrefs::ForceSave();

  struct Bad {
    std::string name;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<std::uint8_t> truncated = Hex(kInt5);
  truncated.resize(truncated.size() - 3);
  std::vector<std::uint8_t> oversized(nrbf::kMaxStreamBytes + 1, 0);
  const std::vector<Bad> bad = {{"TRUNCATED.kestrowsave", truncated},
                                {"EMPTY.kestrowsave", {}},
                                {"GARBAGE.kestrowsave", {0xDE, 0xAD, 0xBE, 0xEF}},
                                {"HUGE.kestrowsave", oversized},
                                {"bad name.kestrowsave", Hex(kInt5)}};
  for (const Bad& b : bad) WriteFile(dir_ / b.name, b.bytes);
  fs::create_directory(dir_ / "FOLDER.kestrowsave");
  ASSERT_EQ(mkfifo(FileOf("PIPE").c_str(), 0644), 0);  // opening it for reading must not wait
  fs::create_symlink(FileOf("GOOD"), FileOf("LINK"));

  Restart();
  LogCapture log;
  EXPECT_EQ(BinaryPrefs::GetInt("GOOD", 0), 5);
  EXPECT_EQ(BinaryPrefs::GetClass<SaveSlot>("SLOT"), SampleSlot());
  for (const char* key : {"TRUNCATED", "EMPTY", "GARBAGE", "HUGE", "FOLDER", "PIPE", "LINK"}) {
    EXPECT_FALSE(BinaryPrefs::HasKey(key, false)) << key;
    EXPECT_TRUE(log.Contains(LogLevel::Error, std::string(key) + ".kestrowsave")) << key;
  }
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"bad name\" is not a valid key"));

  BinaryPrefs::SetInt("GOOD", 6);
  BinaryPrefs::ForceSave();
  for (const Bad& b : bad) EXPECT_EQ(ReadFile(dir_ / b.name), b.bytes) << b.name;
  EXPECT_TRUE(fs::is_symlink(FileOf("LINK")));
  Restart();
  EXPECT_EQ(BinaryPrefs::GetInt("GOOD", 0), 6);
}

// A directory stuffed with large value files is loaded up to a budget; the
// rest are logged, not loaded, and not touched.
TEST_F(BinaryPrefsTest, LoadingStopsAtItsMemoryBudget) {
  const std::vector<std::uint8_t> big = nrbf::Encode(std::string(nrbf::kMaxStreamBytes - 64, 'x'));
  const int files = 20;  // 20 MiB, above the 16 MiB budget
  for (int i = 0; i < files; ++i) WriteFile(FileOf("BIG" + std::to_string(i)), big);
  LogCapture log;
  int loaded = 0;
  for (int i = 0; i < files; ++i) loaded += BinaryPrefs::HasKey("BIG" + std::to_string(i), false);
  EXPECT_GE(loaded, 15);
  EXPECT_LT(loaded, files);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "the rest are not loaded"));
  // A key that was not loaded reads as absent; what the game sets on it stays
  // in memory and never replaces its file, for the rest of the run.
  std::string skipped;
  for (int i = 0; i < files && skipped.empty(); ++i)
    if (!BinaryPrefs::HasKey("BIG" + std::to_string(i), false)) skipped = "BIG" + std::to_string(i);
  ASSERT_FALSE(skipped.empty());
  BinaryPrefs::SetInt(skipped, 7);
  BinaryPrefs::ForceSave();
  EXPECT_TRUE(BinaryPrefs::LastSaveFailed(skipped));
  BinaryPrefs::SetInt(skipped, 8);  // a later table, loaded again, keeps the key out too
  BinaryPrefs::ForceSave();
  BinaryPrefs::DeleteKey(skipped);
  for (int i = 0; i < files; ++i) EXPECT_EQ(ReadFile(FileOf("BIG" + std::to_string(i))).size(), big.size());
  EXPECT_FALSE(BinaryPrefs::LastSaveFailed("BIG_NEW"));
}

// A value whose file cannot be written keeps its old file, stays in memory
// and is written by the next flush that can.
TEST_F(BinaryPrefsTest, AFailedWriteKeepsTheValueForTheNextFlush) {
  LogCapture log;
  BinaryPrefs::SetInt("A", 1);
  BinaryPrefs::SetInt("B", 2);
  fs::create_directory(FileOf("B"));  // after the load: rename() cannot replace a directory
  BinaryPrefs::ForceSave();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "could not save \"B\""));
  EXPECT_EQ(ReadFile(FileOf("A")), nrbf::Encode(std::int32_t{1}));
  for (const auto& entry : fs::directory_iterator(dir_))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
  EXPECT_EQ(BinaryPrefs::GetInt("B", 0), 2);

  fs::remove(FileOf("B"));
  LoseFocus();
  Restart();
  EXPECT_EQ(BinaryPrefs::GetInt("B", 0), 2);
}

// The store subscribes once, on first use, and again after a reset.
TEST_F(BinaryPrefsTest, ResetSubscribesAgainOnNextUse) {
  const std::size_t focusBefore = Application::focusChanged.Count();
  const std::size_t quitBefore = Application::quitting.Count();
  BinaryPrefs::GetInt("A", 0);
  BinaryPrefs::GetInt("A", 0);
  EXPECT_EQ(Application::focusChanged.Count(), focusBefore + 1);
  EXPECT_EQ(Application::quitting.Count(), quitBefore + 1);
  BinaryPrefs::DropUnsaved();
  EXPECT_EQ(Application::focusChanged.Count(), focusBefore);
  BinaryPrefs::Initialize();
  BinaryPrefs::Initialize();
  EXPECT_EQ(Application::focusChanged.Count(), focusBefore + 1);

  BinaryPrefs::SetInt("A", 3);
  LoseFocus();
  EXPECT_TRUE(fs::exists(FileOf("A")));
}

}  // namespace
