/*
 * Gives each test a root folder and the means to plant saved values in it, play a whole game on it
 * and read the values back. A test usually calls Fresh for an empty data folder, writes the
 * stores, calls Play, then checks Report and the store readers. The helpers that write and read
 * take the folder as an argument and share no state; only `root` belongs to the fixture. Readers
 * return nullopt for a value that is missing or cannot be parsed, so a lost value is told apart
 * from a stored 0.
 */
#pragma once
// A data folder for whole runs of the game: the saved files of its three
// stores written and read back as the game keeps them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/RunBackspin.h"
#include "packages/tech/Nrbf.h"
#include "platform/core/Application.h"

class SavedDataTest : public ::testing::Test {
 public:
  void SetUp() override {
    root =
        Application::persistentDataPath() + "/saved-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
  }
  void TearDown() override {
    // With an error code these calls report failure instead of throwing, so cleaning up cannot
    // fail a test. Owner rights come back first, since a folder without them cannot be emptied.
    std::error_code ec;
    std::filesystem::permissions(root, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(root, ec);
  }

  // A fresh data folder (and a folder beside it, outside the data).
  std::string Fresh(const std::string& name) {
    const std::string dir = root + "/" + name;
    // Loops ask for the same name once per case; removing it first keeps one case's files out of
    // the next.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
  }

  static std::string Prefs(const std::string& dir) { return dir + "/prefs.json"; }
  static std::string KeyFile(const std::string& dir, const std::string& key) {
    return dir + "/" + key + ".kestrowsave";
  }
  static std::string AchievementsFile(const std::string& dir) {
    return dir + "/Achievements/BackspinAchievements.achievements";
  }

  static void WriteText(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The unnamed stream is closed at the end of this statement, so the file is complete before a
    // run starts.
    std::ofstream(path, std::ios::binary) << text;
  }
  static std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  static void WritePrefsInts(const std::string& dir, const nlohmann::json& ints) {
    // Replaces the whole file: integers from an earlier call are gone, and the float and string
    // groups are written empty.
    WriteText(Prefs(dir),
              nlohmann::json{{"int", ints}, {"float", nlohmann::json::object()}, {"string", nlohmann::json::object()}}
                  .dump());
  }
  static std::optional<long long> PrefsInt(const std::string& dir, const std::string& key) {
    // With exceptions off, a missing or broken file gives a discarded value, which the next line
    // turns into nullopt.
    auto j = nlohmann::json::parse(ReadText(Prefs(dir)), nullptr, false);
    if (j.is_discarded() || !j.contains("int") || !j["int"].contains(key)) return std::nullopt;
    // Read as long long so that a stored number too big for an int shows as it is and fails a
    // range check.
    return j["int"][key].get<long long>();
  }
  static void WriteKeyInt(const std::string& dir, const std::string& key, int value) {
    const auto bytes = nrbf::Encode(nrbf::Value(std::int32_t{value}));
    WriteText(KeyFile(dir, key), std::string(bytes.begin(), bytes.end()));
  }
  static std::optional<int> KeyInt(const std::string& dir, const std::string& key) {
    const std::string text = ReadText(KeyFile(dir, key));
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    // The layout lookup answers null for every class, since these files hold a bare integer and no
    // object.
    nrbf::DecodeResult r =
        nrbf::Decode(bytes, [](std::string_view, std::string_view) -> const nrbf::ClassLayout* { return nullptr; });
    if (!r.value) return std::nullopt;
    // Only a 32-bit integer counts; a value of another type is treated as missing.
    if (const auto* i = std::get_if<std::int32_t>(&*r.value)) return *i;
    return std::nullopt;
  }
  // `progress` is JSON, not an int, so that a test can store numbers such as 1e30 that no int
  // holds. The list is written with this one achievement only.
  static void WriteAchievement(const std::string& dir, const std::string& id, const nlohmann::json& progress) {
    nlohmann::json save = {
        {"listID", "BackspinAchievements"},
        {"achievements",
         {{{"AchievementID", id}, {"UnlockedStatus", false}, {"ProgressCurrent", progress}, {"claimed", false}}}}};
    WriteText(AchievementsFile(dir), save.dump());
  }
  static std::optional<long long> AchievementProgress(const std::string& dir, const std::string& id) {
    auto j = nlohmann::json::parse(ReadText(AchievementsFile(dir)), nullptr, false);
    if (j.is_discarded() || !j.contains("achievements")) return std::nullopt;
    // nullopt means that no entry has the id; -1 means that the entry is there without its
    // progress.
    for (const auto& a : j["achievements"])
      if (a.value("AchievementID", "") == id) return a.value("ProgressCurrent", -1LL);
    return std::nullopt;
  }

  // One whole match (classic) or level, played by the perfect bot.
  static BackspinRun Play(const std::string& dir, const std::string& scene, double timeout = 60.0) {
    return RunBackspin({"--headless", "--scene", scene, "--autoplay", "perfect", "--report", "json", "--data-dir", dir},
                       timeout);
  }
  static nlohmann::json Report(const BackspinRun& r) {
    std::istringstream lines(r.out);
    std::string line, last;
    // Keeps the last line that starts with a brace, so other output and earlier reports are passed
    // over. With no such line the result is an empty object, and callers' value() defaults apply.
    while (std::getline(lines, line))
      if (!line.empty() && line[0] == '{') last = line;
    auto j = nlohmann::json::parse(last, nullptr, false);
    return j.is_discarded() ? nlohmann::json::object() : j;
  }

  std::string root;
};
