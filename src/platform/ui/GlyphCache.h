#pragma once
// A label's glyphs, shaped and placed as SDL_ttf places them, but each glyph rasterised once
// per sub-pixel offset and kept: a counter that changes every frame composes glyphs it
// already has instead of shaping, rasterising and making a surface each time.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

typedef struct _TTF_Font TTF_Font;

namespace jk {

class GlyphCache {
 public:
  ~GlyphCache();
  GlyphCache(const GlyphCache&) = delete;
  GlyphCache& operator=(const GlyphCache&) = delete;

  // The cache for a face UiFonts opened; null for one it cannot stand in for (synthetic
  // bold or italic styles), which is drawn by SDL_ttf itself.
  static GlyphCache* For(TTF_Font* font);
  // Faces live as long as the process, as UiFonts keeps them.
  static void Register(TTF_Font* font, const std::string& file, int pixelSize, int style);

  // The size SDL_ttf gives the string's surface; false if it cannot be shaped.
  bool Size(std::string_view utf8, int* w, int* h);
  // The string's coverage as SDL_ttf draws it, one byte a pixel, in a w x h buffer (the
  // size Size gives) that stays valid until the next call.
  const uint8_t* Render(std::string_view utf8, int* w, int* h);
  // Glyph images kept so far, one for each glyph at each sub-pixel offset it was drawn at.
  size_t ImageCount() const;

 private:
  struct Impl;
  explicit GlyphCache(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> _impl;
};

}  // namespace jk
