#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The one file layer of everything the game keeps on the device outside the
// key store (preferences, achievements, …). Nothing here throws; failures are
// logged and reported by the return value.
//
// Reads treat the file as outside input: symbolic links are not followed,
// opening never waits (a FIFO cannot block the game), only regular files are
// read, and never more than a cap. Writes go to a fresh temporary created
// exclusively beside the target (never an existing name, never through a
// link), are flushed, renamed over the target, and the folder is flushed.
class Files {
 public:
  // The largest file a read accepts (4 MiB): far above anything the game
  // writes (the preferences with a full leaderboard are a few KiB).
  static constexpr std::size_t kMaxReadBytes = 4u << 20;

  enum class ReadStatus {
    Ok,          // read whole
    Missing,     // no such file (not logged)
    Refused,     // a link, a FIFO, a device, a folder, or above the cap
    Unreadable,  // exists but cannot be read (permission, I/O error)
  };
  struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    std::string contents;
    std::string why;  // for Refused and Unreadable
    bool ok() const { return status == ReadStatus::Ok; }
    // The file exists but was not read: it must not be replaced or set aside.
    bool blocked() const { return status == ReadStatus::Refused || status == ReadStatus::Unreadable; }
  };

  // Reads `path` by the rules above. Nothing is logged: the caller logs one
  // line naming the file, `why`, and what it does instead.
  // `followLinks` is for installed assets only, never for saved data.
  static ReadResult Read(const std::string& path, std::size_t limit = kMaxReadBytes, bool followLinks = false);

  // Replaces `path` with `contents` so that a crash at any moment leaves either
  // the old file or the new one. `syncDir` false leaves flushing the folder to
  // the caller (SyncDirectory), for a batch of writes.
  static bool WriteAtomic(const std::string& path, std::string_view contents, bool syncDir = true);
  static void SyncDirectory(const std::string& dir);

  // The whole file (Read's rules), or nullopt when it is missing or was not
  // read (then logged, with the reason).
  static std::optional<std::string> ReadAll(const std::string& path);

  // Whether anything (a file, a link, a folder…) has this name; links are not followed.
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

  // Makes `dir` (one level) a real folder: created when missing; false with
  // `why` when it cannot be, or when the name is taken by a link or a file.
  static bool EnsureFolder(const std::string& dir, std::string& why);

  // Removes the temporaries an interrupted write of `path` left behind.
  static void RemoveStaleTemporaries(const std::string& path);

  // A name that may be used as one file directly in a data folder: letters,
  // digits, '_', '-' and '.', at most 200 bytes, no "..", not empty.
  static bool IsPlainFileName(std::string_view name);

  // Called after every change these helpers made on the disk (a replaced,
  // deleted or set-aside file). The browser build copies the data folder to
  // its lasting storage from here; empty by default.
  static void SetChangeListener(std::function<void()> listener);
};
