#pragma once
// The game's own persistent key store: typed values by key, one MS-NRBF file
// per key ("KEY.kestrowsave") in the persistent data directory.
//
// Values live in memory between flushes. The first access loads every value
// file into the table; a flush (focus loss, a normal quit, ForceSave) writes
// every key of the table to its file and drops the table, so that the next
// access reads the disk again. Deletions reach the disk at once.
//
// Nothing here throws or reports failure to the caller: a bad key, a type
// mismatch or a broken file is logged and the caller's default is returned.
// A key whose file could not be loaded (past the load limit, or a file that
// cannot be read) reads as absent and is never written for the rest of the run.
// Main thread only.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "packages/tech/BinaryUtility.h"
#include "platform/core/Event.h"

class BinaryPrefs {
 public:
  static void SetInt(const std::string& key, int value);
  static void SetString(const std::string& key, const std::string& value);
  static void SetBool(const std::string& key, bool value);
  static void SetFloat(const std::string& key, float value);
  static void SetDouble(const std::string& key, double value);
  // T must be registered with BinaryUtility::RegisterClass; otherwise nothing is stored.
  template <typename T>
  static void SetClass(const std::string& key, const T& value) {
    std::optional<nrbf::Record> record = BinaryUtility::ToRecord(value);
    if (!record) {
      NotSerializable();
      return;
    }
    Put(key, BinaryValue(std::move(*record)), "SetClass");
  }

  static int GetInt(const std::string& key, int defaultValue = 0);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static bool GetBool(const std::string& key, bool defaultValue = false);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static double GetDouble(const std::string& key, double defaultValue = 0.0);
  template <typename T>
  static T GetClass(const std::string& key, T defaultValue = T{}) {
    const BinaryValue* v = Lookup(key, "GetClass");
    if (!v) return defaultValue;
    T out = defaultValue;
    const auto* record = std::get_if<nrbf::Record>(v);
    if (!record || !BinaryUtility::FromRecord(*record, out)) {
      TypeMismatch();
      return defaultValue;
    }
    return out;
  }

  // hardCheck: whether the key's file exists on disk; otherwise whether the
  // table holds the key (every key on disk, once loaded, and every key set since).
  static bool HasKey(const std::string& key, bool hardCheck = false);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static void ForceSave();
  // Whether the last flush left `key`'s file without the value in memory
  // (a failed write, or a key whose file was not loaded this run).
  static bool LastSaveFailed(const std::string& key);

  // Subscribes the store to the application's focus and quit notifications.
  // Every operation does it on first use; the application may call it at start-up.
  static void Initialize();

  // Back to the start-up state without touching the disk, as a restart
  // would: the table is dropped (unsaved values are lost) and the
  // notifications are unsubscribed (the next use subscribes again).
  static void DropUnsaved();

 private:
  static void OnFocusChanged(bool hasFocus);
  static void OnQuit();
  // Writes the table and drops it. Keys whose file could not be written stay
  // in the table (so they are retried) and keep it from being dropped.
  static void Flush();
  static std::map<std::string, BinaryValue>& Table();  // loads it when absent
  static void GetAll();
  static void Put(const std::string& key, BinaryValue value, const char* operation);
  static const BinaryValue* Lookup(const std::string& key, const char* operation);
  static void TypeMismatch();
  static void NotSerializable();

  // The store's part of the engine state.
  struct State;
  static State& S();
};
