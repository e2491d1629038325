/*
 * Loads TrueType faces through stb_truetype and draws their characters as signed distance fields
 * into an atlas texture that the regular and bold faces share. Measuring goes through MetricsOf,
 * which renders nothing; GetGlyph renders a character on first use, packs it and caches the
 * result. RenderInBackground can prepare fields on another thread, but only GetGlyph copies them
 * into the atlas. A font that failed to load still answers with rough sizes and invisible glyphs.
 */
#include "platform/ui/Font.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

#include <stb_truetype.h>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace {
constexpr int kAtlasSize = 1024;

stbtt_fontinfo* Info(const std::shared_ptr<void>& p) { return static_cast<stbtt_fontinfo*>(p.get()); }

// Fonts ship with the assets when present; otherwise the system's DejaVu.
std::string FindFont(const std::string& fileName) {
  // The first directory holding the file wins: the environment's choice, then the assets, then the
  // system's folders.
  std::vector<std::string> dirs;
  if (const char* env = std::getenv("BACKSPIN_FONT_DIR")) dirs.push_back(env);
  dirs.push_back(Resources::root() + "/fonts");
  dirs.push_back("/usr/share/fonts/truetype/dejavu");
  dirs.push_back("/usr/share/fonts/TTF");
  for (auto& d : dirs) {
    // With an error code, exists does not throw for a folder that cannot be read; the search just
    // goes on.
    std::error_code ec;
    auto p = std::filesystem::path(d) / fileName;
    if (std::filesystem::exists(p, ec)) return p.string();
  }
  return {};
}
}  // namespace

namespace {
// The regular and bold faces' glyphs in one atlas: a label of either, and a
// panel of both, draw from one texture (a software rasteriser then filters
// one where it would filter two for every pixel of the batch).
std::shared_ptr<Font::Atlas> SharedFaces() {
  static const std::shared_ptr<Font::Atlas> atlas = std::make_shared<Font::Atlas>();
  return atlas;
}
}  // namespace

Font& Font::Regular() {
  static Font f("DejaVuSans.ttf", SharedFaces());
  return f;
}

Font& Font::Bold() {
  static Font f("DejaVuSans-Bold.ttf", SharedFaces());
  return f;
}

Font::Font(const std::string& fileName, std::shared_ptr<Atlas> atlas)
    : atlas_(atlas ? std::move(atlas) : std::make_shared<Atlas>()) {
  // The second face to use a shared atlas finds the texture in place and adds to it. Making a new
  // one would lose the glyphs already packed.
  if (!atlas_->texture) {
    atlas_->texture = std::make_shared<Texture>(kAtlasSize, kAtlasSize, Texture::Format::R8);
    std::fill(atlas_->texture->pixels().begin(), atlas_->texture->pixels().end(), 0);
    atlas_->texture->mipmaps = false;
    atlas_->texture->repeat = false;
  }
  std::string path = FindFont(fileName);
  if (path.empty()) {
    Log::Error("Font not found: " + fileName + " (install fonts-dejavu-core or set BACKSPIN_FONT_DIR)");
    return;
  }
  std::ifstream in(path, std::ios::binary);
  data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  auto info = std::make_shared<stbtt_fontinfo>();
  // stb keeps a pointer into data_ and does not copy it, so the bytes must stay unchanged and in
  // place as long as the info is in use.
  if (data_.empty() || !stbtt_InitFont(info.get(), data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0))) {
    Log::Error("Font could not be read: " + path);
    data_.clear();
    return;
  }
  info_ = info;
  // Both scales turn font units into pixels: baseScale_ at the size glyphs are rendered in,
  // emScale_ at size 1, to be multiplied by the wanted size.
  baseScale_ = stbtt_ScaleForMappingEmToPixels(info.get(), kBaseSize);
  emScale_ = stbtt_ScaleForMappingEmToPixels(info.get(), 1.0f);
  stbtt_GetFontVMetrics(info.get(), &ascent_, &descent_, &lineGap_);
}

// Without a font the three heights are fixed shares of the size: at 20 they are 16, 4 and 24.
float Font::Ascent(float size) const { return loaded() ? static_cast<float>(ascent_) * emScale_ * size : size * 0.8f; }
float Font::Descent(float size) const {
  // stb reports the descent as a negative number below the baseline; the sign is turned so that
  // callers get a positive height.
  return loaded() ? static_cast<float>(-descent_) * emScale_ * size : size * 0.2f;
}
float Font::LineHeight(float size) const {
  return loaded() ? static_cast<float>(ascent_ - descent_ + lineGap_) * emScale_ * size : size * 1.2f;
}

const Font::Metrics& Font::MetricsOf(std::uint32_t cp) {
  auto it = metrics_.find(cp);
  if (it != metrics_.end()) return it->second;
  Metrics m{0, kBaseSize * 0.5f};
  if (loaded()) {
    // A character the font lacks gets index 0, the font's missing-glyph shape, and is measured and
    // drawn as that.
    m.index = stbtt_FindGlyphIndex(Info(info_), static_cast<int>(cp));
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(Info(info_), m.index, &adv, &lsb);
    m.advance = static_cast<float>(adv) * baseScale_;
  }
  return metrics_.emplace(cp, m).first->second;
}

float Font::Advance(std::uint32_t cp, float size, std::uint32_t next) {
  if (!loaded()) return size * 0.5f;
  const Metrics& m = MetricsOf(cp);
  float adv = m.advance / kBaseSize * size;
  // Zero means that no character follows. Otherwise the pair's kerning, often negative, is added
  // to the advance.
  if (next) {
    int ib = stbtt_FindGlyphIndex(Info(info_), static_cast<int>(next));
    adv += static_cast<float>(stbtt_GetGlyphKernAdvance(Info(info_), m.index, ib)) * emScale_ * size;
  }
  return adv;
}

