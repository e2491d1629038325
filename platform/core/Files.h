#pragma once
#include <optional>
#include <string>
#include <vector>

// Small file helpers shared by the stores that keep data on the device.
// Nothing here throws; failures are logged and reported by the return value.
class Files {
 public:
  // Replaces `path` with `contents` so that a crash at any moment leaves either
  // the old file or the new one: the bytes go to "<path>.tmp", are flushed and
  // synced, the temporary is renamed over `path` and the directory is synced.
  static bool WriteAtomic(const std::string& path, const std::string& contents);

  // The whole file, or nullopt when it is missing or cannot be read
  // (a missing file is not logged; a read error is).
  static std::optional<std::string> ReadAll(const std::string& path);

  static bool Exists(const std::string& path);
  // True when the file is gone afterwards (also when it never existed).
  static bool Delete(const std::string& path);
  // Names (not paths) of the regular files directly in `dir` ending in
  // `extension` (all files when empty), sorted.
  static std::vector<std::string> List(const std::string& dir, const std::string& extension = "");

  // Renames a damaged file out of the way, keeping it for inspection:
  // "<path>.corrupt", or "<path>.corrupt-N" when that name is taken.
  // Returns the new path, or "" when the rename failed.
  static std::string SetAside(const std::string& path);
};
