#include "platform/core/Files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

#include "platform/core/Log.h"

namespace fs = std::filesystem;

namespace {
std::string Errno() { return std::strerror(errno); }

bool WriteFully(int fd, const std::string& data) {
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

// Makes the rename itself durable; a failure here is not fatal (the file is in place).
void SyncDirectoryOf(const std::string& path) {
  std::string dir = fs::path(path).parent_path().string();
  if (dir.empty()) dir = ".";
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}
}  // namespace

bool Files::WriteAtomic(const std::string& path, const std::string& contents) {
  const std::string tmp = path + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    Log::Error("Files: cannot create " + tmp + ": " + Errno());
    return false;
  }
  if (!WriteFully(fd, contents) || ::fsync(fd) != 0) {
    Log::Error("Files: cannot write " + tmp + ": " + Errno());
    ::close(fd);
    ::unlink(tmp.c_str());
    return false;
  }
  if (::close(fd) != 0) {
    Log::Error("Files: cannot close " + tmp + ": " + Errno());
    ::unlink(tmp.c_str());
    return false;
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    Log::Error("Files: cannot replace " + path + ": " + Errno());
    ::unlink(tmp.c_str());
    return false;
  }
  SyncDirectoryOf(path);
  return true;
}

std::optional<std::string> Files::ReadAll(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) Log::Error("Files: cannot open " + path + ": " + Errno());
    return std::nullopt;
  }
  std::string out;
  char buf[16384];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      Log::Error("Files: cannot read " + path + ": " + Errno());
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return out;
}

bool Files::Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

bool Files::Delete(const std::string& path) {
  std::error_code ec;
  fs::remove(path, ec);
  if (ec) {
    Log::Error("Files: cannot delete " + path + ": " + ec.message());
    return false;
  }
  return true;
}

std::vector<std::string> Files::List(const std::string& dir, const std::string& extension) {
  std::vector<std::string> names;
  std::error_code ec;
  fs::directory_iterator it(dir, ec), end;
  if (ec) {
    if (ec != std::errc::no_such_file_or_directory) Log::Error("Files: cannot list " + dir + ": " + ec.message());
    return names;
  }
  for (; it != end; it.increment(ec)) {
    if (ec) break;
    std::error_code typeEc;
    if (!it->is_regular_file(typeEc)) continue;
    std::string name = it->path().filename().string();
    if (extension.empty() ||
        (name.size() >= extension.size() && name.compare(name.size() - extension.size(), extension.size(), extension) == 0))
      names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string Files::SetAside(const std::string& path) {
  std::string target = path + ".corrupt";
  for (int n = 1; Files::Exists(target); ++n) target = path + ".corrupt-" + std::to_string(n);
  if (::rename(path.c_str(), target.c_str()) != 0) {
    Log::Error("Files: cannot set aside " + path + ": " + Errno());
    return "";
  }
  SyncDirectoryOf(path);
  return target;
}
