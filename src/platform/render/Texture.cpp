/*
 * Turns image files, SVG text and surfaces into SDL textures, and caches them by asset. A picture
 * has a logical size, which callers' source rectangles refer to, and a raster size, the pixels it
 * really has; ToRaster leads from one to the other, so an SVG can be rasterised late or again at
 * another resolution without callers noticing. Replacing pixels already made takes a new serial
 * from one shared counter, so copies kept by serial can be told from stale ones. The library at
 * the end owns its textures and sprites and hands out plain pointers, valid until Release or
 * Clear.
 */
#include "platform/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <new>
#include <regex>
#include <sstream>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/RecyclingAllocator.h"
#include "platform/device/Screen.h"
#include "platform/render/Renderer.h"

namespace jk {

// SDL destroys a renderer's textures along with it, so a Texture has to go before its renderer
// does. A deferred picture never drawn has nothing to destroy.
Texture::~Texture() {
  if (_texture) SDL_DestroyTexture(_texture);
}

namespace {
SDL_Renderer* CurrentRenderer() {
  Renderer* r = Engine::Instance().GetRenderer();
  return r ? r->Native() : nullptr;
}
// Made by the first White call and dropped by AssetLibrary::Clear, so a pointer from White must
// not be kept across Clear.
std::unique_ptr<Texture> g_white;
// The last serial handed out. It is raised before use, so the first picture gets 1.
uint64_t g_lastSerial = 0;

// True only when every pixel is proven solid. Whatever cannot be told (a failed lock, an unusual
// layout) counts as not opaque, because a wrong true would lose transparency.
bool IsOpaque(SDL_Surface* s) {
  uint32_t key = 0;
  // The call succeeds only for a surface that has a colour key, and keyed pixels are see-through.
  if (SDL_GetColorKey(s, &key) == 0) return false;
  const SDL_PixelFormat* f = s->format;
  if (!f->Amask) return !SDL_ISPIXELFORMAT_INDEXED(f->format);  // no alpha at all (an indexed one may key)
  if (f->BytesPerPixel != 4) return false;  // rare layouts: blend, to be safe
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
  bool opaque = true;
  for (int y = 0; y < s->h && opaque; ++y) {
    // Rows are stepped by pitch, in bytes, since a row may be padded beyond w * 4.
    const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if ((row[x] & f->Amask) != f->Amask) {
        opaque = false;
        break;
      }
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  return opaque;
}
}  // namespace

void* Texture::operator new(size_t size) {
  if (void* block = RecycledRecords().Allocate(size)) return block;
  // An ordinary operator new may not return null, so a failed allocation has to throw.
  throw std::bad_alloc();
}

// Blocks go back to the pool that operator new took them from; the two must be changed together.
void Texture::operator delete(void* block) { RecycledRecords().Free(block); }

// Copies the surface into a new texture; the caller still owns the surface and frees it. Null
// without a surface or a renderer, or when SDL refuses, which is the one case logged.
std::unique_ptr<Texture> Texture::FromSurface(SDL_Surface* surface, std::string name) {
  SDL_Renderer* r = CurrentRenderer();
  if (!surface || !r) return nullptr;
  SDL_Texture* t = SDL_CreateTextureFromSurface(r, surface);
  if (!t) {
    Log::Error("Texture " + name + ": " + SDL_GetError());
    return nullptr;
  }
  // SDL gives the texture the surface's own blend mode; setting it here makes all pictures start
  // alike.
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  auto tex = std::unique_ptr<Texture>(new Texture());
  tex->_texture = t;
  tex->_opaque = IsOpaque(surface);
  tex->_width = tex->_rasterWidth = surface->w;
  tex->_height = tex->_rasterHeight = surface->h;
  tex->_serial = ++g_lastSerial;
  tex->_name = std::move(name);
  return tex;
}

// Overwrites the pixels in place, which works only while logical size, raster size and the given
// size all agree and the texture is ARGB8888. On false the serial and the opacity are as before.
bool Texture::Update(const uint32_t* argb, int w, int h, int pitchBytes) {
  if (!_texture || w != _width || h != _height || w != _rasterWidth || h != _rasterHeight) return false;
  Uint32 format = 0;
  if (SDL_QueryTexture(_texture, &format, nullptr, nullptr, nullptr) != 0 || format != SDL_PIXELFORMAT_ARGB8888)
    return false;
  if (SDL_UpdateTexture(_texture, nullptr, argb, pitchBytes) != 0) return false;
  // Opacity is worked out anew, as the new pixels may gain or lose transparency; alpha is the top
  // byte of each ARGB word.
  bool opaque = true;
  for (int y = 0; y < h && opaque; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(argb) + y * pitchBytes);
    for (int x = 0; x < w; ++x)
      if ((row[x] >> 24) != 0xFFu) {
        opaque = false;
        break;
      }
  }
  _opaque = opaque;
  _serial = ++g_lastSerial;
  return true;
}

std::unique_ptr<Texture> Texture::LoadImage(const std::string& path) {
  SDL_Surface* s = IMG_Load(path.c_str());
  if (!s) {
    Log::Error("Cannot load image " + path + ": " + IMG_GetError());
    return nullptr;
  }
  auto t = FromSurface(s, path);
  // The texture has its own copy of the pixels by now, so the surface can go whether or not
  // FromSurface succeeded.
  SDL_FreeSurface(s);
  return t;
}

// Every failure returns null with a reason in *why, so why must not be null; on success it is left
// untouched.
std::unique_ptr<Texture> Texture::FromPngBytes(std::string_view bytes, std::string name, int maxSide,
                                               std::string* why) {
  static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
  if (bytes.substr(0, kSignature.size()) != kSignature) {
    *why = "not a PNG";
    return nullptr;
  }
  // Only the PNG reader sees the bytes: a file that claims to be a PNG is never tried as anything else.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The 1 hands rw over to the loader, which closes it even when decoding fails.
  SDL_Surface* s = rw ? IMG_LoadTyped_RW(rw, 1, "PNG") : nullptr;
  if (!s) {
    *why = std::string("the PNG does not decode: ") + IMG_GetError();
    return nullptr;
  }
  std::unique_ptr<Texture> t;
  // The limit is checked before a texture is made. A side equal to maxSide still passes.
  if (s->w > maxSide || s->h > maxSide)
    *why = "the picture is " + std::to_string(s->w) + " x " + std::to_string(s->h) + " pixels, over " +
           std::to_string(maxSide);
  else if (!(t = FromSurface(s, std::move(name))))
    *why = "no texture could be made";
  SDL_FreeSurface(s);
  return t;
}

// Encodes into a buffer of fixed size and returns just the bytes written; an empty string means no
// surface or a failed save.
std::string PngBytesOf(SDL_Surface* surface) {
  if (!surface) return {};
  // A raw RGBA picture plus room for the headers: compression never makes a PNG larger than that.
  std::vector<char> buffer(static_cast<size_t>(surface->w) * surface->h * 4 + surface->h + 4096);
  // A memory stream cannot grow, so the buffer has to be large enough from the start: 100 x 50
  // pixels get 20000 + 50 + 4096 = 24146 bytes.
  SDL_RWops* out = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
  std::string png;
  // The 0 leaves the stream open after saving, so its position can still be read: that is the
  // length of the PNG.
  if (out && IMG_SavePNG_RW(surface, out, 0) == 0) png.assign(buffer.data(), static_cast<size_t>(SDL_RWtell(out)));
  if (out) SDL_RWclose(out);
  return png;
}

// Mean luminance from 0 to 1, each pixel weighted by its alpha, so transparent areas do not count.
// One opaque white pixel and one black pixel at alpha 51 (0.2) give 1 / 1.2, about 0.83. It is -1
// when the file does not load or nothing in it is visible.
float MeanLightnessOf(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return -1;
  // One known layout lets the shifts below work for any source format.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!s) return -1;
  double light = 0, cover = 0;
  if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      uint32_t p = row[x];
      double a = (p >> 24) / 255.0;
      double luminance = (0.2126 * ((p >> 16) & 255) + 0.7152 * ((p >> 8) & 255) + 0.0722 * (p & 255)) / 255.0;
      light += a * luminance;
      cover += a;
    }
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  return cover > 0 ? static_cast<float>(light / cover) : -1;
}

