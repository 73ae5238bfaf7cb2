#include "platform/ui/Text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/GlyphCache.h"

namespace jk {

namespace {
constexpr int kMaxPixelSize = 512;
constexpr int kMaxTexture = 4096;  // huge sizes from bad markup are cut, not allocated
constexpr size_t kKeptPixels = 512 * 512;  // the shared raster buffer is kept up to this

int ToPixels(float size, float scale) {
  float px = std::round(size * scale);
  if (!(px >= 1)) return 1;
  return px > kMaxPixelSize ? kMaxPixelSize : static_cast<int>(px);
}

// Bytes taken by the first n code points.
size_t Utf8Prefix(std::string_view s, int n) {
  size_t i = 0;
  while (i < s.size() && n > 0) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    i = std::min(s.size(), i + len);
    --n;
  }
  return i;
}

struct Token {
  int run;
  uint32_t start, len;
  uint8_t kind;  // 0 word, 1 blank, 2 line break
  float width;
};
}  // namespace

void Text::SetText(std::string_view text) {
  if (text == _text) return;
  _text.assign(text);
  ++_textVersion;
  SetLayoutDirty();
}
void Text::SetFontSize(float size) {
  if (!(size > 0)) size = 1;
  if (size == _fontSize) return;
  _fontSize = size;
  SetLayoutDirty();
}
void Text::SetWordWrap(bool wrap) {
  if (wrap == _wrap) return;
  _wrap = wrap;
  SetLayoutDirty();
}
void Text::SetSupportRichText(bool rich) {
  if (rich == _rich) return;
  _rich = rich;
  ++_textVersion;
  SetLayoutDirty();
}
void Text::SetFontStyle(FontStyle s) {
  if (s == _style) return;
  _style = s;
  SetLayoutDirty();
}
void Text::SetLineSpacing(float s) {
  if (s == _lineSpacing) return;
  _lineSpacing = s;
  SetLayoutDirty();
}
void Text::SetFont(std::string path) {
  if (path == _font) return;
  _font = std::move(path);
  ++_fontVersion;
  SetLayoutDirty();
}

const std::vector<RichTextRun>& Text::Runs() const {
  if (_parsedVersion != _textVersion || _parsedRich != _rich) {
    if (_rich) ParseRichText(_text, _runs);
    else PlainTextRuns(_text, _runs);
    _parsedVersion = _textVersion;
    _parsedRich = _rich;
  }
  return _runs;
}

float Text::CurrentScale() const {
  Canvas* c = GetCanvas();
  return c ? c->ScaleFactor() : 1.0f;
}

Text::LayoutKey Text::KeyFor(float scale, float wrapPx) const {
  LayoutKey k;
  k.textVersion = _textVersion * 2 + (_rich ? 1 : 0);
  k.px = _fontSize * scale;
  k.wrap = wrapPx;
  k.lineSpacing = _lineSpacing;
  k.style = static_cast<int>(_style);
  k.fontVersion = _fontVersion;
  return k;
}

const TextLayout& Text::LayoutFor(float scale, bool wrapped) const {
  float wrapPx = -1;
  if (wrapped && _wrap) {
    float w = rectTransform().Size().x * scale;
    if (w > 0) wrapPx = w;
  }
  Cached& c = wrapped ? _wrapped : _unwrapped;
  LayoutKey k = KeyFor(scale, wrapPx);
  if (!(c.key == k)) {
    bool bold = _style == FontStyle::Bold || _style == FontStyle::BoldAndItalic;
    bool italic = _style == FontStyle::Italic || _style == FontStyle::BoldAndItalic;
    LayOut(Runs(), _fontSize, scale, bold, italic, _font, wrapPx, _lineSpacing, c.layout);
    c.key = k;
  }
  return c.layout;
}

const TextLayout& Text::Layout() const { return LayoutFor(CurrentScale(), true); }

float Text::PreferredWidth() const {
  float s = CurrentScale();
  return LayoutFor(s, false).width / s;
}

float Text::PreferredHeight() const {
  float s = CurrentScale();
  return LayoutFor(s, true).height / s;
}

Vector2 Text::TextSize() const {
  float s = CurrentScale();
  const TextLayout& l = LayoutFor(s, true);
  return {l.width / s, l.height / s};
}

