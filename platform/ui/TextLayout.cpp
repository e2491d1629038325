/*
 * Breaks styled characters into lines and gives each glyph a pen position. Build works in passes:
 * advance widths, a span of indices for each line, line measurements, then placement from the top
 * line down. The total height must be known before placement, because middle and lower alignment
 * depend on it.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>

#include "platform/ui/Font.h"

namespace {
bool IsSpace(std::uint32_t cp) { return cp == ' ' || cp == '\t' || cp == 0x3000; }

struct Span {
  std::size_t begin, end;  // [begin, end) into chars, trailing spaces included
};
}  // namespace

std::vector<std::vector<std::uint32_t>> TextLayout::Result::LineTexts() const {
  std::vector<std::vector<std::uint32_t>> out;
  for (auto& l : lines) {
    std::vector<std::uint32_t> t;
    for (int i = l.first; i < l.first + l.count; ++i) t.push_back(glyphs[static_cast<std::size_t>(i)].codepoint);
    out.push_back(std::move(t));
  }
  return out;
}

TextLayout::Result TextLayout::Build(const std::vector<StyledChar>& chars, const Settings& st) {
  Result res;
  std::size_t n = chars.size();
  std::vector<float> adv(n, 0.0f);
  for (std::size_t i = 0; i < n; ++i) {
    const auto& c = chars[i];
    if (c.codepoint == '\n') continue;
    std::uint32_t next =
        (i + 1 < n && chars[i + 1].bold == c.bold && chars[i + 1].size == c.size) ? chars[i + 1].codepoint : 0;
    adv[i] = Font::Get(c.bold).Advance(c.codepoint, c.size, next);
  }

  // Break into lines.
  std::vector<Span> spans;
  // The small slack keeps a line that measures exactly the width from breaking through rounding.
  float limit = st.wrap ? std::max(0.0f, st.width) + 1e-3f : 1e30f;
  std::size_t lineStart = 0;
  float x = 0;
  std::size_t lastSpace = n;  // index of the last space on the current line
  for (std::size_t i = 0; i < n; ++i) {
    std::uint32_t cp = chars[i].codepoint;
    if (cp == '\n') {
      spans.push_back({lineStart, i});
      lineStart = i + 1;
      x = 0;
      lastSpace = n;
      continue;
    }
    // A space does not force a break, however far it runs past the width; it only marks a place to
    // break.
    if (IsSpace(cp)) {
      lastSpace = i;
      x += adv[i];
      continue;
    }
    // The test i > lineStart leaves at least one character on a line, so even a zero width moves
    // forward. With advances of 10 and a width of 50, "aaa bbb" overflows at the second b and the
    // new line starts after the space.
    if (x + adv[i] > limit && i > lineStart) {
      if (lastSpace != n && lastSpace >= lineStart) {
        // Break after the last space; the word moves down.
        spans.push_back({lineStart, lastSpace + 1});
        lineStart = lastSpace + 1;
      } else {
        spans.push_back({lineStart, i});
        lineStart = i;
      }
      lastSpace = n;
      x = 0;
      for (std::size_t k = lineStart; k < i; ++k) x += adv[k];
    }
    x += adv[i];
  }
  // Added even when empty, so empty text or a final newline gives a line without glyphs.
  spans.push_back({lineStart, n});

  // Measure and place.
  float baseSize = n ? chars[0].size : 0.0f;
  struct Measured {
    Span span;
    std::size_t visibleEnd;
    float width, height, ascent;
  };
  std::vector<Measured> lines;
  float total = 0;
  for (auto& s : spans) {
    std::size_t end = s.end;
    while (end > s.begin && IsSpace(chars[end - 1].codepoint)) --end;  // trailing spaces do not count
    float w = 0, maxSize = 0;
    for (std::size_t k = s.begin; k < end; ++k) w += adv[k];
    for (std::size_t k = s.begin; k < s.end; ++k) maxSize = std::max(maxSize, chars[k].size);
    // A blank line takes the size of the text's first character.
    if (maxSize == 0) maxSize = baseSize;
    bool bold = s.begin < n && chars[s.begin].bold;
    Font& f = Font::Get(bold);
    float h = f.LineHeight(maxSize) * st.lineSpacing;
    lines.push_back({s, end, w, h, f.Ascent(maxSize)});
    total += h;
    res.width = std::max(res.width, w);
  }
  res.height = total;

  // Relies on the order of the enum: MiddleRight is 5, which gives column 2 and row 1.
  int col = static_cast<int>(st.alignment) % 3, row = static_cast<int>(st.alignment) / 3;
  // In a height of 100, lines totalling 40 start at 100, 70 or 40 for upper, middle and lower.
  float top = row == 0 ? st.height : row == 1 ? st.height - (st.height - total) * 0.5f : total;
  float y = top;
  for (auto& m : lines) {
    Line line;
    line.first = static_cast<int>(res.glyphs.size());
    line.width = m.width;
    line.height = m.height;
    // Half of the extra spacing goes above the text: a height of 30 at spacing 1.5 holds 10 extra,
    // so the baseline drops by 5.
    line.baseline = y - m.ascent - (m.height - m.height / std::max(1e-3f, st.lineSpacing)) * 0.5f;
    float px = col == 0 ? 0.0f : col == 1 ? (st.width - m.width) * 0.5f : st.width - m.width;
    for (std::size_t k = m.span.begin; k < m.visibleEnd; ++k) {
      const auto& c = chars[k];
      res.glyphs.push_back({c.codepoint, {px, line.baseline}, c.size, c.color, c.bold});
      px += adv[k];
    }
    line.count = static_cast<int>(res.glyphs.size()) - line.first;
    res.lines.push_back(line);
    y -= m.height;
  }
  return res;
}
