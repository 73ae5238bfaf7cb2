#include "platform/ui/GlyphCache.h"

#include <SDL_ttf.h>

#ifdef JK_HAVE_HARFBUZZ
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include FT_OUTLINE_H
#include <hb-ft.h>
#include <hb.h>

#include "platform/core/RecyclingAllocator.h"
#endif

#include <algorithm>
#include <climits>
#include <unordered_map>
#include <vector>

namespace jk {

#ifdef JK_HAVE_HARFBUZZ
namespace {
// 26.6 fixed point, as FreeType and HarfBuzz give positions.
int Floor6(int v) { return v >> 6; }

std::unordered_map<TTF_Font*, std::unique_ptr<GlyphCache>>& Caches() {
  static auto* caches = new std::unordered_map<TTF_Font*, std::unique_ptr<GlyphCache>>;
  return *caches;
}

// Light hinting at sub-pixel positions, as the labels' faces are set up.
constexpr FT_Int32 kLoadFlags = FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT;

// FreeType frees a glyph's bitmap and allocates the next one's for every glyph it renders:
// our faces live in a library of their own whose memory recycles those blocks, so a glyph
// rendered for the first time in the middle of play makes no heap call.
FT_Library GlyphLibrary() {
  static FT_Library library = [] {
    static auto* blocks = new RecyclingAllocator(64 * 1024, 64 * 1024);
    static FT_MemoryRec_ memory{
        blocks,
        [](FT_Memory m, long size) { return static_cast<RecyclingAllocator*>(m->user)->Allocate(static_cast<size_t>(size)); },
        [](FT_Memory m, void* block) { static_cast<RecyclingAllocator*>(m->user)->Free(block); },
        [](FT_Memory m, long, long size, void* block) {
          return static_cast<RecyclingAllocator*>(m->user)->Reallocate(block, static_cast<size_t>(size));
        },
    };
    FT_Library made = nullptr;
    if (FT_New_Library(&memory, &made) != 0) return static_cast<FT_Library>(nullptr);
    FT_Add_Default_Modules(made);
    FT_Set_Default_Properties(made);  // what FREETYPE_PROPERTIES asks of every library, SDL_ttf's too
    return made;
  }();
  return library;
}

// A font file's bytes and shaping tables, once for all its sizes.
struct FontFile {
  hb_face_t* shaping = nullptr;
  const char* bytes = nullptr;
  unsigned length = 0;
};
}  // namespace

struct GlyphCache::Impl {
  // A glyph's pixels at one sub-pixel offset, kept in the face's pool of coverage bytes.
  // Small, as every face's table is mostly empty slots.
  struct Image {
    uint32_t key = kEmpty;
    uint32_t offset = 0;
    int16_t left = 0, top = 0;
    uint16_t width = 0, rows = 0;
  };
  static constexpr uint32_t kEmpty = UINT32_MAX;
  struct Placed {
    uint32_t index;
    int x, y;  // 26.6
  };

  FT_Face face = nullptr;  // shaped by HarfBuzz and rendered here, at this size alone
  hb_font_t* font = nullptr;
  int ascent = 0, height = 0;
  // By glyph index and sub-pixel offset, open addressing in one table, and all the pixels in
  // one pool: a glyph seen for the first time is usually kept without an allocation.
  std::vector<Image> images = std::vector<Image>(512);
  size_t imageCount = 0;
  std::vector<uint8_t> pool;
  std::vector<Placed> placed;
  std::vector<uint8_t> canvas;
  int xstart = 0, ystart = 0, width = 0, rows = 0;

  ~Impl() {
    if (font) hb_font_destroy(font);
    if (face) FT_Done_Face(face);
  }

  Image* Slot(std::vector<Image>& table, uint32_t key) {
    size_t mask = table.size() - 1, i = (key * 2654435761u) & mask;
    while (table[i].key != kEmpty && table[i].key != key) i = (i + 1) & mask;
    return &table[i];
  }

