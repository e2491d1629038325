/*
 * Turns keys into file paths, moves single values between memory and disk, and holds the registry
 * of storable record types. A write checks the key, encodes the value and replaces the file
 * atomically; a read checks the file's kind and size before decoding it. Both directions share the
 * same byte limit. The registry links a C++ type to its saved class name and members: Find serves
 * conversion by type, and FindLayout serves the decoder by name, so a record type has to be
 * registered before its files are read.
 */
#include "packages/tech/BinaryUtility.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/Application.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"

namespace {

// With the 12 bytes of the extension a file name reaches at most 212, inside the 255-byte limit
// common on Unix file systems and with room for a temporary's suffix.
constexpr std::size_t kMaxKeyBytes = 200;

std::string Errno() { return std::strerror(errno); }

// Reads a whole regular file of at most `limit` bytes. Symbolic links are not
// followed, and opening never waits (a FIFO in the directory cannot block us).
bool ReadSmallFile(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& out, std::string& why) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) {
    why = errno == ELOOP ? "it is a symbolic link" : Errno();
    return false;
  }
  struct stat st {};
  // Checked on the open descriptor, not on the path, so the file examined is the very one read
  // below.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    why = "it is not a regular file";
    ::close(fd);
    return false;
  }
  // Tested before the buffer is sized, so an oversized file costs no memory.
  if (static_cast<std::uint64_t>(st.st_size) > limit) {
    why = "it holds " + std::to_string(st.st_size) + " bytes, above the " + std::to_string(limit) + "-byte limit";
    ::close(fd);
    return false;
  }
  out.resize(static_cast<std::size_t>(st.st_size));
  std::size_t done = 0;
  // read may deliver less than asked, so it repeats until the buffer is full; an interrupted call
  // is retried, and end of file or another error stops the loop.
  while (done < out.size()) {
    ssize_t n = ::read(fd, out.data() + done, out.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  out.resize(done);  // a file that shrank while read is decoded as what was read (and refused)
  return true;
}

}  // namespace

std::string BinaryUtility::GetFilePathFromKey(const std::string& key) {
  return Application::persistentDataPath() + "/" + key + std::string(kExtension);
}

std::string BinaryUtility::GetKeyFromPath(const std::string& path) {
  // Each part is removed only if present, so a bare file name works as well: "level.kestrowsave"
  // gives "level", with or without the directory in front.
  std::string key = path;
  if (key.size() >= kExtension.size() &&
      key.compare(key.size() - kExtension.size(), kExtension.size(), kExtension) == 0)
    key.resize(key.size() - kExtension.size());
  const std::string prefix = Application::persistentDataPath() + "/";
  if (key.compare(0, prefix.size(), prefix) == 0) key.erase(0, prefix.size());
  return key;
}

bool BinaryUtility::IsValidKey(std::string_view key) {
  // "." is admitted by name: with the extension it becomes the file name "..kestrowsave" and no
  // longer means the directory.
  return key.size() <= kMaxKeyBytes && (key == "." || Files::IsPlainFileName(key));
}

std::string BinaryUtility::QuoteKey(std::string_view key) {
  static const char* hex = "0123456789abcdef";
  std::string out = "\"";
  // At most 120 bytes of the key are shown, which bounds the log line however long the key is.
  for (char c : key.substr(0, 120)) {
    // Unsigned, so that bytes from 0x80 up give a valid index into the digits. A newline, 0x0A,
    // comes out as \x0a.
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u >= 0x7F || c == '"' || c == '\\') {
      out += "\\x";
      out += hex[u >> 4];
      out += hex[u & 15];
    } else {
      out += c;
    }
  }
  if (key.size() > 120) out += "...";
  return out + "\"";
}

bool BinaryUtility::CheckKey(std::string_view key, std::string_view operation) {
  if (IsValidKey(key)) return true;
  Log::Error("BinaryPrefs." + std::string(operation) + ": the key " + QuoteKey(key) +
             " is refused; keys are file names of at most 200 letters, digits, '_', '-' or '.' without \"..\"");
  return false;
}

