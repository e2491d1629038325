// Feeds arbitrary bytes to the loaders of the preferences file and of the
// achievements save, through the real files, and checks what the game relies
// on afterwards: every saved number it reads is repaired into its range, sums
// saturate, and what is saved again reads back the same.
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/data/SavedRanges.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/SavedNumber.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/AchievementStore.h"

namespace fs = std::filesystem;

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

// Kept for the whole run (and removed at exit): a heap string outlives the
// static destructors that run before the exit handler.
const std::string& DataDir() {
  static const std::string* dir = [] {
    // tmpfs when there is one: every input is written and flushed twice.
    std::string base = fs::is_directory("/dev/shm") ? "/dev/shm" : fs::temp_directory_path().string();
    std::string tmpl = base + "/backspin-fuzz-XXXXXX";
    Check(::mkdtemp(tmpl.data()) != nullptr);
    Application::SetPersistentDataPath(tmpl);
    Log::SetSink([](LogLevel, const std::string&) {});
    auto* kept = new std::string(tmpl);
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(*dir, ec);
    });
    return kept;
  }();
  return *dir;
}

void WriteRaw(const std::string& path, const std::uint8_t* data, std::size_t size) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

struct Saved {
  const char* key;
  int fallback, lo, hi;
};

void FuzzPrefs(const std::uint8_t* data, std::size_t size) {
  using namespace SavedRanges;
  const std::string dir = DataDir();
  std::error_code ec;
  fs::remove(dir + "/prefs.json.corrupt", ec);
  WriteRaw(dir + "/prefs.json", data, size);
  PlayerPrefs::DropUnsaved();  // as a restart would
  // The classic manager's reads, as it repairs them at load.
  const Saved ints[] = {{"firstPlay", 1, 0, 1},
                        {"exp", 0, 0, kMaxExp},
                        {"level", 1, 1, kMaxLevel},
                        {"highScore", 0, 0, kMaxScore},
                        {"careerPoints", 0, 0, kMaxCount},
                        {"careerShoots", 0, 0, kMaxCount},
                        {"coins", 0, 0, kMaxCount}};
  int repaired[7];
  for (int i = 0; i < 7; ++i) {
    const Saved& s = ints[i];
    const int stored = PlayerPrefs::GetInt(s.key, s.fallback);
    repaired[i] = SavedNumber::InRange(s.key, static_cast<long long>(stored), s.lo, s.hi);
    Check(repaired[i] >= s.lo && repaired[i] <= s.hi);
    PlayerPrefs::SetInt(s.key, SavedNumber::Add(repaired[i], INT_MAX));  // a sum saturates
    PlayerPrefs::SetInt(s.key, repaired[i]);
  }
  const float volume = PlayerPrefs::GetFloat("volume", 0.5f);
  // Saved and read again, as at the next start.
  if (!PlayerPrefs::Save()) return;
  PlayerPrefs::DropUnsaved();  // as a restart would
  for (int i = 0; i < 7; ++i) Check(PlayerPrefs::GetInt(ints[i].key, ints[i].fallback) == repaired[i]);
  // A float read is finite, and it reads back the same.
  Check(std::isfinite(volume));
  Check(PlayerPrefs::GetFloat("volume", 0.5f) == volume);
}

void FuzzAchievements(const std::uint8_t* data, std::size_t size) {
  AchievementStore<AchievementBase> store;
  store.listID = "FuzzList";
  const int targets[] = {0, 10, INT_MAX};
  const char* ids[] = {"A", "B", "C"};
  for (int i = 0; i < 3; ++i) {
    AchievementBase a;
    a.AchievementID = ids[i];
    a.AchievementType = targets[i] ? AchievementTypes::Progress : AchievementTypes::Simple;
    a.ProgressTarget = targets[i];
    store.AchievementsList.push_back(a);
  }
  const std::string path = store.SaveFilePath();
  std::error_code ec;
  fs::remove(path + ".corrupt", ec);
  WriteRaw(path, data, size);
  store.LoadStates();
  for (const auto& a : store.AchievementsList) {
    Check(a.ProgressCurrent >= 0);
    if (a.ProgressTarget > 0) Check(a.ProgressCurrent <= a.ProgressTarget);
  }
  if (!store.SaveStates()) return;
  AchievementStore<AchievementBase> reread = store;
  for (auto& a : reread.AchievementsList) a.ProgressCurrent = -5, a.UnlockedStatus = !a.UnlockedStatus;
  reread.LoadStates();
  for (std::size_t i = 0; i < 3; ++i) {
    Check(reread.AchievementsList[i].ProgressCurrent == store.AchievementsList[i].ProgressCurrent);
    Check(reread.AchievementsList[i].UnlockedStatus == store.AchievementsList[i].UnlockedStatus);
  }
  // Progress added on top saturates at the target and unlocks, never wraps.
  for (auto& a : store.AchievementsList) {
    a.AddProgress(INT_MAX);
    a.AddProgress(INT_MAX);
    Check(a.ProgressCurrent >= 0 && a.UnlockedStatus);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  DataDir();
  FuzzPrefs(data, size);
  FuzzAchievements(data, size);
  return 0;
}