namespace {
// The <svg> element's own width and height, so it can be rasterised at a multiple of them.
bool SvgSize(const std::string& text, float* w, float* h) {
  // Only the opening tag is searched, so the width of an inner shape is never taken for the
  // picture's.
  size_t start = text.find("<svg");
  if (start == std::string::npos) return false;
  size_t end = text.find('>', start);
  std::string tag = text.substr(start, end - start);
  // The leading \s keeps stroke-width from matching as width. A unit after the number is dropped:
  // "24px" gives 24.
  static const std::regex width(R"(\swidth\s*=\s*["']([0-9.]+))"), height(R"(\sheight\s*=\s*["']([0-9.]+))"),
      viewBox(R"(viewBox\s*=\s*["']\s*[-0-9.]+[\s,]+[-0-9.]+[\s,]+([0-9.]+)[\s,]+([0-9.]+))");
  std::smatch m;
  // An absent attribute leaves the caller's value alone, so callers pass zeros to have it noticed.
  if (std::regex_search(tag, m, width)) *w = std::stof(m[1]);
  if (std::regex_search(tag, m, height)) *h = std::stof(m[1]);
  // The viewBox replaces both numbers together, which keeps them in proportion: "0 0 24 12" gives
  // 24 x 12.
  if ((*w <= 0 || *h <= 0) && std::regex_search(tag, m, viewBox)) {
    *w = std::stof(m[1]);
    *h = std::stof(m[2]);
  }
  return *w > 0 && *h > 0;
}
}  // namespace

