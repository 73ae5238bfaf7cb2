#pragma once
// GPU-side pictures. Loaded once and cached by path and rasterisation scale.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Math.h"

struct SDL_Texture;
struct SDL_Surface;

namespace jk {

class Texture {
 public:
  ~Texture();
  // Pictures are made and dropped all through play (copies at a size, label rasters): their
  // records come from recycled blocks, not from the heap each time.
  static void* operator new(size_t size);
  static void operator delete(void* block);
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;
  // The size sprite rectangles, slice borders and pixels per unit are measured in.
  int Width() const { return _width; }
  int Height() const { return _height; }
  // The pixels it holds: less than its size where the screen shows it smaller, more where
  // it shows it larger. Copies from it are mapped from the size to these.
  int RasterWidth() const { return _rasterWidth; }
  int RasterHeight() const { return _rasterHeight; }
  // x, y, w, h in its size to the same part of its pixels, edges rounded to whole pixels.
  void ToRaster(const int src[4], int out[4]) const;
  // A picture made by Deferred() is rasterised here, the first time it is drawn.
  SDL_Texture* Native() const {
    if (_deferred) Realise();
    return _texture;
  }
  const std::string& Name() const { return _name; }
  // Unique for the run: a new texture at a freed one's address still counts as new.
  uint64_t Serial() const { return _serial; }
  // Every pixel fully covers what lies below: drawn untinted, it needs no blending.
  bool Opaque() const {
    if (_deferred) Realise();
    return _opaque;
  }

  // Takes a copy of the surface's pixels; the caller keeps the surface.
  static std::unique_ptr<Texture> FromSurface(SDL_Surface* surface, std::string name);
  // PNG or any format SDL_image reads.
  static std::unique_ptr<Texture> LoadImage(const std::string& path);
  // A PNG held in memory (a downloaded icon). Refused, with the reason in *why, when the bytes
  // are not a PNG, do not decode, or make a picture wider or taller than maxSide pixels.
  static std::unique_ptr<Texture> FromPngBytes(std::string_view bytes, std::string name, int maxSide, std::string* why);
  // SVG rasterised at scale × its own pixel size, so art stays sharp at any density.
  static std::unique_ptr<Texture> LoadSvg(const std::string& path, float scale);
  // The same picture with its size known now and its pixels made when it is first drawn, so
  // art of screens that are never opened takes no memory; eager when the size needs the raster.
  static std::unique_ptr<Texture> Deferred(const std::string& path, float scale);
  // A solid white square; tinted, it draws plain rectangles and particles.
  static Texture* White();
  // The src part of a texture scaled to w x h by the renderer's own filter, flipped
  // (SDL_RendererFlip bits), then turned by quarter quarter-turns clockwise: made once on the
  // renderer so drawing it needs no rotation.
  static std::unique_ptr<Texture> Turned(const Texture& source, const int src[4], int quarters, int flip, int w,
                                         int h);
  // The src part of a texture scaled to w×h by the renderer's own filter, made once so that
  // drawing it needs no scaling (the software renderer scales through temporary surfaces).
  static std::unique_ptr<Texture> Stretched(const Texture& source, const int src[4], int w, int h);
  // Writes w×h ARGB8888 pixels over the picture if they fit it exactly (same size and a
  // texture that takes that format); false leaves it untouched, for a new texture instead.
  // It counts as a new picture: the serial changes.
  bool Update(const uint32_t* argb, int w, int h, int pitchBytes);
  // Takes the other's picture in place (a sharper raster): every holder sees the new one.
  void TakeOver(Texture& other);
  // A label's raster is made again at each size the label settles at: a scaling left over is
  // a punch passing through, not worth a copy at each of its sizes.
  void NeverCopyScaled() { _copiesScaled = false; }
  bool CopiesScaled() const { return _copiesScaled; }
  // World art, drawn at whatever size its sprite is given, may take exactly that size.
  void AllowRasterAtDrawnSize() { _rasterAtDrawnSize = _deferredScale > 0; }
  bool RastersAtDrawnSize() const { return _rasterAtDrawnSize; }
  // Notes that the whole picture was drawn at w x h pixels. Once a large one has come at that
  // size alone, in two drawn frames, its SVG is rasterised again at exactly that size, so
  // drawing it needs no scaling and no scaled copy; true when its pixels are that size now.
  // A picture drawn at more than one size keeps the pixels it has.
  bool DrawnWholeAt(int w, int h, uint64_t frame);
  // Drawn pixels from which a picture counts as large: a scaled copy of one costs its size again.
  static constexpr int kLargePixels = 128 * 128;
  // SVG art made by Deferred() is shown at this many screen pixels per pixel of its size:
  // made (on its first draw) at what it needs, and made again when a later draw needs more.
  void DrawnAt(float screenPixelsPerPixel);

