#pragma once
// Shared by the key store's tests: a hex helper, the sample record type and
// the hand-written streams the writer must produce byte for byte.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "packages/tech/BinaryPrefs.h"
#include "packages/tech/BinaryUtility.h"
#include "platform/core/Application.h"

namespace binary_test {

// "00 0A ff" -> {0x00, 0x0A, 0xFF}; spaces and line breaks are ignored.
inline std::vector<std::uint8_t> Hex(const std::string& text) {
  std::vector<std::uint8_t> out;
  int high = -1;
  for (char c : text) {
    if (std::isspace(static_cast<unsigned char>(c))) continue;
    int v = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
    if (high < 0) {
      high = v;
    } else {
      out.push_back(static_cast<std::uint8_t>(high * 16 + v));
      high = -1;
    }
  }
  return out;
}

inline std::string ToHex(const std::vector<std::uint8_t>& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string s;
  for (auto b : bytes) {
    if (!s.empty()) s += ' ';
    s += digits[b >> 4];
    s += digits[b & 15];
  }
  return s;
}

// A record as the game would store one.
struct SaveSlot {
  std::string name;
  int level = 0;
  float best = 0;
  bool vip = false;
  double seconds = 0;
  std::string tag;
  bool operator==(const SaveSlot&) const = default;
};

inline void RegisterSaveSlot() {
  BinaryUtility::RegisterClass<SaveSlot>(
      "Backspin.SaveSlot", "Backspin", BinaryUtility::Field("name", &SaveSlot::name),
      BinaryUtility::Field("level", &SaveSlot::level), BinaryUtility::Field("best", &SaveSlot::best),
      BinaryUtility::Field("vip", &SaveSlot::vip), BinaryUtility::Field("seconds", &SaveSlot::seconds),
      BinaryUtility::Field("tag", &SaveSlot::tag));
}

// Serialization header: root id 1, header id -1, version 1.0.
inline const std::string kHeader = "00 01000000 FFFFFFFF 01000000 00000000 ";

// The boxed Int32 5: SystemClassWithMembersAndTypes "System.Int32", one
// member "m_value" of primitive type Int32 (8), the value, the message end.
inline const std::string kInt5 =
    kHeader + "04 01000000 0C 53797374656D2E496E743332 01000000 07 6D5F76616C7565 00 08 05000000 0B";

// SaveSlot{"Ana", 7, 1.5f, true, 0.1, ""}: the library (id 2), the class
// record (id 1) with its member names, binary types (string 1, primitive 0),
// primitive types (Int32 8, Single 11, Boolean 1, Double 6) and library id,
// then the values, strings as string records of their own (ids 3 and 4).
inline const std::string kSaveSlot = kHeader +
                                     "0C 02000000 08 4261636B7370696E "
                                     "05 01000000 11 4261636B7370696E2E53617665536C6F74 06000000 "
                                     "04 6E616D65 05 6C6576656C 04 62657374 03 766970 07 7365636F6E6473 03 746167 "
                                     "01 00 00 00 00 01 "
                                     "08 0B 01 06 "
                                     "02000000 "
                                     "06 03000000 03 416E61 "
                                     "07000000 "
                                     "0000C03F "
                                     "01 "
                                     "9A9999999999B93F "
                                     "06 04000000 00 "
                                     "0B";

inline SaveSlot SampleSlot() { return SaveSlot{"Ana", 7, 1.5f, true, 0.1, ""}; }

inline std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Each test gets a fresh data directory and a store in its start-up state.
class BinaryPrefsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/backspin-prefs-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    dir_ = root_ / "data";
    std::filesystem::create_directory(dir_);
    previousDir_ = Application::persistentDataPath();
    Application::SetPersistentDataPath(dir_.string());
    BinaryPrefs::DropUnsaved();
    RegisterSaveSlot();
  }
  void TearDown() override {
    BinaryPrefs::DropUnsaved();
    // Back to the suite's own directory, never the player's.
    Application::SetPersistentDataPath(previousDir_);
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  std::string previousDir_;

  // A new process: everything in memory is gone, the files stay.
  void Restart() { BinaryPrefs::DropUnsaved(); }
  void LoseFocus() {
    Application::NotifyFocus(false);
    Application::NotifyFocus(true);
  }
  std::filesystem::path FileOf(const std::string& key) const { return dir_ / (key + ".kestrowsave"); }
  std::vector<std::string> FilesInDir() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::filesystem::path root_;  // holds dir_, so that escapes from it can be seen
  std::filesystem::path dir_;
};

}  // namespace binary_test