namespace {
// A missing file and an empty one both come back as an empty string, which callers treat as a
// failure.
std::string ReadSvg(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The pixel size an SVG is rasterised at for a scale; false if the file gives no size.
bool SvgPixels(const std::string& text, float scale, int* pw, int* ph) {
  // Each side is rounded on its own and is at least 1 pixel: 33 x 20 at scale 1.5 gives 50 x 30.
  float w = 0, h = 0;
  if (!SvgSize(text, &w, &h)) return false;
  *pw = std::max(1, static_cast<int>(std::lround(w * scale)));
  *ph = std::max(1, static_cast<int>(std::lround(h * scale)));
  return true;
}

// SVG text rasterised at w x h pixels, or at its own size when either is 0.
SDL_Surface* SvgSurface(const std::string& text, int w, int h) {
  // The stream reads straight from text, which must therefore stay unchanged until the stream is
  // closed.
  SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
  if (!rw) return nullptr;
  SDL_Surface* s = w > 0 && h > 0 ? IMG_LoadSizedSVG_RW(rw, w, h) : IMG_LoadSVG_RW(rw);
  SDL_RWclose(rw);
  return s;
}

SDL_Surface* RasteriseSvg(const std::string& path, float scale) {
  std::string text = ReadSvg(path);
  if (text.empty()) {
    Log::Error("Cannot load image " + path + ": missing");
    return nullptr;
  }
  int pw = 0, ph = 0;
  // Without a size in the file there is nothing to scale, so zeros ask SvgSurface for the file's
  // own size.
  if (!SvgPixels(text, scale, &pw, &ph)) pw = ph = 0;
  SDL_Surface* s = SvgSurface(text, pw, ph);
  if (!s) Log::Error("Cannot rasterise " + path + ": " + IMG_GetError());
  return s;
}
}  // namespace

std::unique_ptr<Texture> Texture::LoadSvg(const std::string& path, float scale) {
  SDL_Surface* s = RasteriseSvg(path, scale);
  if (!s) return nullptr;
  auto t = FromSurface(s, path);
  SDL_FreeSurface(s);
  return t;
}

// Reads the file only for its size and leaves the pixels to Realise. If that size cannot be found,
// or there is no renderer, it falls back to LoadSvg, which makes the picture now or fails at once.
std::unique_ptr<Texture> Texture::Deferred(const std::string& path, float scale) {
  std::string text = ReadSvg(path);
  int pw = 0, ph = 0;
  if (text.empty() || !SvgPixels(text, scale, &pw, &ph) || !CurrentRenderer()) return LoadSvg(path, scale);
  auto tex = std::unique_ptr<Texture>(new Texture());
  tex->_deferred = true;
  tex->_deferredScale = scale;
  tex->_width = tex->_rasterWidth = pw;
  tex->_height = tex->_rasterHeight = ph;
  // The serial is given before there are any pixels, and Realise keeps it: no earlier pixels exist
  // that a copy could have been made from.
  tex->_serial = ++g_lastSerial;
  tex->_name = path;
  return tex;
}

// Makes the pixels of a deferred picture at the fraction DrawnAt last chose. On failure _texture
// stays null.
void Texture::Realise() const {
  _deferred = false;  // tried once: a picture that fails is logged once and draws nothing
  MakeRaster(_rasterFraction);
}

// Rasterises the file at a fraction of its logical scale: scale 2 with fraction 0.5 loads it at 1.
// The logical size is untouched, and a failed load leaves the present pixels in place.
void Texture::MakeRaster(float fraction) const {
  std::unique_ptr<Texture> made = LoadSvg(_name, _deferredScale * fraction);
  if (!made) return;
  // Only at fraction 1 should raster and logical size be equal, so only then is a difference worth
  // a warning.
  if (fraction == 1 && (made->_width != _width || made->_height != _height))
    Log::Warning("Texture " + _name + ": rasterised at " + std::to_string(made->_width) + " x " +
                 std::to_string(made->_height) + " instead of " + std::to_string(_width) + " x " +
                 std::to_string(_height));
  // Swapped rather than assigned: the old SDL texture is destroyed along with made.
  std::swap(_texture, made->_texture);
  _rasterWidth = made->_width;
  _rasterHeight = made->_height;
  _rasterFraction = fraction;
  _opaque = made->_opaque;
}

// Tells whether a draw at w x h can use the pixels one to one, rasterising a large SVG at exactly
// that size once it has proved steady. Drawn at one size in frame 7 it counts 1, a second draw in
// frame 7 adds nothing, and in frame 8 the count reaches 2 and the raster is made. A second size
// before that ends the attempts until TakeOver clears the record.
bool Texture::DrawnWholeAt(int w, int h, uint64_t frame) {
  if (w == _rasterWidth && h == _rasterHeight) return true;
  // A sprite's scaled copy costs little; a picture the size of a screen's part costs its size
  // again, kept beside it, or a scaling on every frame when no copy can be kept.
  if (!_rasterAtDrawnSize || _drawn.several || w <= 0 || h <= 0 || w * h < kLargePixels) return false;
  if (_drawn.frames > 0 && (w != _drawn.w || h != _drawn.h)) {
    _drawn.several = true;
    return false;
  }
  if (_drawn.frames == 0 || frame != _drawn.frame) _drawn = {w, h, frame, _drawn.frames + 1, false};
  constexpr int kSteadyFrames = 2;
  if (_drawn.frames < kSteadyFrames) return false;
  _drawn.several = true;  // tried once, made or not
  // Rasterised to cover w x h in both directions and cut to it: the file's proportions
  // rarely match the sprite's exactly, and an opaque picture must stay opaque to its edges.
  std::string text = ReadSvg(_name);
  float fw = 0, fh = 0;
  if (text.empty() || !SvgSize(text, &fw, &fh)) return false;
  // The larger ratio wins so that both sides are covered: a 100 x 50 file for 400 x 300 has ratios
  // 4 and 6, is rasterised at 600 x 300, and keeps its left 400 columns.
  float cover = std::max(static_cast<float>(w) / fw, static_cast<float>(h) / fh);
  int cw = std::max(w, static_cast<int>(std::ceil(fw * cover))), ch = std::max(h, static_cast<int>(std::ceil(fh * cover)));
  SDL_Surface* made = SvgSurface(text, cw, ch);
  // The loader's result need not have the size asked for, so it is checked before the cut.
  SDL_Surface* cut = made && made->w >= w && made->h >= h
                         ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)
                         : nullptr;
  if (cut) {
    // Without this the blit would blend onto the empty surface instead of copying colour and alpha
    // as they are.
    SDL_SetSurfaceBlendMode(made, SDL_BLENDMODE_NONE);
    SDL_Rect part{0, 0, w, h};
    SDL_BlitSurface(made, &part, cut, nullptr);
  }
  if (made) SDL_FreeSurface(made);
  std::unique_ptr<Texture> t = cut ? FromSurface(cut, _name) : nullptr;
  if (cut) SDL_FreeSurface(cut);
  if (!t) return false;
  std::swap(_texture, t->_texture);
  // The pixels exist now; left set, the flag would let a later Realise replace them with the old
  // fraction's.
  _deferred = false;
  _rasterWidth = w;
  _rasterHeight = h;
  // Kept in step for DrawnAt, which rasterises again only for a larger fraction: 800 pixels for a
  // logical width of 1600 is 0.5.
  _rasterFraction = _width > 0 ? static_cast<float>(w) / static_cast<float>(_width) : 1;
  _opaque = t->_opaque;
  _serial = ++g_lastSerial;
  return true;
}