void Text::LayOut(const std::vector<RichTextRun>& runs, float fontSize, float scale, bool bold, bool italic,
                  const std::string& font, float wrapPx, float lineSpacing, TextLayout& out) {
  // The pieces' strings are kept for the next layout, so a label that changes every frame
  // lays out into storage it already has.
  thread_local std::vector<std::string> spare = [] {
    std::vector<std::string> v;
    v.reserve(32);
    return v;
  }();
  for (TextLayout::Piece& p : out.pieces) spare.push_back(std::move(p.text));
  out.pieces.clear();
  out.lines.clear();
  out.width = out.height = 0;
  TTF_Font* baseFont = UiFonts::Get(font, ToPixels(fontSize, scale), bold, italic);
  if (!baseFont) return;

  thread_local std::vector<TTF_Font*> fonts;
  thread_local std::vector<Token> tokens;
  thread_local std::string scratch, joined;
  fonts.assign(runs.size(), baseFont);
  for (size_t r = 0; r < runs.size(); ++r) {
    float size = runs[r].size > 0 ? runs[r].size : fontSize;
    if (TTF_Font* f = UiFonts::Get(font, ToPixels(size, scale), bold || runs[r].bold, italic)) fonts[r] = f;
  }
  auto measure = [&](TTF_Font* f, std::string_view s) {
    int w = 0, h = 0;
    if (GlyphCache* glyphs = GlyphCache::For(f); glyphs && glyphs->Size(s, &w, &h)) return static_cast<float>(w);
    scratch.assign(s);
    TTF_SizeUTF8(f, scratch.c_str(), &w, &h);
    return static_cast<float>(w);
  };

  tokens.clear();
  for (size_t r = 0; r < runs.size(); ++r) {
    std::string_view s = runs[r].text;
    size_t i = 0;
    while (i < s.size()) {
      size_t j = i;
      uint8_t kind;
      if (s[i] == '\n') {
        kind = 2;
        j = i + 1;
      } else if (s[i] == ' ' || s[i] == '\t') {
        kind = 1;
        while (j < s.size() && (s[j] == ' ' || s[j] == '\t')) ++j;
      } else {
        kind = 0;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t' && s[j] != '\n' && s[j] != '\r') ++j;
        if (j == i) j = i + 1;  // a stray '\r' counts as a character of nothing
      }
      float w = kind == 2 ? 0 : measure(fonts[r], s.substr(i, j - i));
      tokens.push_back({static_cast<int>(r), static_cast<uint32_t>(i), static_cast<uint32_t>(j - i), kind, w});
      i = j;
    }
  }

  bool wrap = wrapPx > 0;
  TextLayout::Line line;
  float x = 0, lastWordEnd = 0;
  bool lineHasWord = false, lineFromWrap = false;
  auto text = [&](const Token& t) { return std::string_view(runs[static_cast<size_t>(t.run)].text).substr(t.start, t.len); };
  auto addPiece = [&](int run, std::string_view s, float w) {
    int count = static_cast<int>(out.pieces.size()) - line.first;
    if (count > 0 && out.pieces.back().run == run) {
      // A piece is drawn as one string, which comes out wider than its words measured one
      // by one; measured whole, the line keeps room for its last letters.
      TextLayout::Piece& p = out.pieces.back();
      p.text.append(s);
      p.width = measure(p.font, p.text);
      x = p.x + p.width;
      return;
    } else {
      TextLayout::Piece p;
      p.run = run;
      if (!spare.empty()) {  // a string of an earlier layout, with its storage
        p.text = std::move(spare.back());
        spare.pop_back();
      }
      p.text.assign(s);
      p.font = fonts[static_cast<size_t>(run)];
      p.x = x;
      p.width = w;
      out.pieces.push_back(std::move(p));
    }
    x += w;
  };
  auto endLine = [&](bool byWrap) {
    line.count = static_cast<int>(out.pieces.size()) - line.first;
    line.width = lastWordEnd;
    out.lines.push_back(line);
    line = TextLayout::Line{};
    line.first = static_cast<int>(out.pieces.size());
    x = lastWordEnd = 0;
    lineHasWord = false;
    lineFromWrap = byWrap;
  };

  for (size_t t = 0; t < tokens.size();) {
    const Token& tok = tokens[t];
    if (tok.kind == 2) {
      endLine(false);
      ++t;
      continue;
    }
    if (tok.kind == 1) {
      if (!(wrap && lineFromWrap && !lineHasWord && x == 0)) addPiece(tok.run, text(tok), tok.width);
      ++t;
      continue;
    }
    // A word may run over several style runs ("<b>Bo</b>ld"); it wraps as one.
    size_t u = t;
    float groupWidth = 0;
    while (u < tokens.size() && tokens[u].kind == 0) groupWidth += tokens[u++].width;
    float end = x + groupWidth;
    if (wrap && lineHasWord && u == t + 1 && out.pieces.size() > static_cast<size_t>(line.first) &&
        out.pieces.back().run == tok.run) {
      // Joined to the line's last piece, the word is measured with it: sub-pixel advances and
      // kerning make the whole a pixel wider than its parts.
      const TextLayout::Piece& p = out.pieces.back();
      joined.assign(p.text).append(text(tok));
      end = p.x + measure(p.font, joined);
    }
    if (wrap && lineHasWord && end > wrapPx) endLine(true);
    if (wrap && groupWidth > wrapPx - x) {
      // Longer than a whole line: break between characters.
      for (size_t k = t; k < u; ++k) {
        std::string_view rest = text(tokens[k]);
        TTF_Font* f = fonts[static_cast<size_t>(tokens[k].run)];
        while (!rest.empty()) {
          scratch.assign(rest);
          int extent = 0, count = 0;
          TTF_MeasureUTF8(f, scratch.c_str(), std::max(0, static_cast<int>(wrapPx - x)), &extent, &count);
          if (count <= 0 && x > 0) {
            endLine(true);
            continue;
          }
          size_t bytes = Utf8Prefix(rest, std::max(count, 1));
          std::string_view part = rest.substr(0, bytes);
          addPiece(tokens[k].run, part, measure(f, part));
          lineHasWord = true;
          lastWordEnd = x;
          rest.remove_prefix(bytes);
          if (!rest.empty()) endLine(true);
        }
      }
    } else {
      for (size_t k = t; k < u; ++k) addPiece(tokens[k].run, text(tokens[k]), tokens[k].width);
      lineHasWord = true;
      lastWordEnd = x;
    }
    t = u;
  }
  endLine(false);

  float top = 0;
  for (TextLayout::Line& l : out.lines) {
    int ascent = 0, skip = 0;
    for (int i = l.first; i < l.first + l.count; ++i) {
      ascent = std::max(ascent, TTF_FontAscent(out.pieces[static_cast<size_t>(i)].font));
      skip = std::max(skip, TTF_FontLineSkip(out.pieces[static_cast<size_t>(i)].font));
    }
    if (skip == 0) {
      ascent = TTF_FontAscent(baseFont);
      skip = TTF_FontLineSkip(baseFont);
    }
    l.top = top;
    l.ascent = static_cast<float>(ascent);
    l.height = static_cast<float>(skip) * (lineSpacing > 0 ? lineSpacing : 1.0f);
    for (int i = l.first; i < l.first + l.count; ++i) {
      TextLayout::Piece& p = out.pieces[static_cast<size_t>(i)];
      p.y = top + static_cast<float>(ascent - TTF_FontAscent(p.font));
    }
    top += l.height;
    out.width = std::max(out.width, l.width);
  }
  out.height = top;
}

