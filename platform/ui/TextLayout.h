#pragma once
#include <cstdint>
#include <vector>

#include "platform/math/Math.h"
#include "platform/ui/RichText.h"

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// Places styled characters in a rectangle: lines broken at "\n" and, when
// wrapping, at the last space that keeps a line inside the width (a word longer
// than the width is broken between characters). Units are canvas units; the
// origin is the rectangle's bottom-left corner, y up.
class TextLayout {
 public:
  struct Settings {
    float width = 0, height = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1.0f;
  };
  struct Placed {
    std::uint32_t codepoint;
    Vector2 pen;  // baseline position of the character
    float size;
    Color color;
    bool bold;
  };
  struct Line {
    int first = 0, count = 0;  // into `glyphs`
    float width = 0, height = 0, baseline = 0;
  };
  struct Result {
    std::vector<Placed> glyphs;
    std::vector<Line> lines;
    float width = 0;   // widest line
    float height = 0;  // all lines
    // The text of each line (without the spaces it was broken at).
    std::vector<std::vector<std::uint32_t>> LineTexts() const;
  };

  static Result Build(const std::vector<StyledChar>& chars, const Settings& settings);
};