// Maps a rectangle from logical pixels to raster pixels. At half size the neighbours 0 to 5 and 5
// to 10 become 0 to 3 and 3 to 5; rounding their sizes instead would give 3 and 3, an overlap.
void Texture::ToRaster(const int src[4], int out[4]) const {
  if (_rasterWidth == _width && _rasterHeight == _height) {
    for (int i = 0; i < 4; ++i) out[i] = src[i];
    return;
  }
  double sx = _width > 0 ? static_cast<double>(_rasterWidth) / _width : 1;
  double sy = _height > 0 ? static_cast<double>(_rasterHeight) / _height : 1;
  // Both edges are rounded, not the size: parts that meet in the picture meet in its pixels.
  auto x = [&](int v) { return static_cast<int>(std::lround(v * sx)); };
  auto y = [&](int v) { return static_cast<int>(std::lround(v * sy)); };
  out[0] = x(src[0]);
  out[1] = y(src[1]);
  out[2] = x(src[0] + src[2]) - out[0];
  out[3] = y(src[1] + src[3]) - out[1];
}

void Texture::DrawnAt(float screenPixelsPerPixel) {
  // The negated comparison also turns away NaN, which would pass a plain <= 0 test.
  if (_deferredScale <= 0 || !(screenPixelsPerPixel > 0)) return;
  // In eighths, so a slightly larger draw does not make it again; never below an eighth nor
  // past twice its size.
  float need = std::clamp(std::ceil(screenPixelsPerPixel * 8.0f - 1e-3f) / 8.0f, 0.125f, 2.0f);
  if (_deferred) {
    _rasterFraction = need;  // the first draw decides
    // The raster size is set ahead of the pixels, so ToRaster already gives the rectangles that
    // will fit them.
    _rasterWidth = std::max(1, static_cast<int>(std::lround(_width * need)));
    _rasterHeight = std::max(1, static_cast<int>(std::lround(_height * need)));
    return;
  }
  if (need <= _rasterFraction || !_texture) return;  // a smaller draw keeps the sharper picture
  MakeRaster(need);
  // Copies made from the coarser pixels are filed under the old serial and no longer match.
  _serial = ++g_lastSerial;
}