void Text::Rasterise(Raster& raster, const TextLayout& layout, uint32_t rgb) {
  ++_rasterCount;
  raster.empty = true;
  int w = std::min(kMaxTexture, static_cast<int>(std::ceil(layout.width)));
  int h = std::min(kMaxTexture, static_cast<int>(std::ceil(layout.height)));
  raster.width = w;
  raster.height = h;
  if (w <= 0 || h <= 0) {
    raster.texture.reset();
    return;
  }
  // One buffer for every label, so a label that changes every frame (a counter) rasterises
  // with no allocation; a rare huge one is not kept.
  // Sub-pixel advances let a changing count come out a pixel wider or narrower; a texture
  // rounded up to 8 x 4 pixels takes it without being made again.
  int tw = (w + 7) / 8 * 8, th = (h + 3) / 4 * 4;
  if (raster.texture) {
    // A label drawn again at another size (a count gaining a digit) keeps its texture while
    // the text fits and draws the part it covers; one that outgrows it gets room to grow.
    int haveW = raster.texture->Width(), haveH = raster.texture->Height();
    if (tw <= haveW && th <= haveH && haveW * haveH <= 16 * tw * th) {
      tw = haveW;
      th = haveH;
    } else {
      tw = (w + w / 4 + 7) / 8 * 8;
      th = (h + h / 8 + 3) / 4 * 4;
    }
  }
  raster.textureWidth = tw;
  raster.textureHeight = th;
  static std::vector<uint32_t> pixels;
  size_t count = static_cast<size_t>(tw) * static_cast<size_t>(th);
  if (pixels.size() < count) pixels.resize(count);
  // Transparent pixels carry the text colour, so filtered edges do not darken.
  std::fill_n(pixels.begin(), count, rgb & 0x00FFFFFFu);
  float alignX = AnchorToPivot(_alignment).x;
  const std::vector<RichTextRun>& runs = Runs();
  uint32_t* dst = pixels.data();
  int dstPitch = tw;
  for (const TextLayout::Line& line : layout.lines) {
    float offset = std::round((layout.width - line.width) * alignX);
    for (int i = line.first; i < line.first + line.count; ++i) {
      const TextLayout::Piece& p = layout.pieces[static_cast<size_t>(i)];
      if (p.text.find_first_not_of(" \t") == std::string::npos) continue;
      const RichTextRun& run = runs[static_cast<size_t>(p.run)];
      uint32_t colour = run.hasColor ? (static_cast<uint32_t>(run.color.R8()) << 16 | static_cast<uint32_t>(run.color.G8()) << 8 | run.color.B8()) : rgb;
      float alpha = run.hasColor ? Mathf::Clamp01(run.color.a) : 1.0f;
      SDL_Color c{static_cast<Uint8>(colour >> 16), static_cast<Uint8>(colour >> 8), static_cast<Uint8>(colour), 255};
      int ox = static_cast<int>(offset + std::round(p.x)), oy = static_cast<int>(std::round(p.y));
      // Pieces do not overlap, so keeping the stronger coverage composes them exactly.
      auto compose = [&](int gw, int gh, auto coverageAt, auto rgbAt) {
        for (int y = 0; y < gh; ++y) {
          int dy = oy + y;
          if (dy < 0 || dy >= h) continue;
          for (int x = 0; x < gw; ++x) {
            int dx = ox + x;
            if (dx < 0 || dx >= w) continue;
            uint32_t a = static_cast<uint32_t>(static_cast<float>(coverageAt(x, y)) * alpha + 0.5f);
            uint32_t& d = dst[dy * dstPitch + dx];
            if (a > (d >> 24)) d = (a << 24) | rgbAt(x, y);
          }
        }
      };
      if (GlyphCache* cache = GlyphCache::For(p.font)) {
        int gw = 0, gh = 0;
        if (const uint8_t* coverage = cache->Render(p.text, &gw, &gh))
          compose(gw, gh, [&](int x, int y) { return coverage[y * gw + x]; }, [&](int, int) { return colour; });
        continue;
      }
      SDL_Surface* glyphs = TTF_RenderUTF8_Blended(p.font, p.text.c_str(), c);
      if (!glyphs) continue;
      SDL_Surface* g = glyphs->format->format == SDL_PIXELFORMAT_ARGB8888 ? glyphs
                       : SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
      if (g) {
        const auto* src = static_cast<const uint32_t*>(g->pixels);
        int srcPitch = g->pitch / 4;
        compose(g->w, g->h, [&](int x, int y) { return src[y * srcPitch + x] >> 24; },
                [&](int x, int y) { return src[y * srcPitch + x] & 0x00FFFFFFu; });
        if (g != glyphs) SDL_FreeSurface(g);
      }
      SDL_FreeSurface(glyphs);
    }
  }
  raster.empty = false;
  // A raster of the same size goes into the texture it already has.
  if (!raster.texture || !raster.texture->Update(dst, tw, th, tw * 4)) {
    raster.texture.reset();
    if (SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(dst, tw, th, 32, tw * 4, SDL_PIXELFORMAT_ARGB8888)) {
      raster.texture = Texture::FromSurface(surface, "text");
      if (raster.texture) raster.texture->NeverCopyScaled();
      SDL_FreeSurface(surface);
    }
  }
  if (pixels.size() > kKeptPixels) std::vector<uint32_t>().swap(pixels);
}

