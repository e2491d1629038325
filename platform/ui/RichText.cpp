/*
 * Turns marked-up text into one styled character for each code point that is not part of a tag.
 * The UTF-8 input is decoded first, so tags are searched among code points and not bytes. Parse
 * keeps a stack of styles: an opening tag pushes a changed copy of the top, its closing tag pops
 * it, and plain characters take the top's style. StripTags goes through the same parser, so it
 * drops just the tags that Parse accepts.
 */
#include "platform/ui/RichText.h"

#include <cctype>
#include <cstdlib>

namespace {
struct Style {
  Color color;
  bool bold, italic;
  float size;
};

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The end check refuses trailing characters, as in "12px"; the range refuses 0, negative values,
// infinity and NaN. A failed call may still have written out.
bool ParseNumber(const std::string& s, float& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtof(s.c_str(), &end);
  return end == s.c_str() + s.size() && out > 0.0f && out < 10000.0f;
}
}  // namespace

bool RichText::ParseColor(const std::string& v, Color& out) {
  if (!v.empty() && v[0] == '#') {
    std::string h = v.substr(1);
    // Checking every digit first lets the arithmetic below use Hex without meeting -1.
    for (char c : h)
      if (Hex(c) < 0) return false;
    if (h.size() == 3) {
      // Dividing by 15 equals doubling the digit: 8 / 15 is the same as 0x88 / 255.
      out = {Hex(h[0]) / 15.0f, Hex(h[1]) / 15.0f, Hex(h[2]) / 15.0f, 1.0f};
      return true;
    }
    if (h.size() != 6 && h.size() != 8) return false;
    auto byte = [&](std::size_t i) { return static_cast<float>(Hex(h[i]) * 16 + Hex(h[i + 1])) / 255.0f; };
    out = {byte(0), byte(2), byte(4), h.size() == 8 ? byte(6) : 1.0f};
    return true;
  }
  struct Named {
    const char* name;
    Color color;
  };
  static const Named names[] = {
      {"white", Color::White()},        {"black", Color::Black()},         {"red", Color::Red()},
      {"green", Color::Hex(0x00FF00)},  {"blue", Color::Hex(0x0000FF)},    {"yellow", Color::Hex(0xFFFF00)},
      {"orange", Color::Hex(0xFFA500)}, {"grey", Color::Hex(0x808080)},    {"gray", Color::Hex(0x808080)},
      {"cyan", Color::Hex(0x00FFFF)},   {"magenta", Color::Hex(0xFF00FF)},
  };
  for (auto& n : names)
    if (v == n.name) {
      out = n.color;
      return true;
    }
  return false;
}

std::vector<std::uint32_t> RichText::DecodeUtf8(const std::string& s) {
  std::vector<std::uint32_t> out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The lead byte keeps 5, 4 or 3 payload bits, depending on extra: C3 A9 starts with 3, and 3
    // << 6 | 0x29 gives U+00E9.
    std::uint32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      if (i + static_cast<std::size_t>(k) >= s.size()) {
        ok = false;
        break;
      }
      auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((cc & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Only the lead byte is skipped, so a valid character after a cut-off sequence survives: C3 41
    // gives U+FFFD and then A.
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

std::string RichText::EncodeUtf8(const std::vector<std::uint32_t>& cps) {
  std::string out;
  for (auto cp : cps) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

std::vector<StyledChar> RichText::Parse(const std::string& text, bool markup, const Color& color, bool bold,
                                        float size) {
  std::vector<std::uint32_t> cps = DecodeUtf8(text);
  std::vector<StyledChar> out;
  out.reserve(cps.size());
  // The bottom entry is the label's own style and is never popped, so back() is valid throughout;
  // the stack holds one entry more than open.
  std::vector<Style> stack{{color, bold, false, size}};
  // Which tag opened each pushed style, to match its closing tag.
  std::vector<std::string> open;
  for (std::size_t i = 0; i < cps.size(); ++i) {
    if (markup && cps[i] == '<') {
      // The scan stops at another '<', so a lone one in plain text does not swallow a tag that
      // follows it. A tag has at most 63 characters.
      std::size_t j = i + 1;
      while (j < cps.size() && cps[j] != '>' && cps[j] != '<' && j - i < 64) ++j;
      if (j < cps.size() && cps[j] == '>') {
        std::string tag;
        bool ascii = true;
        for (std::size_t k = i + 1; k < j; ++k) {
          // Narrowing to char could turn another letter into a tag name, as U+0162 becomes 'b', so
          // such tags are refused.
          if (cps[k] > 0x7F) ascii = false;
          tag += static_cast<char>(cps[k]);
        }
        bool handled = false;
        if (ascii && !tag.empty()) {
          bool closing = tag[0] == '/';
          std::string body = closing ? tag.substr(1) : tag;
          std::string name = body.substr(0, body.find('='));
          std::string value = body.find('=') == std::string::npos ? "" : body.substr(body.find('=') + 1);
          if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
          for (auto& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
          if (closing) {
            // Only the innermost open tag can be closed: closing b while i is still open inside it
            // stays as text, and both styles run on.
            if (!open.empty() && open.back() == name && body == name) {
              open.pop_back();
              stack.pop_back();
              handled = true;
            }
          } else {
            Style s = stack.back();
            if ((name == "b" || name == "i") && value.empty() && body == name) {
              (name == "b" ? s.bold : s.italic) = true;
              handled = true;
            } else if (name == "color") {
              Color c;
              if (ParseColor(value, c)) {
                // The label's own alpha scales the tag's, so fading a label fades its coloured
                // words too: 0x80 at label alpha 0.5 gives about 0.25.
                s.color = {c.r, c.g, c.b, c.a * color.a};
                handled = true;
              }
            } else if (name == "size") {
              float v = 0;
              if (!value.empty() && value.back() == '%') {
                if (ParseNumber(value.substr(0, value.size() - 1), v)) {
                  // Percentages build on the enclosing size: 150% inside 20 is 30, and 50% within
                  // that is 15.
                  s.size = stack.back().size * v / 100.0f;
                  handled = true;
                }
              } else if (ParseNumber(value, v)) {
                s.size = v;
                handled = true;
              }
            }
            if (handled) {
              stack.push_back(s);
              open.push_back(name);
            }
          }
        }
        if (handled) {
          // The loop's increment then steps past the '>'. An unhandled tag falls through instead:
          // its '<' is emitted as text and the rest follows character by character.
          i = j;
          continue;
        }
      }
    }
    const Style& s = stack.back();
    out.push_back({cps[i], s.color, s.bold, s.italic, s.size});
  }
  return out;
}

std::string RichText::StripTags(const std::string& text) {
  // The style arguments have no effect on the result, as only the code points are kept.
  std::vector<std::uint32_t> cps;
  for (auto& c : Parse(text, true, Color::White(), false, 1.0f)) cps.push_back(c.codepoint);
  return EncodeUtf8(cps);
}