namespace {
// Copies of small pictures at a size come and go all through play: their pixels pass through
// one buffer, and a screen-sized one is not kept.
std::vector<uint32_t>& CopyPixels() {
  // Shared by Stretched and Turned: the contents last only until the next copy is made, and no
  // reference to them may be kept beyond that.
  static std::vector<uint32_t> pixels;
  if (pixels.capacity() < static_cast<size_t>(Texture::kLargePixels)) pixels.reserve(Texture::kLargePixels);
  return pixels;
}
void ReleaseLargeCopyPixels() {
  // Swapping with an empty vector gives the memory back, which clear() would not do.
  if (CopyPixels().capacity() > static_cast<size_t>(Texture::kLargePixels)) std::vector<uint32_t>().swap(CopyPixels());
}

// The src part of a texture drawn by the renderer itself into a w x h target, alpha copied
// rather than blended, and read back: the pixels the renderer would put on the screen.
bool DrawnPixels(const Texture& from, const int src[4], int w, int h, std::vector<uint32_t>& pixels) {
  SDL_Texture* source = from.Native();
  SDL_Renderer* r = CurrentRenderer();
  if (!r || !source || w <= 0 || h <= 0) return false;
  SDL_Texture* target = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!target) return false;
  pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  SDL_Texture* previous = SDL_GetRenderTarget(r);
  SDL_SetRenderTarget(r, target);
  // A new target's contents are undefined, so it is cleared to transparent first.
  SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
  SDL_RenderClear(r);
  // Blend mode and modulation belong to the texture, not to one draw. They are saved here and put
  // back below, or the next draw of this picture would inherit the neutral values.
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  Uint8 cr = 255, cg = 255, cb = 255, ca = 255;
  SDL_GetTextureBlendMode(source, &mode);
  SDL_GetTextureColorMod(source, &cr, &cg, &cb);
  SDL_GetTextureAlphaMod(source, &ca);
  SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(source, 255, 255, 255);
  SDL_SetTextureAlphaMod(source, 255);
  int raster[4];
  from.ToRaster(src, raster);
  SDL_Rect part{raster[0], raster[1], raster[2], raster[3]};
  SDL_RenderCopy(r, source, &part, nullptr);
  // Reads from the current target, so it has to come before the previous one is restored. Rows are
  // packed, w * 4 bytes each.
  bool read = SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) == 0;
  SDL_SetTextureBlendMode(source, mode);
  SDL_SetTextureColorMod(source, cr, cg, cb);
  SDL_SetTextureAlphaMod(source, ca);
  SDL_SetRenderTarget(r, previous);
  SDL_DestroyTexture(target);
  return read;
}
}  // namespace

