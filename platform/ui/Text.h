#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

enum class FontStyle { Normal, Bold };

// A label. Sizes are in canvas units; with `richText` the text may carry the
// <b>, <i>, <color=…> and <size=…> markup. Labels do not catch presses unless
// `raycastTarget` is set.
class Text : public ComponentT<Text, Graphic> {
 public:
  Text() { raycastTarget = false; }

  std::string text;
  float fontSize = 40.0f;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = true;
  // Breaks lines at the rectangle's width; otherwise lines run on.
  bool wrap = true;
  float lineSpacing = 1.0f;
  // A thin dark outline behind the glyphs (readable over the 3D view).
  bool outline = false;
  Color outlineColor{0, 0, 0, 0.6f};

  // Layout inside a rectangle of this size (canvas units), cached.
  const TextLayout::Result& Layout(float width, float height) const;
  // Layout inside the text's current rectangle.
  const TextLayout::Result& CurrentLayout() const;
  // Size the text wants: its widest line, and its height when wrapped at the
  // current width.
  float preferredWidth() const;
  float preferredHeight() const;

  void Populate(UIDrawList& out, const UINode& node) const override;

 private:
  struct Key {
    std::string text;
    float fontSize, width, height, lineSpacing;
    FontStyle style;
    TextAnchor alignment;
    bool rich, wrap;
    Color color;
    bool operator==(const Key&) const = default;
  };
  mutable Key key_{};
  mutable bool cached_ = false;
  mutable TextLayout::Result layout_;
  mutable std::uint64_t layoutVersion_ = 0;  // counts the layouts made

  // The glyph quads of the last Populate, and what they were made from: most
  // frames draw a label exactly as the last.
  struct QuadKey {
    std::uint64_t layout;
    Rect rect;
    float scale, alpha, fontSize;
    Color tint, outlineColor;
    bool outline;
    bool operator==(const QuadKey&) const = default;
  };
  mutable QuadKey quadKey_{};
  mutable bool quadsCached_ = false;
  mutable std::vector<UIDrawList::Quad> quads_;
};
