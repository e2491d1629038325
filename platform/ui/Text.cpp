/*
 * Turns a label's string into glyph quads in two cached steps. Layout parses the markup and places
 * characters in canvas units; Populate scales that result to window pixels and appends the quads
 * to the draw list. Each new layout raises layoutVersion_, which is part of the quad key, so a
 * changed layout also discards the old quads.
 */
#include "platform/ui/Text.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/Font.h"

const TextLayout::Result& Text::Layout(float width, float height) const {
  Key k{text, fontSize, width, height, lineSpacing, fontStyle, alignment, richText, wrap, color};
  // Only the last layout is kept, so asking for another size rebuilds it and overwrites the result
  // that earlier references point to.
  if (cached_ && k == key_) return layout_;
  auto chars = RichText::Parse(text, richText, color, fontStyle == FontStyle::Bold, fontSize);
  TextLayout::Settings s;
  s.width = width;
  s.height = height;
  s.alignment = alignment;
  s.wrap = wrap;
  s.lineSpacing = lineSpacing;
  layout_ = TextLayout::Build(chars, s);
  ++layoutVersion_;
  key_ = std::move(k);
  cached_ = true;
  return layout_;
}

const TextLayout::Result& Text::CurrentLayout() const {
  Rect r;
  if (!UIWalker::CanvasRect(gameObject(), r)) r = {0, 0, 0, 0};
  return Layout(r.width, r.height);
}

float Text::preferredWidth() const {
  // Unwrapped width.
  auto chars = RichText::Parse(text, richText, color, fontStyle == FontStyle::Bold, fontSize);
  TextLayout::Settings s;
  // Lines still break at newlines, so the result is the widest of them; the cached layout is left
  // alone.
  s.wrap = false;
  return TextLayout::Build(chars, s).width;
}

float Text::preferredHeight() const { return CurrentLayout().height; }

void Text::Populate(UIDrawList& out, const UINode& node) const {
  if (text.empty() || node.scale <= 0.0f) return;
  const auto& lay = Layout(node.rect.width / node.scale, node.rect.height / node.scale);
  float alpha = tint.a * node.alpha;
  // Holds the inputs of the quads besides the layout's own; a new input must be added here too, or
  // stale quads are drawn.
  const QuadKey key{layoutVersion_, node.rect, node.scale, alpha, fontSize, tint, outlineColor, outline};
  if (!quadsCached_ || !(key == quadKey_)) {
    quads_.clear();
    auto emit = [&](Vector2 shift, bool shadow) {
      for (const auto& g : lay.glyphs) {
        Font& f = Font::Get(g.bold);
        const Font::Glyph& gl = f.GetGlyph(g.codepoint);
        if (!gl.visible) continue;
        float k = g.size / Font::kBaseSize * node.scale;
        Rect r{node.rect.x + g.pen.x * node.scale + gl.offset.x * k + shift.x,
               node.rect.y + g.pen.y * node.scale + gl.offset.y * k + shift.y, gl.size.x * k, gl.size.y * k};
        Rect uv = gl.uv;
        // The field's outer rim draws nothing: its value is below the edge
        // by more than the edge's smoothing (about a window pixel), so the
        // quad is trimmed to what can show, its uv with it.
        const float keep = std::min(static_cast<float>(Font::kPadding), 1.5f / std::max(k, 1e-3f) + 0.5f);
        // keep is 1.5 window pixels plus half a texel of rim: 2 texels at k = 1, 3.5 at k = 0.5,
        // and never more than the padding.
        const float trim = static_cast<float>(Font::kPadding) - keep;
        if (trim > 0.0f && gl.size.x > 2.0f * trim && gl.size.y > 2.0f * trim) {
          const Vector2 texel{gl.uv.width / gl.size.x, gl.uv.height / gl.size.y};
          r = {r.x + trim * k, r.y + trim * k, r.width - 2.0f * trim * k, r.height - 2.0f * trim * k};
          uv = {uv.x + trim * texel.x, uv.y + trim * texel.y, uv.width - 2.0f * trim * texel.x,
                uv.height - 2.0f * trim * texel.y};
        }
        Color c = shadow ? Color{outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a * g.color.a * alpha}
                         : Color{g.color.r * tint.r, g.color.g * tint.g, g.color.b * tint.b, g.color.a * alpha};
        UIDrawList::Quad q;
        if (UIDrawList::MakeQuad(q, r, uv, c, UIDrawList::Glyph, f.atlasTexture())) quads_.push_back(q);
      }
    };
    if (outline) {
      // Size 40 at scale 1 shifts the copy 2.4 pixels right and down; small text shifts by at
      // least one pixel. The copy is emitted first so that the glyphs cover it.
      float d = std::max(1.0f, fontSize * node.scale * 0.06f);
      emit({d, -d}, true);
    }
    emit({0, 0}, false);
    quadKey_ = key;
    quadsCached_ = true;
  }
  out.AddQuads(quads_.data(), quads_.size());
}
