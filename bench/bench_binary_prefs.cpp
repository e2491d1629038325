// The key store's two disk paths with the level variant's eight keys: the
// first access that loads every value file, and a flush that writes them all.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "packages/tech/BinaryPrefs.h"
#include "platform/core/Application.h"

namespace {

const char* const kIntKeys[] = {"CURRENTLEVEL_PREF", "CURRENTPROGRESSION_PREF", "HIGHSCORE_PREF", "ACCURACYLEVEL_PREF",
                                "COINSLEVEL_PREF",   "OFFLINELEVEL_PREF",       "COINS_PREF"};
const char* const kTextKey = "OFFLINETIME_PREF";

// A data directory of its own for the whole run, removed at exit.
struct DataDir {
  DataDir() {
    char pattern[] = "/tmp/backspin-bench-XXXXXX";
    if (mkdtemp(pattern)) path = pattern;
    Application::SetPersistentDataPath(path);
  }
  ~DataDir() {
    BinaryPrefs::DropUnsaved();
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string path;
};
DataDir& Dir() {
  static DataDir dir;
  return dir;
}

void SetAll(int n) {
  for (const char* key : kIntKeys) BinaryPrefs::SetInt(key, n);
  BinaryPrefs::SetString(kTextKey, std::to_string(133520000000000000LL + n));
}

void BM_Load8Keys(benchmark::State& state) {
  Dir();
  BinaryPrefs::DropUnsaved();
  SetAll(42);
  BinaryPrefs::ForceSave();
  for (auto _ : state) {
    BinaryPrefs::DropUnsaved();  // the table is gone, as after a flush or at start-up
    benchmark::DoNotOptimize(BinaryPrefs::GetInt("COINS_PREF", 0));  // loads all eight files
  }
  if (BinaryPrefs::GetInt("COINS_PREF", 0) != 42) state.SkipWithError("the values did not load");
}
BENCHMARK(BM_Load8Keys)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_Flush8Keys(benchmark::State& state) {
  Dir();
  BinaryPrefs::DropUnsaved();
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    SetAll(++n);  // the first access after a flush reloads the table: not timed
    state.ResumeTiming();
    BinaryPrefs::ForceSave();  // eight atomic file writes
  }
  if (BinaryPrefs::GetInt("COINS_PREF", 0) != n) state.SkipWithError("the values were not saved");
}
BENCHMARK(BM_Flush8Keys)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
