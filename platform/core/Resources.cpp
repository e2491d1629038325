/*
 * Locates the asset root, checks asset names, and loads text or JSON from below the root. LoadJson
 * goes through LoadText, which refuses a bad name before it reads the file, and then through
 * ParseJson; both log a failure and return nullopt. The root is kept in EngineState and searched
 * for on first use unless SetRoot has set it.
 */
#include "platform/core/Resources.h"

#include <filesystem>

#include "platform/core/EngineState.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"

namespace fs = std::filesystem;

namespace {
struct State {
  std::string root;
  // Tells a root that has been settled from one not yet looked for, so the search and its error
  // message are not repeated on later calls.
  bool found = false;
};
State& S() { return EngineState::Get<State>(); }

std::string ExecutableDir() {
  // With an error_code the call reports failure through ec instead of throwing, and an unreadable
  // link then gives an empty string.
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.parent_path().string();
}

std::string FindRoot() {
  std::error_code ec;
  std::string exeDir = ExecutableDir();
  if (!exeDir.empty() && fs::is_directory(exeDir + "/assets", ec)) return exeDir + "/assets";
#ifdef BACKSPIN_SOURCE_ASSETS
  if (fs::is_directory(BACKSPIN_SOURCE_ASSETS, ec)) return BACKSPIN_SOURCE_ASSETS;
#endif
  Log::Error("Resources: no assets folder found next to the executable; use --assets DIR");
  return exeDir.empty() ? "assets" : exeDir + "/assets";
}

bool EndsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}
}  // namespace

void Resources::SetRoot(const std::string& dir) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) Log::Warning("Resources: asset root " + dir + " is not a folder");
  // A folder that does not exist only draws a warning: it still becomes the root, and no search
  // follows.
  S().root = dir;
  S().found = true;
}

const std::string& Resources::root() {
  State& s = S();
  if (!s.found) {
    s.root = FindRoot();
    s.found = true;
  }
  return s.root;
}

bool Resources::IsValidPath(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos ||
      path.find('\0') != std::string::npos)
    return false;
  size_t start = 0;
  // The bound includes path.size() so that the empty part after a trailing slash is seen. For "a/"
  // the second pass starts at 2, finds an empty part and refuses the path. For "a/b" the start
  // goes 0, 2, 4, and the loop ends because 4 is past the size of 3.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

std::optional<std::string> Resources::LoadText(const std::string& path, const std::string& extension) {
  if (!IsValidPath(path)) {
    Log::Error("Resources: refused asset path \"" + path + "\" (assets are plain relative names)");
    return std::nullopt;
  }
  // The extension is added only if it is absent, so "Menu/Main" and "Menu/Main.json" read the same
  // file.
  std::string file = root() + "/" + path + (EndsWith(path, extension) ? "" : extension);
  // Installed assets may be links (a packaged install); FIFOs, folders and
  // oversized files are still refused.
  Files::ReadResult read = Files::Read(file, Files::kMaxReadBytes, /*followLinks=*/true);
  if (!read.ok()) {
    Log::Error("Resources: cannot load asset \"" + path + "\" (" + file + ")" +
               (read.why.empty() ? std::string() : ": " + read.why));
    return std::nullopt;
  }
  return std::move(read.contents);
}

std::optional<nlohmann::json> Resources::LoadJson(const std::string& path) {
  auto text = LoadText(path, ".json");
  if (!text) return std::nullopt;
  return ParseJson(path, *text);
}

std::optional<nlohmann::json> Resources::ParseJson(const std::string& path, const std::string& text) {
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    Log::Error("Resources: asset \"" + path + "\" is not valid JSON: " + e.what());
    return std::nullopt;
  }
}

std::vector<std::string> Resources::ListJson(const std::string& folder) {
  std::vector<std::string> out;
  if (!folder.empty() && !IsValidPath(folder)) {
    Log::Error("Resources: refused asset folder \"" + folder + "\"");
    return out;
  }
  std::string dir = folder.empty() ? root() : root() + "/" + folder;
  for (const auto& name : Files::List(dir, ".json")) {
    // Cuts the five characters of ".json", the extension asked for above, so that the result can
    // go straight back into LoadJson. In folder "Levels" the file "one.json" becomes "Levels/one".
    std::string stem = name.substr(0, name.size() - 5);
    out.push_back(folder.empty() ? stem : folder + "/" + stem);
  }
  return out;
}