// Makes a copy of the src part already scaled to w x h, so that drawing it needs no scaling. Null
// when the pixels cannot be read back or no texture can be made.
std::unique_ptr<Texture> Texture::Stretched(const Texture& source, const int src[4], int w, int h) {
  std::vector<uint32_t>& pixels = CopyPixels();
  if (!DrawnPixels(source, src, w, h, pixels)) return nullptr;
  // The surface only borrows the shared buffer, so it must be freed before ReleaseLargeCopyPixels
  // may drop that memory.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  auto tex = FromSurface(s, "stretched");
  SDL_FreeSurface(s);
  // A copy counts as opaque only if its source does too, whatever alpha was read back.
  if (tex) tex->_opaque = tex->_opaque && source._opaque;
  ReleaseLargeCopyPixels();
  return tex;
}

// Flips, then turns the src part by quarters of 90 degrees clockwise; w x h is its size before the
// turn. quarters must be 0 to 3, as other values have no mapping below.
std::unique_ptr<Texture> Texture::Turned(const Texture& source, const int src[4], int quarters, int flip, int w,
                                        int h) {
  // The pixels come back through a target of the part's size, then turn exactly in memory:
  // the renderer's own rotation would place an odd-sized turn half a pixel off.
  std::vector<uint32_t>& pixels = CopyPixels();
  if (!DrawnPixels(source, src, w, h, pixels)) return nullptr;
  bool sideways = quarters % 2 != 0;
  // Odd turns swap the sides. A 3 x 2 part turned once becomes 2 x 3, and its top-left pixel goes
  // to dx = 2 - 1 - 0 = 1, dy = 0, the top-right corner.
  const int tw = sideways ? h : w, th = sideways ? w : h;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, tw, th, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) return nullptr;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      int fx = flip & SDL_FLIP_HORIZONTAL ? w - 1 - x : x;  // flipped in the picture first,
      int fy = flip & SDL_FLIP_VERTICAL ? h - 1 - y : y;
      int dx = fx, dy = fy;  // then turned clockwise, as the screen (y down) sees it
      if (quarters == 1) dx = h - 1 - fy, dy = fx;
      else if (quarters == 2) dx = w - 1 - fx, dy = h - 1 - fy;
      else if (quarters == 3) dx = fy, dy = w - 1 - fx;
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) + dy * out->pitch);
      row[dx] = pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
    }
  }
  auto tex = FromSurface(out, "turned");
  SDL_FreeSurface(out);
  ReleaseLargeCopyPixels();
  return tex;
}

