/*
 * Reads colours and vectors from asset fields, writing the output only when the whole value is
 * well formed.
 */
#include "game/data/DefinitionJson.h"

#include <cctype>

namespace DefinitionJson {

bool ReadColor(const nlohmann::json& object, const char* field, Color& out, const std::string& what) {
  auto it = object.find(field);
  if (it == object.end()) return false;
  if (it->is_string()) {
    const std::string s = it->get<std::string>();
    bool hex = (s.size() == 7 || s.size() == 9) && s[0] == '#';
    // Checking each digit first matters because std::stoul throws on text without digits and stops
    // quietly at the first bad character.
    for (std::size_t i = 1; hex && i < s.size(); ++i) hex = std::isxdigit(static_cast<unsigned char>(s[i])) != 0;
    if (hex) {
      unsigned long v = std::stoul(s.substr(1), nullptr, 16);
      // With eight digits the lowest byte is the alpha: "#C98B4E80" splits into colour 0xC98B4E
      // and 0x80, which is 128 / 255, about 0.5.
      if (s.size() == 7)
        out = Color::Hex(static_cast<unsigned>(v));
      else
        out = Color::Hex(static_cast<unsigned>(v >> 8), static_cast<float>(v & 0xff) / 255.0f);
      return true;
    }
  }
  Log::Error(what + ": field \"" + field + "\" is not a colour \"#RRGGBB\" (" + it->dump() + ")");
  return false;
}

bool ReadVector3(const nlohmann::json& object, const char* field, Vector3& out, const std::string& what) {
  auto it = object.find(field);
  if (it == object.end()) return false;
  if (it->is_array() && it->size() == 3 && (*it)[0].is_number() && (*it)[1].is_number() && (*it)[2].is_number()) {
    out = Vector3((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>());
    return true;
  }
  Log::Error(what + ": field \"" + field + "\" is not [x, y, z] (" + it->dump() + ")");
  return false;
}

}  // namespace DefinitionJson
