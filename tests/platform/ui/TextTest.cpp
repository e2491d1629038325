#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/render/Texture.h"
#include "platform/ui/Font.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextLayout.h"

namespace {
std::string Plain(const std::vector<StyledChar>& cs) {
  std::vector<std::uint32_t> cps;
  for (auto& c : cs) cps.push_back(c.codepoint);
  return RichText::EncodeUtf8(cps);
}

std::vector<std::string> Lines(const std::string& text, float width, bool wrap = true) {
  TextLayout::Settings s;
  s.width = width;
  s.height = 500;
  s.wrap = wrap;
  auto res = TextLayout::Build(RichText::Parse(text, true, Color::White(), false, 40), s);
  std::vector<std::string> out;
  for (auto& l : res.LineTexts()) out.push_back(RichText::EncodeUtf8(l));
  return out;
}

float Width(const std::string& text) {
  float w = 0;
  for (auto cp : RichText::DecodeUtf8(text)) w += Font::Regular().Advance(cp, 40);
  return w;
}
}  // namespace

TEST(RichText, TagsStyleTheTextAndBadTagsStayVisible) {
  struct Case {
    const char* in;
    const char* shown;
  } cases[] = {
      {"plain", "plain"},
      {"<b>bold</b> text", "bold text"},
      {"<color=#FF0000>red</color>", "red"},
      {"<size=20>small</size><size=50%>half</size>", "smallhalf"},
      {"<b><color=red>nested</color></b>", "nested"},
      {"a <u>b</u>", "a <u>b</u>"},                              // unknown tag
      {"x </b> y", "x </b> y"},                                  // closes nothing
      {"<color=#GG0000>c</color>", "<color=#GG0000>c</color>"},  // bad colour
      {"<b>open", "open"},                                       // left open: runs to the end
      {"1 < 2 > 0", "1 < 2 > 0"},
      {"é<b>ü</b>", "éü"},
  };
  for (auto& c : cases) EXPECT_EQ(RichText::StripTags(c.in), c.shown) << c.in;
}

TEST(RichText, StylesAreAppliedAndRestored) {
  Color base{1, 1, 1, 0.5f};
  auto cs = RichText::Parse("a<b>b<color=#00FF0080>c<size=10>d</size></color></b>e", true, base, false, 40);
  ASSERT_EQ(Plain(cs), "abcde");
  EXPECT_FALSE(cs[0].bold);
  EXPECT_TRUE(cs[1].bold);
  EXPECT_EQ(cs[2].color.g, 1.0f);
  EXPECT_EQ(cs[2].color.r, 0.0f);
  EXPECT_NEAR(cs[2].color.a, 0.5f * 128 / 255.0f, 1e-4f);  // the label's own opacity still applies
  EXPECT_EQ(cs[3].size, 10.0f);
  EXPECT_EQ(cs[4].size, 40.0f);
  EXPECT_FALSE(cs[4].bold);
  EXPECT_EQ(cs[4].color, base);
  // Markup off: the tags are text.
  EXPECT_EQ(Plain(RichText::Parse("<b>x</b>", false, base, false, 40)), "<b>x</b>");
}

