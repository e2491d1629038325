#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.h"

// Pixels in memory (RGBA8, or one 8-bit channel for masks and glyph atlases).
// The renderer uploads them when first used and after `MarkChanged()`.
class Texture {
 public:
  enum class Format { RGBA8, R8 };

  Texture(int width, int height, Format format = Format::RGBA8);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // Loads a PNG/JPEG file; null (and a log line) if it cannot be read.
  static std::shared_ptr<Texture> Load(const std::string& path);
  // A square of two alternating colours, `cells` a side.
  static std::shared_ptr<Texture> Checker(int size, int cells, const Color& a, const Color& b);
  // One white pixel, the default texture.
  static const std::shared_ptr<Texture>& White();

  int width() const { return width_; }
  int height() const { return height_; }
  Format format() const { return format_; }
  int channels() const { return format_ == Format::RGBA8 ? 4 : 1; }
  std::vector<std::uint8_t>& pixels() { return pixels_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  void SetPixel(int x, int y, const Color& c);
  Color GetPixel(int x, int y) const;
  void MarkChanged() { ++version_; }
  std::uint64_t version() const { return version_; }

  bool linearFilter = true;
  bool repeat = true;
  bool mipmaps = true;

  // GL side, owned by the renderer.
  unsigned gpuId = 0;
  std::uint64_t gpuContext = 0;  // the GL context gpuId belongs to
  std::uint64_t gpuVersion = ~0ull;

 private:
  int width_, height_;
  Format format_;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t version_ = 0;
};
