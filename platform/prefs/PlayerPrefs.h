#pragma once
#include <string>

// The engine's preference store: integer, float and text values by key, kept in
// one file ("prefs.json" in the persistent data directory). The file is read on
// first use and written on Save() and when the application quits; every write
// replaces the file atomically. A key holds one value of one type: reading it as
// another type gives the caller's default.
class PlayerPrefs {
 public:
  static void SetInt(const std::string& key, int value);
  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetFloat(const std::string& key, float value);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static void SetString(const std::string& key, const std::string& value);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");

  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();

  // Writes the store to disk if anything changed since the last write.
  // Returns false when the write failed (it is logged; the values stay in memory).
  static bool Save();

  // Path of the store's file.
  static std::string filePath();

  // Forgets the in-memory state without saving, as a restart would; the next
  // access reads the file again.
  static void DropUnsaved();
};
