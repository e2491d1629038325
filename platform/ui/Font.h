#pragma once
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/Texture.h"

// A TrueType font (stb_truetype). Glyphs are rendered on first drawing as
// signed distance fields into one atlas, so that one bitmap serves every text
// size crisply; measuring text renders nothing. Metrics work without any GL. A font file that cannot be found or
// read leaves the font empty: it measures every character as half its size
// wide and draws nothing.
class Font {
 public:
  struct Glyph {
    Rect uv;         // in the atlas, 0..1
    Vector2 offset;  // bottom-left of the bitmap from the pen, at base size, y up
    Vector2 size;    // bitmap size at base size, pixels
    float advance;   // at base size
    bool visible;
  };

  // The shared regular and bold faces (DejaVu Sans).
  static Font& Regular();
  static Font& Bold();
  static Font& Get(bool bold) { return bold ? Bold() : Regular(); }

  // An atlas and where its next glyph goes; faces may share one (then a
  // batch of their labels reads one texture).
  struct Atlas {
    std::shared_ptr<Texture> texture;
    int penX = 1, penY = 1, rowHeight = 0;
    bool fullLogged = false;
  };
  // With no atlas given, the font has one of its own.
  explicit Font(const std::string& fileName, std::shared_ptr<Atlas> atlas = nullptr);
  bool loaded() const { return !data_.empty(); }

  // Horizontal advance of `cp` at `size` (pixels per em), plus kerning before `next`.
  float Advance(std::uint32_t cp, float size, std::uint32_t next = 0);
  float Ascent(float size) const;   // above the baseline, positive
  float Descent(float size) const;  // below the baseline, positive
  float LineHeight(float size) const;
  const Glyph& GetGlyph(std::uint32_t cp);

  // Renders the distance fields of `cps` on a thread of their own, for
  // GetGlyph to take when the characters are first drawn (it waits for them
  // then if they are not ready). The atlas is filled in drawing order as ever.
  void RenderInBackground(std::vector<std::uint32_t> cps);
  // Both faces' printable ASCII characters, in the background.
  static void RenderCommonInBackground();
  Texture& atlas() { return *atlas_->texture; }
  const Texture* atlasTexture() const { return atlas_->texture.get(); }

  static constexpr float kBaseSize = 40.0f;  // the size glyphs are rendered at
  static constexpr int kPadding = 5;         // distance field spread, pixels

 private:
  struct Metrics {
    int index;      // glyph index in the font
    float advance;  // at base size
  };
  // A glyph's distance field as stb_truetype renders it.
  struct Field {
    int w = 0, h = 0, xoff = 0, yoff = 0;
    std::vector<unsigned char> pixels;
  };
  using Fields = std::unordered_map<std::uint32_t, Field>;

  bool Pack(int w, int h, int& x, int& y);
  const Metrics& MetricsOf(std::uint32_t cp);
  static Field Render(const void* info, float scale, int index);

  std::vector<unsigned char> data_;
  std::shared_ptr<void> info_;  // stbtt_fontinfo
  float baseScale_ = 0, emScale_ = 1;
  int ascent_ = 0, descent_ = 0, lineGap_ = 0;
  std::unordered_map<std::uint32_t, Glyph> glyphs_;
  std::unordered_map<std::uint32_t, Metrics> metrics_;
  std::shared_ptr<Atlas> atlas_;
  Fields rendered_;  // from RenderInBackground, taken out as drawn
  // Last: destroyed first, waiting for the thread, which reads the font's data.
  std::future<Fields> rendering_;
};