bool BinaryUtility::BinaryProcessSet(const std::string& key, const BinaryValue& value) {
  if (!CheckKey(key, "BinaryProcessSet")) return false;
  std::vector<std::uint8_t> bytes = nrbf::Encode(value);
  const std::string path = GetFilePathFromKey(key);
  // ReadSmallFile refuses anything above this same limit, so a larger file could be written but
  // never loaded again.
  if (bytes.size() > nrbf::kMaxStreamBytes) {
    Log::Error("BinaryPrefs: the value of " + QuoteKey(key) + " takes " + std::to_string(bytes.size()) +
               " bytes, above the " + std::to_string(nrbf::kMaxStreamBytes) + "-byte limit; " + path +
               " keeps its previous value");
    return false;
  }
  // A fresh temporary created exclusively beside the file (never an existing
  // name or a link), flushed and renamed over it; the folder is synced once
  // per flush by SyncDirectory.
  const std::string_view contents(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (Files::WriteAtomic(path, contents, /*syncDir=*/false)) return true;
  Log::Error("BinaryPrefs: could not save " + QuoteKey(key) + "; the file keeps its previous value");
  return false;
}

std::optional<BinaryValue> BinaryUtility::ReadValueFile(const std::string& path, std::size_t* bytesRead,
                                                        bool* unreadable) {
  std::vector<std::uint8_t> bytes;
  std::string why;
  const bool read = ReadSmallFile(path, nrbf::kMaxStreamBytes, bytes, why);
  // Both outputs are set before the failure checks, so the caller also learns the size of a file
  // that does not decode.
  if (bytesRead) *bytesRead = bytes.size();
  if (unreadable) *unreadable = !read;
  if (!read) {
    Log::Error("BinaryPrefs: cannot read " + path + ": " + why + "; the file is left as it is");
    return std::nullopt;
  }
  // FindLayout supplies the layouts of the registered classes by class and assembly name.
  nrbf::DecodeResult result = nrbf::Decode(bytes, FindLayout);
  if (!result.value) {
    Log::Error("BinaryPrefs: " + path + " is not a valid value file (" + result.error +
               "); the file is left as it is and its key is not loaded");
    return std::nullopt;
  }
  return std::move(result.value);
}

std::optional<BinaryValue> BinaryUtility::BinaryProcessGet(const std::string& key) {
  if (!CheckKey(key, "BinaryProcessGet")) return std::nullopt;
  const std::string path = GetFilePathFromKey(key);
  // Looked up first so that a missing file gets its own message instead of a read error.
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) {
    Log::Error("You're trying to load data from a not exiting file");
    return std::nullopt;
  }
  return ReadValueFile(path);
}

void BinaryUtility::SyncDirectory() { Files::SyncDirectory(Application::persistentDataPath()); }

// ---------------------------------------------------------------- record types

std::vector<BinaryUtility::Binding>& BinaryUtility::Bindings() {
  // Built on first use, so types can be registered from static initialisers in any order.
  static std::vector<Binding> bindings;
  return bindings;
}

// The result points into the registry vector; a later registration may move the entries, so it
// should be used at once and not kept.
const BinaryUtility::Binding* BinaryUtility::Find(std::type_index type) {
  for (const auto& b : Bindings())
    if (b.type == type) return &b;
  return nullptr;
}

const nrbf::ClassLayout* BinaryUtility::FindLayout(std::string_view className, std::string_view assemblyName) {
  for (const auto& b : Bindings())
    if (b.layout.className == className && b.layout.libraryName == assemblyName) return &b.layout;
  return nullptr;
}

// Checks the whole binding before touching the registry, so a refused registration leaves earlier
// ones as they were. The first problem found ends the checks and is the one logged.
bool BinaryUtility::Register(Binding binding) {
  // Refers into binding, so it must not be used once binding has been moved from below.
  const auto& layout = binding.layout;
  std::string problem;
  if (layout.className.empty() || layout.libraryName.empty())
    problem = "the class name and the assembly name must not be empty";
  else if (layout.className.rfind("System.", 0) == 0)
    problem = "names starting with \"System.\" belong to the boxed primitives";
  for (std::size_t i = 0; i < layout.members.size() && problem.empty(); ++i) {
    if (layout.members[i].first.empty()) problem = "a member has no name";
    // Comparing with the earlier members only is enough to meet every pair once.
    for (std::size_t j = 0; j < i && problem.empty(); ++j)
      if (layout.members[j].first == layout.members[i].first)
        problem = "the member \"" + layout.members[i].first + "\" is listed twice";
  }
  // FindLayout returns the first match, so two types under one name could not be told apart when
  // reading. The same type may reuse its own name.
  for (const auto& b : Bindings())
    if (problem.empty() && b.type != binding.type && b.layout.className == layout.className &&
        b.layout.libraryName == layout.libraryName)
      problem = "another type is already registered under that name";
  if (!problem.empty()) {
    Log::Error("BinaryUtility.RegisterClass(\"" + layout.className + "\"): " + problem +
               "; the type is not registered");
    return false;
  }
  for (auto& b : Bindings())
    if (b.type == binding.type) {
      // Replaced in place: Find stops at the first entry of a type, so an appended second one
      // would never be seen.
      b = std::move(binding);
      return true;
    }
  Bindings().push_back(std::move(binding));
  return true;
}
