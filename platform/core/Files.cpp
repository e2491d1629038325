/*
 * Reads, replaces, lists and removes files through POSIX calls and std::filesystem, turning each
 * failure into a status, a reason or a log line. Read opens the file first and then judges the
 * open descriptor, so the file checked is the one read. WriteAtomic prepares a temporary beside
 * the target and renames it only when every earlier step succeeded. Replacing, deleting and
 * setting aside end in Changed, which calls the one process-wide listener after the disk
 * operation.
 */
#include "platform/core/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>

#include "platform/core/Log.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* kTempMark = ".tmp.";
constexpr std::size_t kMaxNameBytes = 200;

std::string Errno() { return std::strerror(errno); }

// write may take fewer bytes than asked: if 4 of 10 are accepted, the next call starts at byte 4
// with 6 left. A call interrupted by a signal is repeated; after another error errno still holds
// the cause for the caller.
bool WriteFully(int fd, std::string_view data) {
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

std::function<void()>& ChangeListener() {
  static std::function<void()> listener;
  return listener;
}

void Changed() {
  if (auto& listener = ChangeListener()) listener();
}

// A bare name such as "a.json" has an empty parent, which would not open as a folder, so it
// becomes ".".
std::string DirectoryOf(const std::string& path) {
  std::string dir = fs::path(path).parent_path().string();
  return dir.empty() ? "." : dir;
}

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a folder";
  if (S_ISFIFO(mode)) return "it is a FIFO";
  if (S_ISLNK(mode)) return "it is a symbolic link";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device";
  if (S_ISSOCK(mode)) return "it is a socket";
  return "it is not a regular file";
}
}  // namespace

Files::ReadResult Files::Read(const std::string& path, std::size_t limit, bool followLinks) {
  ReadResult r;
  auto refuse = [&](Files::ReadStatus status, std::string why) {
    r.status = status;
    r.why = std::move(why);
    r.contents.clear();
    return r;
  };
  // O_NONBLOCK lets the open of a FIFO return at once, so fstat can then reject it. O_NOCTTY keeps
  // a terminal from becoming the process's controlling one.
  int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  if (!followLinks) flags |= O_NOFOLLOW;
  int fd = ::open(path.c_str(), flags);
  if (fd < 0) {
    // Saved because the lstat below may overwrite errno.
    const int err = errno;
    if (err == ENOENT || err == ENOTDIR) return r;  // Missing
    struct stat st {};
    // With O_NOFOLLOW a link fails to open with ELOOP. Other special files, such as sockets, can
    // fail too, so lstat finds out whether the kind of file or the access was the problem.
    if (err == ELOOP || (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)))
      return refuse(ReadStatus::Refused, err == ELOOP ? "it is a symbolic link" : KindOf(st.st_mode));
    return refuse(ReadStatus::Unreadable, std::strerror(err));
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    // The text is taken before close, which can change errno.
    const std::string why = Errno();
    ::close(fd);
    return refuse(ReadStatus::Unreadable, why);
  }
  // A folder opens without error for reading, so a successful open does not yet prove a regular
  // file.
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return refuse(ReadStatus::Refused, KindOf(st.st_mode));
  }
  // A file of exactly `limit` bytes is accepted.
  if (static_cast<std::uint64_t>(st.st_size) > limit) {
    ::close(fd);
    return refuse(ReadStatus::Refused, "it holds " + std::to_string(st.st_size) + " bytes, above the " +
                                           std::to_string(limit) + "-byte limit");
  }
  // Regular files never block; reading stops at the cap even if the file grows meanwhile.
  std::string out(static_cast<std::size_t>(st.st_size), '\0');
  std::size_t done = 0;
  char probe = 0;
  for (;;) {
    // Once the buffer is full, a one-byte read into `probe` looks for the end. For a 5-byte file,
    // the read after byte 5 must return 0; if it returns 1, the file grew and is refused. An empty
    // file goes straight to the probe.
    char* dst = done < out.size() ? out.data() + done : &probe;
    const std::size_t want = done < out.size() ? out.size() - done : 1;
    ssize_t n = ::read(fd, dst, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      const std::string why = Errno();
      ::close(fd);
      return refuse(ReadStatus::Unreadable, why);
    }
    if (n == 0) break;
    if (dst == &probe) {
      ::close(fd);
      return refuse(ReadStatus::Refused, "it grew while it was read");
    }
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  // A file that shrank during the read is still Ok, cut to the bytes that arrived.
  out.resize(done);
  r.status = ReadStatus::Ok;
  r.contents = std::move(out);
  return r;
}

std::optional<std::string> Files::ReadAll(const std::string& path) {
  ReadResult r = Read(path);
  // A missing file also gives nullopt, but without a log line.
  if (r.blocked()) Log::Error("Files: not reading " + path + ": " + r.why);
  if (!r.ok()) return std::nullopt;
  return std::move(r.contents);
}

void Files::SyncDirectory(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // a failure here is not fatal: the file is in place
  ::close(fd);
}