bool Text::LooksAlike(const Text& o) const {
  return _text == o._text && _fontSize == o._fontSize && _style == o._style && _font == o._font &&
         _alignment == o._alignment && _wrap == o._wrap && _rich == o._rich && _lineSpacing == o._lineSpacing &&
         TintedWhenDrawn() && o.TintedWhenDrawn() && rectTransform().GetRect().width == o.rectTransform().GetRect().width;
}

bool Text::TintedWhenDrawn() const {
  for (const RichTextRun& run : Runs())
    if (run.hasColor) return false;
  return true;
}

void Text::Prepare(float scale) {
  const TextLayout& layout = LayoutFor(scale, true);
  jk::Color c = GetColor();
  // A label of one colour is rasterised white and tinted as it is drawn, so a colour that
  // changes (a flair fading back) makes no new picture: the same pixels either way.
  uint32_t rgb = TintedWhenDrawn() ? 0xFFFFFFu
                                   : static_cast<uint32_t>(c.R8()) << 16 | static_cast<uint32_t>(c.G8()) << 8 | c.B8();
  int align = static_cast<int>(_alignment);
  const LayoutKey& key = _wrapped.key;
  ++_rasterUses;
  auto sameLabel = [&](const Raster& r) {  // the same text and look, at any size
    return r.valid && r.rgb == rgb && r.alignment == align && r.key.textVersion == key.textVersion &&
           r.key.lineSpacing == key.lineSpacing && r.key.style == key.style && r.key.fontVersion == key.fontVersion;
  };
  for (int i = 0; i < kRasterScales; ++i) {
    if (sameLabel(_rasters[i]) && _rasters[i].key == key) {
      _current = i;
      _rasters[i].lastUsed = _rasterUses;
      return;
    }
  }
  if (sameLabel(_rasters[_current])) {
    // Only the size changed: the least recently drawn scale gives way.
    int oldest = 0;
    for (int i = 1; i < kRasterScales; ++i)
      if (_rasters[i].lastUsed < _rasters[oldest].lastUsed) oldest = i;
    _current = oldest;
  } else {
    // New text or look: the other scales show the old one.
    for (Raster& r : _rasters) r.valid = false;
  }
  Raster& r = _rasters[_current];
  Rasterise(r, layout, rgb);
  r.key = key;
  r.rgb = rgb;
  r.alignment = align;
  r.valid = true;
  r.lastUsed = _rasterUses;
}

