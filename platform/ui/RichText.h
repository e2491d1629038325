#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Math.h"

// One character with the style the markup gave it.
struct StyledChar {
  std::uint32_t codepoint;
  Color color;
  bool bold;
  bool italic;
  float size;
};

// The markup of labels: <b>…</b>, <i>…</i>, <color=#RRGGBB[AA]>…</color> (or a
// colour name: white, black, red, green, blue, yellow, orange, grey), and
// <size=N>…</size>. A tag that is malformed, unknown or closes nothing is shown
// as plain text, as is everything when markup is off.
class RichText {
 public:
  static std::vector<StyledChar> Parse(const std::string& text, bool markup, const Color& color, bool bold, float size);
  // The text without its tags (what a player reads).
  static std::string StripTags(const std::string& text);
  // "#RGB", "#RRGGBB", "#RRGGBBAA" or a colour name.
  static bool ParseColor(const std::string& value, Color& out);
  // Invalid bytes become U+FFFD.
  static std::vector<std::uint32_t> DecodeUtf8(const std::string& text);
  static std::string EncodeUtf8(const std::vector<std::uint32_t>& codepoints);
};