// A solid white picture made on first use. A failure is not remembered, so the next call tries
// again.
Texture* Texture::White() {
  if (!g_white) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    SDL_FillRect(s, nullptr, 0xFFFFFFFFu);
    g_white = FromSurface(s, "white");
    SDL_FreeSurface(s);
  }
  return g_white.get();
}

// ---- asset library ----------------------------------------------------------

struct AssetLibrary::Impl {
  // A null entry in these maps stands for a load that failed. Sprites point into textures without
  // owning them, so they must be removed first.
  std::map<std::string, std::unique_ptr<Texture>> textures;
  std::map<std::string, std::unique_ptr<Sprite>> sprites;
  // Art sized to the screen owns its texture and sprite together, apart from the two maps above.
  // scale is the one the present texture was made for; the other numbers are kept so it can be
  // worked out again.
  struct ScreenArt {
    std::string relative;
    float unitsPx, unitsTall, maxScale, scale;
    std::unique_ptr<Texture> texture;
    std::unique_ptr<Sprite> sprite;
  };
  std::map<std::string, ScreenArt> screenArt;
};

namespace {
// Pixels needed per file pixel, rounded up to sixteenths so that small height changes give the
// same scale. Height 1920 over 10 units is 192 per unit; with unitsPx 100 that is 1.92, rounded up
// to 1.9375. maxScale must be at least 0.25, or the clamp's bounds are reversed.
float ScreenArtScale(int height, float unitsPx, float unitsTall, float maxScale) {
  float pixelsPerUnit = static_cast<float>(std::max(1, height)) / std::max(1e-3f, unitsTall);
  return std::clamp(std::ceil(pixelsPerUnit / unitsPx * 16.0f) / 16.0f, 0.25f, maxScale);
}
}  // namespace

// Gives this object the other's picture while its address stays the same, so sprites pointing at
// it go on working. The old pixels leave with other. The logical size changes, so source
// rectangles must be set anew by the caller.
void Texture::TakeOver(Texture& other) {
  std::swap(_texture, other._texture);
  std::swap(_deferred, other._deferred);  // a picture not made yet is made at the new size
  _deferredScale = other._deferredScale;
  _name = other._name;
  _width = other._width;
  _height = other._height;
  std::swap(_rasterWidth, other._rasterWidth);
  std::swap(_rasterHeight, other._rasterHeight);
  std::swap(_rasterFraction, other._rasterFraction);
  _opaque = other._opaque;
  _drawn = {};  // the size it is drawn at is found again
  _serial = ++g_lastSerial;  // a new picture for everything that compares serials
}

Sprite* AssetLibrary::GetScreenSprite(const std::string& relative, float unitsPx, float unitsTall, float maxScale) {
  // maxScale is not part of the key: for a repeated request the limit given first stays in force.
  std::string key = relative + "#" + std::to_string(unitsPx) + "/" + std::to_string(unitsTall);
  auto it = _impl->screenArt.find(key);
  if (it != _impl->screenArt.end()) return it->second.sprite.get();
  Impl::ScreenArt art{relative, unitsPx, unitsTall, maxScale, 0, nullptr, nullptr};
  int height = _screenHeight > 0 ? _screenHeight : Screen::Height();
  art.scale = ScreenArtScale(height, unitsPx, unitsTall, maxScale);
  art.texture = Texture::Deferred(PathOf(relative), art.scale);
  if (art.texture) {
    art.texture->AllowRasterAtDrawnSize();
    art.sprite = std::make_unique<Sprite>();
    art.sprite->texture = art.texture.get();
    art.sprite->rect = {0, 0, static_cast<float>(art.texture->Width()), static_cast<float>(art.texture->Height())};
    // Grows with the raster scale, so the size in units stays put: a 200 pixel file at scale 1.5
    // is 300 pixels at 150 per unit, still 2 units.
    art.sprite->pixelsPerUnit = unitsPx * art.scale;
    art.sprite->name = relative;
  }
  // Taken before the move; the sprite itself stays where it is on the heap, so the pointer remains
  // good.
  Sprite* raw = art.sprite.get();
  _impl->screenArt.emplace(key, std::move(art));  // a failed load is remembered, and logged once
  return raw;
}