// Works from its arguments alone and touches no member, so the background thread and GetGlyph can
// both use it. The outline lies at 128, and the value falls by 128 / kPadding per pixel, reaching
// 0 at the edge of the padding. A blank character such as a space leaves pixels empty.
Font::Field Font::Render(const void* info, float scale, int index) {
  Field f;
  unsigned char* sdf = stbtt_GetGlyphSDF(static_cast<const stbtt_fontinfo*>(info), scale, index, kPadding, 128,
                                         128.0f / kPadding, &f.w, &f.h, &f.xoff, &f.yoff);
  if (sdf && f.w > 0 && f.h > 0) f.pixels.assign(sdf, sdf + static_cast<std::size_t>(f.w) * f.h);
  if (sdf) stbtt_FreeSDF(sdf, nullptr);
  return f;
}

void Font::RenderInBackground(std::vector<std::uint32_t> cps) {
  // One batch at a time: a request made before GetGlyph has collected the last one is dropped, and
  // its characters are rendered when first drawn.
  if (!loaded() || rendering_.valid()) return;
  // Glyph indices are looked up here, on the calling thread, because MetricsOf writes to metrics_,
  // which the background thread must not touch.
  std::vector<std::pair<std::uint32_t, int>> todo;
  for (std::uint32_t cp : cps)
    if (!glyphs_.count(cp)) todo.emplace_back(cp, MetricsOf(cp).index);
#ifndef __EMSCRIPTEN__
  // The thread reads the font (info_ points into data_) and writes only its own result.
  try {
    rendering_ = std::async(std::launch::async, [info = info_, scale = baseScale_, todo = std::move(todo)] {
      Fields out;
      for (const auto& [cp, index] : todo) out.emplace(cp, Render(info.get(), scale, index));
      return out;
    });
  } catch (const std::system_error&) {
    // No thread to be had: the glyphs are rendered when drawn.
  }
#endif
}

void Font::RenderCommonInBackground() {
  std::vector<std::uint32_t> ascii;
  // The 95 printable ASCII characters, from space to the tilde.
  for (std::uint32_t cp = 32; cp < 127; ++cp) ascii.push_back(cp);
  Regular().RenderInBackground(ascii);
  Bold().RenderInBackground(ascii);
}

bool Font::Pack(int w, int h, int& x, int& y) {
  Atlas& a = *atlas_;
  // Glyphs fill rows from left to right. With the pen at 1000, a 40 wide glyph would need 1041 of
  // the 1024 pixels, so a new row starts below the tallest glyph of this one. The spare pixel
  // between glyphs keeps texture filtering from picking up a neighbour.
  if (a.penX + w + 1 > kAtlasSize) {
    a.penX = 1;
    a.penY += a.rowHeight + 1;
    a.rowHeight = 0;
  }
  if (a.penY + h + 1 > kAtlasSize) return false;
  x = a.penX;
  y = a.penY;
  a.penX += w + 1;
  a.rowHeight = std::max(a.rowHeight, h);
  return true;
}

const Font::Glyph& Font::GetGlyph(std::uint32_t cp) {
  auto it = glyphs_.find(cp);
  if (it != glyphs_.end()) return it->second;
  Glyph g{{0, 0, 0, 0}, {0, 0}, {0, 0}, kBaseSize * 0.5f, false};
  if (loaded()) {
    const Metrics& m = MetricsOf(cp);
    g.advance = m.advance;
    // Waits for the background batch if it is still running. Taking the result leaves the future
    // invalid, so this happens once per batch and a new one may then start.
    if (rendering_.valid()) rendered_ = rendering_.get();
    Field f;
    if (auto r = rendered_.find(cp); r != rendered_.end()) {
      // Moved out and erased, since the finished glyph is cached below and the field is not needed
      // again.
      f = std::move(r->second);
      rendered_.erase(r);
    } else {
      f = Render(info_.get(), baseScale_, m.index);
    }
    const int w = f.w, h = f.h, xoff = f.xoff, yoff = f.yoff;
    const unsigned char* sdf = f.pixels.empty() ? nullptr : f.pixels.data();
    int x = 0, y = 0;
    if (sdf && w > 0 && h > 0) {
      if (Pack(w, h, x, y)) {
        // The atlas is stored bottom row first, like every texture here.
        auto& px = atlas_->texture->pixels();
        // For y = 100 and h = 30, stb's top row 0 lands on texture row 129 and its last row on
        // 100.
        for (int row = 0; row < h; ++row)
          for (int col = 0; col < w; ++col)
            px[static_cast<std::size_t>((y + (h - 1 - row)) * kAtlasSize + x + col)] = sdf[row * w + col];
        atlas_->texture->MarkChanged();
        float s = static_cast<float>(kAtlasSize);
        g.uv = {static_cast<float>(x) / s, static_cast<float>(y) / s, static_cast<float>(w) / s,
                static_cast<float>(h) / s};
        g.size = {static_cast<float>(w), static_cast<float>(h)};
        // stb's offsets are y-down from the baseline to the bitmap's top.
        g.offset = {static_cast<float>(xoff), -static_cast<float>(yoff + h)};
        g.visible = true;
      } else if (!atlas_->fullLogged) {
        // The flag lives in the atlas, so faces that share one give a single warning between them.
        atlas_->fullLogged = true;
        Log::Warning("Font atlas is full; further characters are not drawn");
      }
    }
  }
  // Invisible results are cached too, so a character that did not fit keeps its advance and is not
  // tried again.
  return glyphs_.emplace(cp, g).first->second;
}