TEST(TextLayout, WrapsAtSpacesBreaksLongWordsAndKeepsNewlines) {
  ASSERT_TRUE(Font::Regular().loaded());
  float two = Width("aaaa bbbb") + 1;
  EXPECT_EQ(Lines("aaaa bbbb cccc", two), (std::vector<std::string>{"aaaa bbbb", "cccc"}));
  EXPECT_EQ(Lines("aaaa bbbb cccc", 1e4f), (std::vector<std::string>{"aaaa bbbb cccc"}));
  EXPECT_EQ(Lines("one\ntwo", 1e4f), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(Lines("aaaa bbbb cccc", two, false), (std::vector<std::string>{"aaaa bbbb cccc"}));
  // A word wider than the box is broken between characters.
  auto broken = Lines("abcdefghij", Width("abcd") + 1);
  EXPECT_EQ(broken, (std::vector<std::string>{"abcd", "efgh", "ij"}));
  // Markup takes no room.
  EXPECT_EQ(Lines("<b>aaaa</b> <color=red>bbbb</color> cccc", two).size(), 2u);
  EXPECT_EQ(Lines("", 100).size(), 1u);
}

TEST(TextLayout, AlignmentPlacesLinesInTheBox) {
  auto chars = RichText::Parse("ab", false, Color::White(), false, 40);
  TextLayout::Settings s;
  s.width = 400;
  s.height = 200;
  s.alignment = TextAnchor::MiddleCenter;
  auto mid = TextLayout::Build(chars, s);
  ASSERT_EQ(mid.glyphs.size(), 2u);
  EXPECT_NEAR(mid.glyphs[0].pen.x, (400 - mid.width) / 2, 1e-3f);
  EXPECT_GT(mid.lines[0].baseline, 0.0f);
  EXPECT_LT(mid.lines[0].baseline, 200.0f - 40 * 0.7f);
  s.alignment = TextAnchor::UpperRight;
  auto right = TextLayout::Build(chars, s);
  EXPECT_NEAR(right.glyphs[0].pen.x + right.width, 400, 1e-3f);
  EXPECT_GT(right.lines[0].baseline, mid.lines[0].baseline);
}

// Measuring text renders no glyph; glyphs rendered ahead on another thread are
// the ones rendering on first drawing makes, at the same places in the atlas.
TEST(FontTest, MeasuringRendersNothingAndBackgroundGlyphsMatchOnDemandOnes) {
  Font ahead("DejaVuSans.ttf"), onDemand("DejaVuSans.ttf");
  ASSERT_TRUE(ahead.loaded());
  const std::vector<std::uint8_t> blank = onDemand.atlas().pixels();
  const float advance = onDemand.Advance('W', 40.0f, 'A');
  EXPECT_GT(advance, 0.0f);
  EXPECT_EQ(onDemand.atlas().pixels(), blank);

  ahead.RenderInBackground({'g', 'A', ' ', 0xE9});
  for (std::uint32_t cp : {0x41u, 0x67u, 0x20u, 0x7Au, 0xE9u}) {  // A g space z é
    SCOPED_TRACE(cp);
    const Font::Glyph& a = ahead.GetGlyph(cp);
    const Font::Glyph& b = onDemand.GetGlyph(cp);
    EXPECT_EQ(a.visible, b.visible);
    EXPECT_EQ(a.advance, b.advance);
    EXPECT_EQ(a.size, b.size);
    EXPECT_EQ(a.offset, b.offset);
    EXPECT_EQ(a.uv.x, b.uv.x);
    EXPECT_EQ(a.uv.y, b.uv.y);
  }
  EXPECT_TRUE(ahead.GetGlyph('A').visible);
  EXPECT_FALSE(ahead.GetGlyph(' ').visible);
  EXPECT_EQ(ahead.atlas().pixels(), onDemand.atlas().pixels());
  EXPECT_EQ(ahead.Advance('W', 40.0f, 'A'), advance);
}

// Two faces sharing an atlas draw from one texture, each glyph at a place of
// its own there (the shared faces' glyphs do not overlap), with the pixels its
// face renders; a face of its own keeps its own atlas.
TEST(FontTest, FacesSharingAnAtlasPackTheirGlyphsApartInOneTexture) {
  auto atlas = std::make_shared<Font::Atlas>();
  Font regular("DejaVuSans.ttf", atlas), bold("DejaVuSans-Bold.ttf", atlas), alone("DejaVuSans-Bold.ttf");
  ASSERT_TRUE(regular.loaded() && bold.loaded());
  EXPECT_EQ(regular.atlasTexture(), bold.atlasTexture());
  EXPECT_NE(alone.atlasTexture(), bold.atlasTexture());
  std::vector<Rect> placed;
  for (std::uint32_t cp : {0x41u, 0x67u, 0xE9u}) {  // A g é, of each face in turn
    for (Font* f : {&regular, &bold}) {
      const Font::Glyph& g = f->GetGlyph(cp);
      ASSERT_TRUE(g.visible);
      for (const Rect& other : placed)
        EXPECT_FALSE(g.uv.x < other.x + other.width && other.x < g.uv.x + g.uv.width &&
                     g.uv.y < other.y + other.height && other.y < g.uv.y + g.uv.height)
            << "glyph " << cp << " overlaps one placed before it";
      placed.push_back(g.uv);
    }
  }
  // The bold 'A' in the shared atlas is the one a bold face of its own renders.
  const Font::Glyph& shared = bold.GetGlyph('A');
  const Font::Glyph& own = alone.GetGlyph('A');
  ASSERT_EQ(shared.size, own.size);
  const int size = static_cast<int>(std::lround(1.0f / shared.uv.width * shared.size.x));
  auto at = [size](const Font& f, const Font::Glyph& g, int col, int row) {
    const int x = static_cast<int>(std::lround(g.uv.x * static_cast<float>(size))) + col;
    const int y = static_cast<int>(std::lround(g.uv.y * static_cast<float>(size))) + row;
    return f.atlasTexture()->pixels()[static_cast<std::size_t>(y * size + x)];
  };
  int differing = 0;
  for (int row = 0; row < static_cast<int>(own.size.y); ++row)
    for (int col = 0; col < static_cast<int>(own.size.x); ++col)
      differing += at(bold, shared, col, row) != at(alone, own, col, row);
  EXPECT_EQ(differing, 0);
}