// Remembers the height for later requests and sharpens the art already loaded. Texture and Sprite
// objects are updated in place, so pointers handed out before stay valid.
void AssetLibrary::ScreenResized(int height) {
  _screenHeight = height;
  if (!_impl) return;
  for (auto& [key, art] : _impl->screenArt) {
    if (!art.sprite) continue;
    float scale = ScreenArtScale(height, art.unitsPx, art.unitsTall, art.maxScale);
    if (scale <= art.scale) continue;  // a smaller screen keeps the sharper picture
    std::unique_ptr<Texture> sharper = Texture::Deferred(PathOf(art.relative), scale);
    if (!sharper) continue;
    art.texture->TakeOver(*sharper);
    art.scale = scale;
    // The logical size has grown with the scale, so the rectangle and pixelsPerUnit have to change
    // with it, or the sprite would show a part of the picture at the wrong size.
    art.sprite->rect = {0, 0, static_cast<float>(art.texture->Width()), static_cast<float>(art.texture->Height())};
    art.sprite->pixelsPerUnit = art.unitsPx * scale;
  }
}

AssetLibrary& AssetLibrary::Instance() {
  static AssetLibrary lib;
  if (!lib._impl) lib._impl = new Impl();
  return lib;
}

Texture* AssetLibrary::GetTexture(const std::string& relative, float svgScale) {
  bool svg = relative.size() > 4 && relative.compare(relative.size() - 4, 4, ".svg") == 0;
  std::string key = relative + (svg ? "@" + std::to_string(svgScale) : "");
  auto it = _impl->textures.find(key);
  if (it != _impl->textures.end()) return it->second.get();
  std::string path = PathOf(relative);
  auto t = svg ? Texture::Deferred(path, svgScale) : Texture::LoadImage(path);
  Texture* raw = t.get();
  _impl->textures[key] = std::move(t);  // a failed load is remembered too, and logged once
  return raw;
}

Sprite* AssetLibrary::GetSprite(const std::string& relative, float svgScale, float unitsPx) {
  std::string key = relative + "@" + std::to_string(svgScale) + "/" + std::to_string(unitsPx);
  auto it = _impl->sprites.find(key);
  if (it != _impl->sprites.end()) return it->second.get();
  // Sprites that differ only in unitsPx share one texture through this call.
  Texture* t = GetTexture(relative, svgScale);
  std::unique_ptr<Sprite> s;
  if (t) {
    s = std::make_unique<Sprite>();
    s->texture = t;
    s->rect = {0, 0, static_cast<float>(t->Width()), static_cast<float>(t->Height())};
    s->pixelsPerUnit = unitsPx * svgScale;
    s->name = relative;
  }
  Sprite* raw = s.get();
  _impl->sprites[key] = std::move(s);
  return raw;
}

// Frees each cached form of one asset. Pointers to its textures and sprites dangle afterwards, so
// users must have let go of them.
void AssetLibrary::Release(const std::string& relative) {
  auto mine = [&](const std::string& key) {
    return key.size() > relative.size() && key.compare(0, relative.size(), relative) == 0 && key[relative.size()] == '@';
  };
  std::erase_if(_impl->sprites, [&](const auto& e) { return mine(e.first); });
  std::erase_if(_impl->screenArt, [&](const auto& e) { return e.second.relative == relative; });
  std::erase_if(_impl->textures, [&](const auto& e) { return e.first == relative || mine(e.first); });
}

// Has to run while the renderer still exists, as it destroys SDL textures. Later requests load
// everything afresh.
void AssetLibrary::Clear() {
  _impl->screenArt.clear();
  _impl->sprites.clear();
  _impl->textures.clear();
  g_white.reset();
}

}  // namespace jk
