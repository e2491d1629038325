// A process killed in the middle of saving leaves every key with its old or
// its new value, never a torn file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <random>
#include <thread>

#include "packages/tech/BinaryPrefs.h"
#include "packages/tech/BinaryTestSupport.h"

using namespace binary_test;
namespace fs = std::filesystem;

namespace {

constexpr int kKills = 100;
const char* const kKeys[] = {"INT_A", "INT_B", "TEXT_A", "TEXT_B", "SLOT_A", "SLOT_B", "REAL", "FLAG"};

// Generation g of every key. The texts change length with g (crossing the
// one- and two-byte length prefixes), so a torn write cannot pass for a value.
std::string TextOf(int g, char fill) {
  return std::string(static_cast<std::size_t>(g * 37 % 300), fill) + std::to_string(g);
}
SaveSlot SlotOf(int g) { return SaveSlot{TextOf(g, 's'), g, g * 0.5f, g % 2 == 0, g * 0.25, std::to_string(-g)}; }

void SetGeneration(int g) {
  BinaryPrefs::SetInt("INT_A", g);
  BinaryPrefs::SetInt("INT_B", -g);
  BinaryPrefs::SetString("TEXT_A", TextOf(g, 'a'));
  BinaryPrefs::SetString("TEXT_B", TextOf(g + 1, 'b'));
  BinaryPrefs::SetClass("SLOT_A", SlotOf(g));
  BinaryPrefs::SetClass("SLOT_B", SlotOf(g + 7));
  BinaryPrefs::SetDouble("REAL", g + 0.125);
  BinaryPrefs::SetString("FLAG", g % 2 ? "odd" + std::to_string(g) : "even" + std::to_string(g));
}

// What SetGeneration(g) stores under `key`.
BinaryValue ValueOf(const std::string& key, int g) {
  if (key == "INT_A") return std::int32_t{g};
  if (key == "INT_B") return std::int32_t{-g};
  if (key == "TEXT_A") return TextOf(g, 'a');
  if (key == "TEXT_B") return TextOf(g + 1, 'b');
  if (key == "SLOT_A") return *BinaryUtility::ToRecord(SlotOf(g));
  if (key == "SLOT_B") return *BinaryUtility::ToRecord(SlotOf(g + 7));
  if (key == "REAL") return g + 0.125;
  return g % 2 ? "odd" + std::to_string(g) : "even" + std::to_string(g);
}

int TrailingNumber(const std::string& s) {
  std::size_t start = s.find_last_not_of("0123456789") + 1;  // npos + 1 == 0
  if (start == s.size() || s.size() - start > 9) return -1;
  return std::stoi(s.substr(start));
}

// The generation whose value `v` is, or -1 when it is none.
int GenerationOf(const std::string& key, const BinaryValue& v) {
  int g = -1;
  if (const auto* x = std::get_if<std::int32_t>(&v)) g = key == "INT_B" ? -*x : *x;
  if (const auto* x = std::get_if<double>(&v)) g = static_cast<int>(*x);
  if (const auto* x = std::get_if<std::string>(&v)) g = TrailingNumber(*x) - (key == "TEXT_B" ? 1 : 0);
  if (const auto* x = std::get_if<nrbf::Record>(&v)) {
    SaveSlot slot;
    if (BinaryUtility::FromRecord(*x, slot)) g = slot.level - (key == "SLOT_B" ? 7 : 0);
  }
  return g >= 0 && ValueOf(key, g) == v ? g : -1;
}

class BinaryPrefsCrashTest : public BinaryPrefsFixture {};

TEST_F(BinaryPrefsCrashTest, KillsDuringFlushesLeaveEveryKeyOldOrNew) {
  SetGeneration(0);
  BinaryPrefs::ForceSave();
  std::map<std::string, int> onDisk;
  for (const char* key : kKeys) onDisk[key] = 0;

  std::mt19937 rng(20240613);
  std::uniform_int_distribution<int> delayUs(0, 4000);
  int torn = 0;  // kills that caught a flush half-way
  for (int kill = 0; kill < kKills; ++kill) {
    int newest = 0;
    for (const auto& [key, g] : onDisk) newest = std::max(newest, g);
    const int first = newest + 1;

    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t parent = getpid();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child saves generation after generation until it is killed.
      close(ready[0]);
      BinaryPrefs::DropUnsaved();
      char byte = 1;
      if (write(ready[1], &byte, 1) != 1) _exit(2);
      for (int g = first; g < first + 1000000 && getppid() == parent; ++g) {
        SetGeneration(g);
        BinaryPrefs::ForceSave();
      }
      _exit(0);
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself at kill " << kill;

    SCOPED_TRACE("kill " + std::to_string(kill));
    std::map<std::string, int> now;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      const std::string name = entry.path().filename().string();
      if (name.find(".kestrowsave.tmp") != std::string::npos) continue;  // an interrupted write, never read
      const std::string key = BinaryUtility::GetKeyFromPath(entry.path().string());
      ASSERT_TRUE(onDisk.count(key)) << name;
      std::optional<BinaryValue> v = BinaryUtility::ReadValueFile(entry.path().string());
      ASSERT_TRUE(v) << name << " does not decode";
      now[key] = GenerationOf(key, *v);
      ASSERT_GE(now[key], 0) << name << " holds no generation's value";
    }
    ASSERT_EQ(now.size(), onDisk.size());
    // Old (what the disk held before) or new (one of the child's generations);
    // and a flush moves all keys from one generation to the next.
    int lowNew = INT32_MAX, highNew = -1;
    for (const auto& [key, g] : now) {
      if (g == onDisk[key]) continue;
      ASSERT_GE(g, first) << key << " went from " << onDisk[key] << " to " << g;
      lowNew = std::min(lowNew, g);
      highNew = std::max(highNew, g);
    }
    if (highNew >= 0) {
      ASSERT_LE(highNew - lowNew, 1);
      int atHigh = 0;
      for (const auto& [key, g] : now) atHigh += g == highNew;
      if (atHigh != static_cast<int>(now.size())) ++torn;
    }
    onDisk = now;
  }
  int newest = 0;
  for (const auto& [key, g] : onDisk) newest = std::max(newest, g);
  RecordProperty("flushes_interrupted", torn);
  RecordProperty("generations", newest);
  std::printf("[ crash    ] %d kills, %d of them mid-flush, %d generations saved\n", kKills, torn, newest);
  EXPECT_GT(newest, 0);  // the children did save
}

}  // namespace
