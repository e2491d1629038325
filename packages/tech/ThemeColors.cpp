/*
 * Loads colour themes from JSON and tints images with a colour of the first one. Initialize loads
 * the themes and the derived classes then look up an Image if none is set. SetColor reads both
 * results, so it has to run afterwards; without a theme or an image it changes nothing.
 */
#include "packages/tech/ThemeColors.h"

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace {
// Writes to out only once the whole entry has proved valid, so a bad part leaves the caller's
// default untouched. An absent field is not logged; a wrong shape or a part that is not a number
// is.
bool ReadColor(const nlohmann::json& j, const char* field, Color& out, const std::string& name) {
  auto it = j.find(field);
  if (it == j.end()) return false;
  if (!it->is_array() || it->size() < 3 || it->size() > 4) {
    Log::Error("Theme " + name + ": \"" + field + "\" is not [r, g, b(, a)]; keeping white");
    return false;
  }
  // Alpha starts at 1, so [0.5, 0, 0] becomes (0.5, 0, 0, 1).
  float c[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i < it->size(); ++i) {
    if (!(*it)[i].is_number()) {
      Log::Error("Theme " + name + ": \"" + field + "\" has a part that is not a number; keeping white");
      return false;
    }
    c[i] = (*it)[i].get<float>();
  }
  out = Color{c[0], c[1], c[2], c[3]};
  return true;
}
}  // namespace

SettingsThemeData SettingsThemeData::FromJson(const nlohmann::json& j, const std::string& name) {
  SettingsThemeData theme;
  theme.name = name;
  if (!j.is_object()) {
    Log::Error("Theme " + name + " is not an object; white colours");
    // The white theme is still returned, so LoadAll keeps it in the list and it can become the
    // first one.
    return theme;
  }
  ReadColor(j, "m_MainColor", theme.m_MainColor, name);
  ReadColor(j, "m_SecondaryColor", theme.m_SecondaryColor, name);
  return theme;
}

std::vector<SettingsThemeData> SettingsThemeData::LoadAll(const std::string& folder) {
  std::vector<SettingsThemeData> out;
  for (const std::string& path : Resources::ListJson(folder))
    if (auto j = Resources::LoadJson(path)) out.push_back(FromJson(*j, path));
  return out;
}

void SettingsColor::Initialize() {
  m_ThemesData = SettingsThemeData::LoadAll();
  // The chosen theme is a copy: later edits to m_ThemesData do not reach it.
  m_ThemeData = m_ThemesData.empty() ? nullptr : std::make_shared<SettingsThemeData>(m_ThemesData.front());
}

void MainSettingsColor::Initialize() {
  SettingsColor::Initialize();
  if (!m_Image) m_Image = GetComponent<Image>();
}

void MainSettingsColor::SetColor() {
  if (Image* image = m_Image.get(); image && m_ThemeData) image->color = m_ThemeData->m_MainColor;
}

void SecondarySettingsColor::Initialize() {
  SettingsColor::Initialize();
  if (!m_Image) m_Image = GetComponent<Image>();
}

void SecondarySettingsColor::SetColor() {
  if (Image* image = m_Image.get(); image && m_ThemeData) image->color = m_ThemeData->m_SecondaryColor;
}