  const Image* ImageOf(uint32_t index, int translation) {
    uint32_t key = index << 6 | static_cast<uint32_t>(translation);
    Image* slot = Slot(images, key);
    if (slot->key == key) return slot;
    if (FT_Load_Glyph(face, index, kLoadFlags) != 0) return nullptr;
    FT_GlyphSlot glyph = face->glyph;
    if (glyph->format == FT_GLYPH_FORMAT_OUTLINE && translation) FT_Outline_Translate(&glyph->outline, translation, 0);
    if (FT_Render_Glyph(glyph, FT_RENDER_MODE_NORMAL) != 0) return nullptr;
    const FT_Bitmap& bitmap = glyph->bitmap;
    size_t bytes = static_cast<size_t>(bitmap.width) * bitmap.rows;
    if (bitmap.width > UINT16_MAX || bitmap.rows > UINT16_MAX || glyph->bitmap_left < INT16_MIN ||
        glyph->bitmap_left > INT16_MAX || glyph->bitmap_top < INT16_MIN || glyph->bitmap_top > INT16_MAX ||
        pool.size() + bytes > UINT32_MAX)
      return nullptr;
    if ((imageCount + 1) * 4 > images.size() * 3) {  // kept under three quarters full
      std::vector<Image> bigger(images.size() * 2);
      for (const Image& im : images)
        if (im.key != kEmpty) *Slot(bigger, im.key) = im;
      images.swap(bigger);
      slot = Slot(images, key);
    }
    Image& image = *slot;
    image.key = key;
    image.left = static_cast<int16_t>(glyph->bitmap_left);
    image.top = static_cast<int16_t>(glyph->bitmap_top);
    image.width = static_cast<uint16_t>(bitmap.width);
    image.rows = static_cast<uint16_t>(bitmap.rows);
    image.offset = static_cast<uint32_t>(pool.size());
    pool.resize(pool.size() + bytes);
    for (int y = 0; y < image.rows; ++y)
      std::copy_n(bitmap.buffer + y * bitmap.pitch, image.width,
                  pool.begin() + static_cast<ptrdiff_t>(image.offset) + static_cast<ptrdiff_t>(y) * image.width);
    ++imageCount;
    return &image;
  }

  // Shapes the string and finds the surface's size and where the pen starts in it.
  bool Shape(std::string_view utf8) {
    static hb_buffer_t* buffer = hb_buffer_create();  // one for every face, kept at its size
    placed.clear();
    hb_buffer_clear_contents(buffer);
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, HB_SCRIPT_UNKNOWN);
    hb_buffer_add_utf8(buffer, utf8.data(), static_cast<int>(utf8.size()), 0, -1);
    hb_feature_t kerning{HB_TAG('k', 'e', 'r', 'n'), 1, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END};
    hb_shape(font, buffer, &kerning, 1);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
    int x = 0, y = 0, minx = 0, maxx = 0, miny = 0, maxy = height;
    for (unsigned g = 0; g < count; ++g) {
      // SDL_ttf sizes a string by where its glyphs' pixels land at whole-pixel positions,
      // each a pixel wider for the shift to its sub-pixel place.
      const Image* m = ImageOf(info[g].codepoint, 0);
      if (!m) return false;
      int px = x + pos[g].x_offset, py = y + ascent * 64 - pos[g].y_offset;
      x += pos[g].x_advance;
      y += pos[g].y_advance;
      placed.push_back({info[g].codepoint, px, py});
      int left = Floor6(px) + m->left, top = Floor6(py) - m->top;
      minx = std::min(minx, left);
      maxx = std::max(maxx, left + m->width + 1);
      miny = std::min(miny, top);
      maxy = std::max(maxy, top + m->rows);
    }
    maxx = std::max(maxx, Floor6(x));  // a string of blanks still takes its advance
    xstart = minx < 0 ? -minx : 0;
    ystart = miny < 0 ? -miny : 0;
    width = maxx - minx;
    rows = maxy - miny;
    return true;
  }
};

