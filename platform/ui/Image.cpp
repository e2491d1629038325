/*
 * Turns a widget's rectangle into at most one quad, shrinking it around its centre to the sprite's
 * proportions before cutting it to the filled part, so that the fill is a share of the picture and
 * not of the whole widget.
 */
#include "platform/ui/Image.h"

void Image::Populate(UIDrawList& out, const UINode& node) const {
  Rect r = node.rect;
  Rect uv = sprite.uv;
  if (preserveAspect && sprite.texture && r.width > 0 && r.height > 0) {
    float texAspect = (uv.width * static_cast<float>(sprite.texture->width())) /
                      std::max(1e-6f, uv.height * static_cast<float>(sprite.texture->height()));
    float aspect = r.width / r.height;
    if (aspect > texAspect) {
      float w = r.height * texAspect;
      r.x += (r.width - w) * 0.5f;
      r.width = w;
    } else {
      float h = r.width / texAspect;
      r.y += (r.height - h) * 0.5f;
      r.height = h;
    }
  }
  if (type == Type::Filled) {
    float f = fillAmount_;
    if (f <= 0.0f) return;
    if (fillMethod == FillMethod::Horizontal) {
      float w = r.width * f;
      // The uv window is cut like the rectangle, so the sprite is uncovered, not squeezed: at
      // 0.25, a width of 100 moves x by 75 and shows the last quarter.
      if (fillOrigin == 1) {
        r.x += r.width - w;
        uv.x += uv.width * (1.0f - f);
      }
      r.width = w;
      uv.width *= f;
    } else {
      float h = r.height * f;
      if (fillOrigin == 1) {
        r.y += r.height - h;
        uv.y += uv.height * (1.0f - f);
      }
      r.height = h;
      uv.height *= f;
    }
  }
  auto mode = sprite.texture ? UIDrawList::Sprite : UIDrawList::Solid;
  out.AddQuad(r, uv, FinalColor(node), mode, sprite.texture.get(), cornerRadius * node.scale);
}