// Glyphs are rasterised at the size they land on the screen: a label inside a panel scaled
// to fit would otherwise have its texture squeezed, dropping pixel columns between letters
// ("bir th", "ageto"). Scales within 2 % of the canvas's keep the canvas's raster, and others
// go in sixteenths of it, so a card growing on the screen rasterises a few times, not every frame.
float Text::RasterScale(float canvasScale, float drawnScale) {
  if (!(drawnScale > 0) || !(canvasScale > 0)) return canvasScale;
  float ratio = drawnScale / canvasScale;
  if (std::fabs(ratio - 1) < 0.02f) return canvasScale;
  return canvasScale * std::max(1.0f, std::round(ratio * 16)) / 16;
}

void Text::Draw(UiDrawContext& ctx) {
  jk::Color tint = CanvasTint();
  float alpha = GetColor().a * tint.a;
  if (alpha <= 0 || _text.empty()) return;
  const Affine2D& m = transform().WorldMatrix();
  float scale = RasterScale(ctx.scaleFactor > 0 ? ctx.scaleFactor : 1.0f, std::hypot(m.a, m.b));
  Text* source = _rasterSource.Get();
  Text& rasterised = source && source != this && LooksAlike(*source) ? *source : *this;
  rasterised.Prepare(scale);
  const Raster& raster = rasterised._rasters[rasterised._current];
  if (raster.empty || !raster.texture) return;
  jk::Rect r = rectTransform().GetRect();
  float bw = static_cast<float>(raster.width) / scale, bh = static_cast<float>(raster.height) / scale;
  float sx = std::fabs(m.a), sy = std::fabs(m.d);
  if (m.b == 0 && m.c == 0 && sx > 0 && sy > 0 && std::fabs(bw * sx - static_cast<float>(raster.width)) <= 1 &&
      std::fabs(bh * sy - static_cast<float>(raster.height)) <= 1) {
    // Within a pixel of its raster the label is drawn at the raster's own size: one pixel more
    // would double a row and a column of the glyphs, and take a scaled copy of its own.
    bw = static_cast<float>(raster.width) / sx;
    bh = static_cast<float>(raster.height) / sy;
  }
  Vector2 align = AnchorToPivot(_alignment);
  jk::Rect q{r.x + (r.width - bw) * align.x, r.y + (r.height - bh) * align.y, bw, bh};
  UiMesh& mesh = UiMesh::Shared();
  mesh.Clear();
  Affine2D snapped = m;
  if (m.b == 0 && m.c == 0) {
    // Glyphs drawn between pixels go soft; an upright label lands on whole pixels.
    Vector2 corner = m.Apply({q.x, q.yMax()});
    snapped.tx += std::round(corner.x) - corner.x;
    snapped.ty += std::round(corner.y) - corner.y;
  }
  mesh.Begin(snapped, ctx.screenHeight);
  jk::Rect uv{0, 0, static_cast<float>(raster.width) / static_cast<float>(std::max(1, raster.textureWidth)),
              static_cast<float>(raster.height) / static_cast<float>(std::max(1, raster.textureHeight))};
  jk::Color colour = TintedWhenDrawn() ? GetColor() : jk::Color::White();
  mesh.AddQuad(q, uv, {tint.r * colour.r, tint.g * colour.g, tint.b * colour.b, alpha});
  mesh.Flush(*ctx.renderer, raster.texture.get());
}

}  // namespace jk