bool Files::WriteAtomic(const std::string& path, std::string_view contents, bool syncDir) {
  // mkostemp creates the name exclusively (O_EXCL): an existing file, link or
  // FIFO of that name is never opened, so nothing is written through it.
  std::string tmp = path + kTempMark + "XXXXXX";
  // Replaces the six X's in `tmp` with the name it picked, so later steps use the real name. Being
  // in the target's folder keeps the rename within one file system.
  int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
  if (fd < 0) {
    Log::Error("Files: cannot create a temporary for " + path + ": " + Errno());
    return false;
  }
  std::string failure;
  // mkostemp creates the file with mode 0600, so the usual 0644 is set explicitly. The chain stops
  // at its first failure, and the data is flushed before the rename so that the final name does
  // not appear ahead of its contents.
  if (::fchmod(fd, 0644) != 0)
    failure = "cannot set the mode of " + tmp;
  else if (!WriteFully(fd, contents))
    failure = "cannot write " + tmp;
  else if (::fsync(fd) != 0)
    failure = "cannot flush " + tmp;
  // Must come before close, which could replace the errno of the failed step.
  if (!failure.empty()) failure += ": " + Errno();
  // The descriptor is closed on every path, but a close error is reported only when nothing failed
  // earlier.
  if (::close(fd) != 0 && failure.empty()) failure = "cannot close " + tmp + ": " + Errno();
  if (failure.empty() && ::rename(tmp.c_str(), path.c_str()) != 0) failure = "cannot replace " + path + ": " + Errno();
  if (!failure.empty()) {
    Log::Error("Files: " + failure);
    ::unlink(tmp.c_str());
    return false;
  }
  if (syncDir) SyncDirectory(DirectoryOf(path));
  Changed();
  return true;
}

void Files::RemoveStaleTemporaries(const std::string& path) {
  const std::string dir = DirectoryOf(path);
  const std::string prefix = fs::path(path).filename().string() + kTempMark;
  std::error_code ec;
  fs::directory_iterator it(dir, ec), end;
  std::size_t seen = 0;
  // A folder that cannot be opened ends the loop at once, and the count bounds the work in a very
  // large one.
  for (; !ec && it != end && seen < 100000; it.increment(ec), ++seen) {
    const std::string name = it->path().filename().string();
    // The 6 matches the X's in WriteAtomic's pattern. For "a.json" the prefix "a.json.tmp." has 11
    // characters, so only names of 17 characters that begin with it qualify.
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
    struct stat st {};
    const std::string p = dir + "/" + name;
    // Unlinking a link or a FIFO removes the name only, never what it points at.
    if (::lstat(p.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) ::unlink(p.c_str());
  }
}

bool Files::EnsureFolder(const std::string& dir, std::string& why) {
  // EEXIST is no failure yet: the lstat below decides whether the existing name is a real folder.
  if (::mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) {
    why = Errno();
    return false;
  }
  struct stat st {};
  if (::lstat(dir.c_str(), &st) != 0) {
    why = Errno();
    return false;
  }
  if (!S_ISDIR(st.st_mode)) {
    why = KindOf(st.st_mode);
    return false;
  }
  return true;
}

// A link whose target is gone still counts as existing, since lstat looks at the link itself.
bool Files::Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

bool Files::Delete(const std::string& path) {
  std::error_code ec;
  const bool removed = fs::remove(path, ec);
  if (ec) {
    Log::Error("Files: cannot delete " + path + ": " + ec.message());
    return false;
  }
  // remove returns false without an error when nothing was there; that is a success, but no change
  // to announce.
  if (removed) Changed();
  return true;
}

std::vector<std::string> Files::List(const std::string& dir, const std::string& extension) {
  std::vector<std::string> names;
  std::error_code ec;
  fs::directory_iterator it(dir, ec), end;
  if (ec) {
    // A folder not created yet is simply an empty list and is not logged.
    if (ec != std::errc::no_such_file_or_directory) Log::Error("Files: cannot list " + dir + ": " + ec.message());
    return names;
  }
  for (; it != end; it.increment(ec)) {
    if (ec) break;
    // A separate error code lets one entry that cannot be examined be skipped without ending the
    // listing.
    std::error_code typeEc;
    if (!it->is_regular_file(typeEc)) continue;
    std::string name = it->path().filename().string();
    // The length test comes first, because the subtraction would wrap for a name shorter than the
    // extension.
    if (extension.empty() || (name.size() >= extension.size() &&
                              name.compare(name.size() - extension.size(), extension.size(), extension) == 0))
      names.push_back(std::move(name));
  }
  // Directory iteration has no defined order, so sorting makes the result repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

std::string Files::SetAside(const std::string& path) {
  std::string target = path + ".corrupt";
  // rename would overwrite an existing file, so a free name is sought first: ".corrupt", then
  // ".corrupt-1" up to ".corrupt-1000".
  for (int n = 1; Files::Exists(target) && n <= 1000; ++n) target = path + ".corrupt-" + std::to_string(n);
  if (Files::Exists(target)) {
    Log::Error("Files: cannot set aside " + path + ": too many earlier copies");
    return "";
  }
  if (::rename(path.c_str(), target.c_str()) != 0) {
    Log::Error("Files: cannot set aside " + path + ": " + Errno());
    return "";
  }
  // Flushes the folder so that the new name is on disk before the listener hears of it.
  SyncDirectory(DirectoryOf(path));
  Changed();
  return target;
}

bool Files::IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name.size() > kMaxNameBytes) return false;
  // Refuses two dots anywhere, so "a..b" fails as well. A slash is caught by the character test
  // below, while a single leading dot passes.
  if (name.find("..") != std::string_view::npos) return false;
  for (char c : name) {
    bool plain =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
    if (!plain) return false;
  }
  return true;
}

// Replaces the previous listener; an empty function turns the notice off.
void Files::SetChangeListener(std::function<void()> listener) { ChangeListener() = std::move(listener); }