 private:
  Texture() = default;
  void Realise() const;
  mutable SDL_Texture* _texture = nullptr;
  int _width = 0, _height = 0;
  mutable bool _opaque = false;
  void MakeRaster(float fraction) const;
  mutable bool _deferred = false;  // _name is the SVG's path, _deferredScale its scale
  float _deferredScale = 0;        // 0: not an SVG made by Deferred()
  mutable int _rasterWidth = 0, _rasterHeight = 0;
  mutable float _rasterFraction = 1;  // of the size, for SVG art
  uint64_t _serial = 0;
  std::string _name;
  bool _rasterAtDrawnSize = false;
  bool _copiesScaled = true;
  struct DrawnSize {
    int w = 0, h = 0;
    uint64_t frame = 0;
    int frames = 0;        // drawn frames it came in at that size
    bool several = false;  // it has come at another size too, or was made at one already
  } _drawn;
};

// The surface written as a PNG file's bytes; empty if it cannot be encoded. For the local
// stand-in servers' pictures and the tests that make pictures to decode.
std::string PngBytesOf(SDL_Surface* surface);

// How light a picture file is where it is painted: the mean luminance of its pixels weighted
// by their coverage, 0 black to 1 white; -1 when it does not load or is fully transparent.
// Lets a gallery put pale art on a dark tile.
float MeanLightnessOf(const std::string& path);

// A region of a texture with the size it takes in the world.
struct Sprite {
  Texture* texture = nullptr;
  Rect rect;                    // pixels within the texture, origin top-left
  float pixelsPerUnit = 32;     // texture pixels per world unit (or canvas unit for UI)
  Vector2 pivot{0.5f, 0.5f};    // 0..1 from the bottom-left, as art tools set it
  float border[4] = {0, 0, 0, 0};  // 9-slice insets in texture pixels: left, bottom, right, top
  std::string name;
  Vector2 WorldSize() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
};

// Loads and keeps pictures for the whole run.
class AssetLibrary {
 public:
  static AssetLibrary& Instance();
  void SetRoot(std::string assetsDir) { _root = std::move(assetsDir); }
  const std::string& Root() const { return _root; }
  std::string PathOf(const std::string& relative) const { return _root + "/" + relative; }
  // "art/cars/red.svg" relative to the assets folder; null (and a log line) if missing.
  // svgScale: rasterisation scale; pixelsPerUnit of the sprite is unitsPx × svgScale.
  Sprite* GetSprite(const std::string& relative, float svgScale = 1.0f, float unitsPx = 32.0f);
  Texture* GetTexture(const std::string& relative, float svgScale = 1.0f);
  // SVG art as sharp as the screen shows it: unitsTall world units fill the screen's height,
  // so it is rasterised at the screen's pixels per unit (in sixteenths of unitsPx, from a
  // quarter up to maxScale), and again, in place, when a resize needs more.
  Sprite* GetScreenSprite(const std::string& relative, float unitsPx, float unitsTall, float maxScale);
  // The renderer's screen is this many pixels tall now.
  void ScreenResized(int height);
  // Drops a picture at every scale it was made at; whoever held its sprites must be gone.
  void Release(const std::string& relative);
  void Clear();

 private:
  std::string _root = "assets";
  int _screenHeight = 0;
  struct Impl;
  Impl* _impl = nullptr;
};

}  // namespace jk
