#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/ui/Image.h"

// A colour theme of the settings screens (a data asset under "ThemeData").
struct SettingsThemeData {
  std::string name;
  Color m_MainColor = Color::White();
  Color m_SecondaryColor = Color::White();

  // {"m_MainColor": [r, g, b, a], "m_SecondaryColor": [r, g, b, a]}, floats 0..1.
  static SettingsThemeData FromJson(const nlohmann::json& j, const std::string& name);
  // Every theme asset in the folder, by file name.
  static std::vector<SettingsThemeData> LoadAll(const std::string& folder = "ThemeData");
};

// Tints something with a colour of the first theme found.
class SettingsColor : public Behaviour {
 public:
  std::vector<SettingsThemeData> m_ThemesData;
  std::shared_ptr<SettingsThemeData> m_ThemeData;  // null: no theme, colours kept

  void Awake() override {
    Initialize();
    SetColor();
  }
  virtual void Initialize();
  virtual void SetColor() = 0;
};

class MainSettingsColor : public ComponentT<MainSettingsColor, SettingsColor> {
 public:
  Ref<Image> m_Image;
  void Initialize() override;
  void SetColor() override;
};

class SecondarySettingsColor : public ComponentT<SecondarySettingsColor, SettingsColor> {
 public:
  Ref<Image> m_Image;
  void Initialize() override;
  void SetColor() override;
};
