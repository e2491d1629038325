#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// Data assets (JSON) by path under one asset root. The root is the one set with
// SetRoot (the --assets option), else the "assets" folder next to the executable,
// else the source tree's assets folder (development builds and tests).
// Asset paths are plain relative names with "/" separators and no extension:
// "Achievements/AchievementList" reads <root>/Achievements/AchievementList.json.
class Resources {
 public:
  static void SetRoot(const std::string& dir);
  static const std::string& root();

  // The parsed asset, or nullopt (logged) when the path is refused, the file is
  // missing or unreadable, or its text is not JSON.
  static std::optional<nlohmann::json> LoadJson(const std::string& path);
  // LoadJson of text already read from the asset at `path` (logged the same way).
  static std::optional<nlohmann::json> ParseJson(const std::string& path, const std::string& text);
  // The asset's raw text (same path rules; `extension` includes the dot).
  static std::optional<std::string> LoadText(const std::string& path, const std::string& extension = ".json");

  // Asset paths (as LoadJson takes them) of the JSON files directly in `folder`,
  // sorted. "" lists the root.
  static std::vector<std::string> ListJson(const std::string& folder);

  // True for a plain relative asset path: not empty, not absolute, no "." or
  // ".." parts, no backslashes, no empty parts.
  static bool IsValidPath(const std::string& path);
};