GlyphCache::GlyphCache(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
GlyphCache::~GlyphCache() = default;

GlyphCache* GlyphCache::For(TTF_Font* font) {
  auto& caches = Caches();
  auto it = caches.find(font);
  return it == caches.end() ? nullptr : it->second.get();
}

void GlyphCache::Register(TTF_Font* font, const std::string& file, int pixelSize, int style) {
  if (!font || style != TTF_STYLE_NORMAL) return;
  // One copy of the file and of its shaping tables for every size: a label's size is its
  // own face, and a screen shows dozens of sizes.
  static auto* files = new std::unordered_map<std::string, FontFile>;
  FontFile& shared = (*files)[file];
  if (!shared.shaping) {
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(file.c_str());
    if (!blob) return;
    shared.shaping = hb_face_create(blob, 0);  // keeps the blob, and so the bytes, for good
    shared.bytes = hb_blob_get_data(blob, &shared.length);
    hb_blob_destroy(blob);
  }
  FT_Library library = GlyphLibrary();
  auto impl = std::make_unique<Impl>();
  if (!library || FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(shared.bytes), shared.length, 0, &impl->face) != 0)
    return;
  // The character map HarfBuzz picks for a face of its own, and the size SDL_ttf sets for a
  // point size at its default 72 dots per inch.
  if (FT_Select_Charmap(impl->face, FT_ENCODING_MS_SYMBOL) != 0) FT_Select_Charmap(impl->face, FT_ENCODING_UNICODE);
  if (!FT_IS_SCALABLE(impl->face) || FT_Set_Char_Size(impl->face, 0, pixelSize * 64, 0, 0) != 0) return;
  // HarfBuzz measures with the same face but shapes with the file's shared tables, and takes
  // its scale from the face's size.
  impl->font = hb_ft_font_create(impl->face, nullptr);
  hb_font_set_face(impl->font, shared.shaping);
  hb_ft_font_changed(impl->font);
  hb_ft_font_set_load_flags(impl->font, kLoadFlags);
  impl->ascent = TTF_FontAscent(font);
  impl->height = TTF_FontHeight(font);
  const size_t area = static_cast<size_t>(pixelSize) * static_cast<size_t>(pixelSize);
  // Room for a counter's digits at many sub-pixel offsets, so the pool seldom moves in play:
  // what is reserved and never written costs address space rather than memory.
  impl->pool.reserve(std::min<size_t>(area * 64, 256 * 1024));
  impl->placed.reserve(64);
  impl->canvas.resize(std::min<size_t>(area * 8, 16384));
  Caches()[font] = std::unique_ptr<GlyphCache>(new GlyphCache(std::move(impl)));
}


bool GlyphCache::Size(std::string_view utf8, int* w, int* h) {
  if (!_impl->Shape(utf8)) return false;
  *w = _impl->width;
  *h = _impl->rows;
  return true;
}

const uint8_t* GlyphCache::Render(std::string_view utf8, int* w, int* h) {
  Impl& s = *_impl;
  if (!s.Shape(utf8) || s.width <= 0 || s.rows <= 0) return nullptr;
  *w = s.width;
  *h = s.rows;
  size_t n = static_cast<size_t>(s.width) * static_cast<size_t>(s.rows);
  if (s.canvas.size() < n) s.canvas.resize(std::max(n, s.canvas.size() * 2));  // grows seldom
  std::fill_n(s.canvas.begin(), n, 0);
  for (const Impl::Placed& p : s.placed) {
    const Impl::Image* image = s.ImageOf(p.index, p.x & 63);
    if (!image) continue;
    int ox = s.xstart + Floor6(p.x) + image->left, oy = s.ystart + Floor6(p.y) - image->top;
    for (int y = 0; y < image->rows; ++y) {
      int dy = oy + y;
      if (dy < 0 || dy >= s.rows) continue;
      const uint8_t* src = s.pool.data() + image->offset + static_cast<size_t>(y) * static_cast<size_t>(image->width);
      uint8_t* dst = s.canvas.data() + static_cast<size_t>(dy) * static_cast<size_t>(s.width);
      for (int x = 0; x < image->width; ++x) {
        int dx = ox + x;
        // Neighbouring glyphs that share a pixel keep the union of their coverage bits.
        if (dx >= 0 && dx < s.width) dst[dx] |= src[x];
      }
    }
  }
  return s.canvas.data();
}

size_t GlyphCache::ImageCount() const { return _impl->imageCount; }

#else
// Without HarfBuzz (the web build) every label is drawn by SDL_ttf itself.
struct GlyphCache::Impl {};
GlyphCache::GlyphCache(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
GlyphCache::~GlyphCache() = default;
GlyphCache* GlyphCache::For(TTF_Font*) { return nullptr; }
void GlyphCache::Register(TTF_Font*, const std::string&, int, int) {}
bool GlyphCache::Size(std::string_view, int*, int*) { return false; }
const uint8_t* GlyphCache::Render(std::string_view, int*, int*) { return nullptr; }
size_t GlyphCache::ImageCount() const { return 0; }
#endif

}  // namespace jk
