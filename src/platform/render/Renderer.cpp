#include "platform/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/core/Time.h"
#include "platform/device/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture.h"

namespace jk {

namespace {
// The game is laid out for a portrait phone; a wider window shows more of the world at the
// sides, as far as a tablet's shape. The world's art reaches that far and no further.
constexpr float kPhoneAspect = 9.0f / 16.0f;
constexpr float kWidestAspect = 3.0f / 4.0f;
}

Renderer::~Renderer() {
  _turned.clear();  // textures of this renderer go before it
  _stretched.clear();
  if (_renderer) SDL_DestroyRenderer(_renderer);
  if (_window) SDL_DestroyWindow(_window);
  if (_surface) SDL_FreeSurface(_surface);
}

bool Renderer::InitWindow(const std::string& title, int width, int height, bool place,
                          const WindowPlacement* remembered, std::string* error) {
  // A software renderer in a window would otherwise show its frames through an OpenGL
  // texture, loading the whole GL driver (tens of megabytes) just to present; the window's
  // own surface shows them directly. An explicit setting in the environment still wins.
  const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (driver && SDL_strcasecmp(driver, "software") == 0)
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  std::vector<DisplayBounds> displays;
  for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(i, &r) == 0) displays.push_back({r.x, r.y, r.w, r.h});
  }
  WindowPlacement p{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, false};
  if (remembered && FitsOnDisplays(*remembered, displays)) {
    p = *remembered;
  } else if (place && !displays.empty() && (height > displays[0].height || width > displays[0].width)) {
    // A first start on a small screen: the default portrait window, scaled down to fit.
    double k = std::min(static_cast<double>(displays[0].width) / width, static_cast<double>(displays[0].height) / height);
    p.width = std::max(1, static_cast<int>(width * k * 0.95));
    p.height = std::max(1, static_cast<int>(height * k * 0.95));
  }
  if (remembered) p.fullscreen = remembered->fullscreen;
  _window = SDL_CreateWindow(title.c_str(), p.x, p.y, p.width, p.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!_window) {
    if (error) *error = std::string("Cannot open a window: ") + SDL_GetError();
    return false;
  }
  NoteWindowGeometry();
  if (p.fullscreen) SDL_SetWindowFullscreen(_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED);
  if (!_renderer) _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
  if (!_renderer) {
    if (error) *error = std::string("Cannot create a renderer: ") + SDL_GetError();
    return false;
  }
  UpdateDpi();
  SDL_RendererInfo info{};
  _software = SDL_GetRendererInfo(_renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
  _skipUnchanged = true;
  UpdateViewport();
  return true;
}

void Renderer::UpdateDpi() {
#ifdef __EMSCRIPTEN__
  // A page's CSS pixel is the web's density-independent pixel (160 to the inch). SDL's figure
  // there already counts device pixels, which the point scale would count a second time: the
  // banners came out 1.8 times too wide, past both edges of a phone's screen.
  _dpi = 160;
#else
  float ddpi = 0;
  if (_window && SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(_window), &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
    _dpi = ddpi;
#endif
}

void Renderer::ToggleFullscreen() {
  if (!_window) return;
  bool full = (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN) != 0;
  if (!full) {
    NoteWindowGeometry();
    SDL_SetWindowFullscreen(_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    // Not every window system gives the window its old size and place back by itself.
    SDL_SetWindowFullscreen(_window, 0);
    SDL_SetWindowSize(_window, _normal.width, _normal.height);
    SDL_SetWindowPosition(_window, _normal.x, _normal.y);
  }
  UpdateViewport();  // some systems change the size without telling
}

void Renderer::NoteWindowGeometry() {
  if (!_window) return;
  Uint32 flags = SDL_GetWindowFlags(_window);
  if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
  SDL_GetWindowPosition(_window, &_normal.x, &_normal.y);
  SDL_GetWindowSize(_window, &_normal.width, &_normal.height);
  // X11 reports where the drawing area is but places a new window by its frame: without
  // this the window would creep down by its title bar at every start.
  int top = 0, left = 0;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::string_view(driver) == "x11" && SDL_GetWindowBordersSize(_window, &top, &left, nullptr, nullptr) == 0) {
    _normal.x -= left;
    _normal.y -= top;
  }
}

WindowPlacement Renderer::Placement() const {
  WindowPlacement p = _normal;
  p.fullscreen = _window && (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN) != 0;
  return p;
}

bool Renderer::InitOffscreen(int width, int height, std::string* error) {
  _surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!_surface) {
    if (error) *error = std::string("Cannot create the offscreen surface: ") + SDL_GetError();
    return false;
  }
  _renderer = SDL_CreateSoftwareRenderer(_surface);
  if (!_renderer) {
    if (error) *error = std::string("Cannot create the software renderer: ") + SDL_GetError();
    return false;
  }
  _software = true;
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
  UpdateViewport();
  return true;
}

void Renderer::UpdateViewport() {
  int ow = 0, oh = 0;
  if (_surface) {
    ow = _surface->w;
    oh = _surface->h;
  } else {
    SDL_GetRendererOutputSize(_renderer, &ow, &oh);
    int ww = 1, wh = 1;
    SDL_GetWindowSize(_window, &ww, &wh);
    _pointScale = ww > 0 ? static_cast<float>(ow) / static_cast<float>(ww) : 1.0f;
  }
  // The whole window when its shape lies between a phone's and a tablet's; otherwise the
  // largest such rectangle that fits, centred, and the rest is letterbox.
  int w = ow, h = oh;
  float aspect = static_cast<float>(ow) / static_cast<float>(std::max(oh, 1));
  if (aspect > kWidestAspect) w = static_cast<int>(std::lround(oh * kWidestAspect));
  else if (aspect < kPhoneAspect) h = static_cast<int>(std::lround(ow / kPhoneAspect));
  w = std::max(w, 1);
  h = std::max(h, 1);
  _viewport[0] = (ow - w) / 2;
  _viewport[1] = (oh - h) / 2;
  _viewport[2] = w;
  _viewport[3] = h;
  Screen::Set(w, h, _dpi * _pointScale, std::min(w, static_cast<int>(std::lround(h * kPhoneAspect))));
  AssetLibrary::Instance().ScreenResized(h);  // art that a bigger screen shows coarsely is made again
  RequestRedraw();
}

void Renderer::WindowPointToScreen(float wx, float wy, float* sx, float* sy) const {
  *sx = wx * _pointScale - static_cast<float>(_viewport[0]);
  *sy = wy * _pointScale - static_cast<float>(_viewport[1]);
}

void Renderer::AddDrawable(WorldDrawable* d) {
  d->drawSequence = ++_sequence;
  _drawables.push_back(d);
  _sortDirty = true;
}

void Renderer::RemoveDrawable(WorldDrawable* d) {
  auto it = std::find(_drawables.begin(), _drawables.end(), d);
  if (it != _drawables.end()) _drawables.erase(it);
  _sortDirty = true;
}

int Renderer::AddOverlayPass(int order, std::function<void(Renderer&)> pass) {
  _passes.push_back({_nextPassId, order, std::move(pass)});
  std::stable_sort(_passes.begin(), _passes.end(), [](const Pass& a, const Pass& b) { return a.order < b.order; });
  return _nextPassId++;
}

void Renderer::RemoveOverlayPass(int id) {
  _passes.erase(std::remove_if(_passes.begin(), _passes.end(), [&](const Pass& p) { return p.id == id; }),
                _passes.end());
}

void Renderer::Render() {
  int vsync = Time::VSyncCount() > 0 ? 1 : 0;
  if (_window && vsync != _appliedVSync) {
    SDL_RenderSetVSync(_renderer, vsync);
    _appliedVSync = vsync;
  }
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(_renderer, &ow, &oh);
  const Camera* cam = Camera::Main();
  Color bg = cam ? cam->BackgroundColor() : Color{0.2f, 0.2f, 0.22f, 1};
  _frame.Clear();
  // Bars beside a window wider than the world reaches take the world's ground, not black;
  // the bars above and below a tall phone's screen stay black, as its frame is.
  Color bars = _viewport[0] > 0 ? bg : Color{0, 0, 0, 1};
  const uint8_t barsRgba[4] = {bars.R8(), bars.G8(), bars.B8(), 255};
  _frame.SetTarget(ow, oh, _viewport, barsRgba);
  _clips.clear();
  _recording = true;

  FillRect({0, 0, static_cast<float>(_viewport[2]), static_cast<float>(_viewport[3])}, bg);
  if (cam) {
    auto less = [](const WorldDrawable* a, const WorldDrawable* b) {
      int sa = a->SortingOrder(), sb = b->SortingOrder();
      return sa != sb ? sa < sb : a->drawSequence < b->drawSequence;
    };
    if (_sortDirty || !std::is_sorted(_sorted.begin(), _sorted.end(), less)) {
      _sorted = _drawables;  // reuses capacity once warm
      std::sort(_sorted.begin(), _sorted.end(), less);
      _sortDirty = false;
    }
    for (WorldDrawable* d : _sorted) d->Draw(*this, *cam);
  }
  for (size_t i = 0; i < _passes.size(); ++i) _passes[i].fn(*this);
  _recording = false;

  if (_skipUnchanged && !_redrawRequested && _frame == _shown) {
    ++_framesSkipped;  // a frame drawn but not yet presented stays pending
    return;
  }
  Replay(_frame);
  std::swap(_frame, _shown);  // both keep their capacity
  _redrawRequested = false;
  _drawPending = true;
  ++_framesDrawn;
  ForgetStaleTurned();  // after the frame: its commands may hold them
  DropUnusedCopies();
}

void Renderer::Replay(const DrawList& list) {
  SDL_RenderSetViewport(_renderer, nullptr);
  const uint8_t* bars = list.BarsColor();
  SDL_SetRenderDrawColor(_renderer, bars[0], bars[1], bars[2], 255);
  SDL_RenderClear(_renderer);
  const int* v = list.Viewport();
  SDL_Rect vp{v[0], v[1], v[2], v[3]};
  SDL_RenderSetViewport(_renderer, &vp);
  SDL_RenderSetClipRect(_renderer, nullptr);
  const auto& commands = list.Commands();
  const size_t first = FirstVisibleCommand(list);
  // World art hidden under the ground now (the town a crash's glide shows) still takes the
  // size it is drawn at, so the glide's first frame makes nothing.
  for (size_t i = 0; i < first && _software; ++i) {
    const DrawList::Command& c = commands[i];
    if (c.kind == DrawList::Kind::Copy && c.angle == 0 && c.flip == 0 && c.texture->RastersAtDrawnSize())
      DrawnWholeAt(c.texture, c.rect, static_cast<int>(c.dst[2]), static_cast<int>(c.dst[3]));
  }
  for (size_t i = first; i < commands.size(); ++i)
    Issue(commands[i], list.Vertices(commands[i]), list.Indices(commands[i]));
}

namespace {
bool Covers(const float dst[4], const int* viewport) {
  return dst[0] <= 0 && dst[1] <= 0 && dst[0] + dst[2] >= static_cast<float>(viewport[2]) &&
         dst[1] + dst[3] >= static_cast<float>(viewport[3]);
}
// Drawn as it is, without rotation, tint or flip, every pixel replaces the one below.
bool CopiesOpaquely(const DrawList::Command& c) {
  return c.kind == DrawList::Kind::Copy && c.texture->Opaque() && c.angle == 0 && c.flip == 0 &&
         c.rgba[3] == 255;
}
}  // namespace

size_t Renderer::FirstVisibleCommand(const DrawList& list) const {
  // The background fill under a crossing that fills the screen is never seen.
  const auto& commands = list.Commands();
  size_t first = 0;
  bool clipped = false;
  for (size_t i = 0; i < commands.size(); ++i) {
    const DrawList::Command& c = commands[i];
    if (c.kind == DrawList::Kind::Clip) clipped = true;
    else if (c.kind == DrawList::Kind::NoClip) clipped = false;
    else if (!clipped && (CopiesOpaquely(c) || (c.kind == DrawList::Kind::Fill && c.rgba[3] == 255)) &&
             Covers(c.dst, list.Viewport()))
      first = i;
  }
  return first;
}

void Renderer::Submit(const DrawList::Command& c, const DrawList::Vertex* vertices, const int* indices) {
  if (_recording) _frame.Add(c, vertices, indices);
  else Issue(c, vertices, indices);  // drawn outside a frame: straight to the target, as asked
}

namespace {
// False when nothing of dst is on screen. Cut on the whole pixels the renderer itself would
// cover (it truncates), so no pixel changes.
bool ClipToViewport(SDL_Renderer* renderer, SDL_FRect* dst) {
  SDL_Rect vp;
  SDL_RenderGetViewport(renderer, &vp);
  int x0 = static_cast<int>(dst->x), y0 = static_cast<int>(dst->y);
  int x1 = x0 + static_cast<int>(dst->w), y1 = y0 + static_cast<int>(dst->h);
  x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, vp.w), y1 = std::min(y1, vp.h);
  if (x1 <= x0 || y1 <= y0) return false;
  *dst = {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0), static_cast<float>(y1 - y0)};
  return true;
}
}  // namespace

void Renderer::Issue(const DrawList::Command& c, const DrawList::Vertex* in, const int* indices) {
  switch (c.kind) {
    case DrawList::Kind::Copy: {
      SDL_Texture* t = c.texture->Native();
      int raster[4];
      c.texture->ToRaster(c.rect, raster);
      SDL_Rect src{raster[0], raster[1], raster[2], raster[3]};
      // The renderer places a copy at whole pixels cut down from the rectangle; one that
      // lands at another size than its source is drawn from a copy made at that size.
      const int w = static_cast<int>(c.dst[2]), h = static_cast<int>(c.dst[3]);
      if (_software && c.angle == 0 && c.flip == 0 && (w != src.w || h != src.h)) {
        if (DrawnWholeAt(c.texture, c.rect, w, h)) {
          t = c.texture->Native();
          src = {0, 0, w, h};
        } else if (Texture* stretched = c.texture->CopiesScaled()
                                            ? StretchedTexture(c.texture, c.rect, w, h, StretchMods(c.rgba))
                                            : nullptr) {
          t = stretched->Native();
          src = {0, 0, w, h};
        }
      }
      SDL_SetTextureColorMod(t, c.rgba[0], c.rgba[1], c.rgba[2]);
      SDL_SetTextureAlphaMod(t, c.rgba[3]);
      SDL_SetTextureBlendMode(t, CopiesOpaquely(c) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_FRect dst{c.dst[0], c.dst[1], c.dst[2], c.dst[3]};
      // A stretched copy reaching past the target makes the software renderer scale it whole
      // into a temporary picture first (8 MB for a screen's dim grown by its animation). A
      // plain colour looks the same from any part of it: only the pixels on screen are drawn.
      if (c.texture == Texture::White() && c.angle == 0 && c.flip == 0 && !ClipToViewport(_renderer, &dst)) break;
      SDL_FPoint center{c.center[0], c.center[1]};
      SDL_RenderCopyExF(_renderer, t, &src, &dst, c.angle, &center, static_cast<SDL_RendererFlip>(c.flip));
      break;
    }
    case DrawList::Kind::Fill: {
      SDL_SetRenderDrawColor(_renderer, c.rgba[0], c.rgba[1], c.rgba[2], c.rgba[3]);
      SDL_SetRenderDrawBlendMode(_renderer, c.rgba[3] == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_FRect r{c.dst[0], c.dst[1], c.dst[2], c.dst[3]};
      SDL_RenderFillRectF(_renderer, &r);
      break;
    }
    case DrawList::Kind::Geometry: {
      thread_local std::vector<SDL_Vertex> vertices;  // reused, so steady drawing does not allocate
      vertices.resize(c.vertexCount);
      for (uint32_t i = 0; i < c.vertexCount; ++i)
        vertices[i] = {{in[i].x, in[i].y}, {in[i].rgba[0], in[i].rgba[1], in[i].rgba[2], in[i].rgba[3]},
                       {in[i].u, in[i].v}};
      SDL_Texture* t = c.texture ? c.texture->Native() : nullptr;
      if (t) {
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      }
      SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
      SDL_RenderGeometry(_renderer, t, vertices.data(), static_cast<int>(c.vertexCount), indices,
                         indices ? static_cast<int>(c.indexCount) : 0);
      break;
    }
    case DrawList::Kind::Clip: {
      SDL_Rect r{c.rect[0], c.rect[1], c.rect[2], c.rect[3]};
      SDL_RenderSetClipRect(_renderer, &r);
      break;
    }
    case DrawList::Kind::NoClip: SDL_RenderSetClipRect(_renderer, nullptr); break;
  }
}

void Renderer::Present() {
  _lastPresentShowed = _window && _drawPending;
  if (_lastPresentShowed) SDL_RenderPresent(_renderer);
  _drawPending = false;
}

void Renderer::DrawTexture(Texture* texture, const Rect& src, const Rect& dst, float angleDegrees, Vector2 pivotPx,
                           Color tint, bool flipX, bool flipY) {
  if (tint.a <= 0) return;
  Place(texture, src, dst, angleDegrees, pivotPx, tint, flipX, flipY);
}

void Renderer::PrepareTexture(Texture* texture, const Rect& src, const Rect& dst, float angleDegrees,
                              Vector2 pivotPx, bool flipX, bool flipY) {
  // Drawn fully faded: its pixels, its copies and the software renderer's set-up for a faded
  // draw are all made now, and the frame it fades in makes nothing.
  Place(texture, src, dst, angleDegrees, pivotPx, {1, 1, 1, 0}, flipX, flipY);
}

void Renderer::Place(Texture* texture, const Rect& src, const Rect& dst, float angleDegrees, Vector2 pivotPx,
                     Color tint, bool flipX, bool flipY) {
  if (!texture || !texture->Native()) return;
  if (texture == Texture::White() && angleDegrees == 0) {  // a plain fill, which needs no scaling
    FillRect(dst, tint);
    return;
  }
  int s[4] = {static_cast<int>(src.x), static_cast<int>(src.y), static_cast<int>(src.width),
              static_cast<int>(src.height)};
  float d[4] = {dst.x, dst.y, dst.width, dst.height};
  float c[2] = {pivotPx.x, pivotPx.y};
  uint8_t rgba[4] = {tint.R8(), tint.G8(), tint.B8(), tint.A8()};
  int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  // A car driving along a road is turned by whole quarters: it draws a picture turned once,
  // straight, instead of rotating (and allocating) on every frame.
  float turns = angleDegrees / 90.0f;
  float whole = std::round(turns);
  int quarters = ((static_cast<int>(whole) % 4) + 4) % 4;
  // A sprite of the world drawn straight at another size than its pixels is a copy too, made
  // at once and kept: it comes in every frame (a walker heading east), and a large picture
  // takes its drawn size itself.
  int raster[4];
  texture->ToRaster(s, raster);
  const bool straightCopy = _software && quarters == 0 && flip == 0 && texture->RastersAtDrawnSize() &&
                            (static_cast<int>(dst.width) != raster[2] || static_cast<int>(dst.height) != raster[3]) &&
                            static_cast<int>(dst.width) * static_cast<int>(dst.height) < Texture::kLargePixels;
  if (std::fabs(turns - whole) < 1e-4f && (quarters != 0 || flip != 0 || straightCopy)) {
    // The box the rectangle turns into about its pivot (clockwise, y down): its corner turned,
    // its size the rectangle's own, swapped, not a difference of turned edges, so the whole
    // pixels a copy covers do not depend on where on the screen it lands.
    float px = dst.x + pivotPx.x, py = dst.y + pivotPx.y;
    float x0 = dst.x - px, y0 = dst.y - py, x1 = x0 + dst.width, y1 = y0 + dst.height;
    float bx0 = x0, by0 = y0;
    switch (quarters) {
      case 1: bx0 = -y1; by0 = x0; break;
      case 2: bx0 = -x1; by0 = -y1; break;
      case 3: bx0 = y0; by0 = -x1; break;
      default: break;
    }
    const bool sideways = quarters % 2 != 0;
    float box[4] = {px + bx0, py + by0, sideways ? dst.height : dst.width, sideways ? dst.width : dst.height};
    // The software renderer gets the copy at the whole pixels it will cover, so drawing it
    // needs no scaling either; a GPU scales for free and gets the picture's own pixels.
    int w = raster[2], h = raster[3];
    if (_software) {
      w = static_cast<int>(dst.width);
      h = static_cast<int>(dst.height);
    }
    // Flipped upside down is flipped sideways and turned half round: one copy serves both.
    int copyQuarters = quarters, copyFlip = flip;
    if (copyFlip & SDL_FLIP_VERTICAL) {
      copyFlip ^= SDL_FLIP_VERTICAL | SDL_FLIP_HORIZONTAL;
      copyQuarters = (copyQuarters + 2) % 4;
    }
    Texture* turned =
        w > 0 && h > 0 ? TurnedTexture(texture, s, copyQuarters, copyFlip, w, h, StretchMods(rgba)) : nullptr;
    if (turned) {
      int whole4[4] = {0, 0, turned->Width(), turned->Height()};
      float none[2] = {0, 0};
      Submit(DrawList::Copy(turned, whole4, box, 0, none, rgba, 0));
      return;
    }
  }
  Submit(DrawList::Copy(texture, s, d, angleDegrees, c, rgba, static_cast<uint8_t>(flip)));
}

bool Renderer::DrawnWholeAt(Texture* texture, const int src[4], int w, int h) {
  if (src[0] != 0 || src[1] != 0 || src[2] != texture->Width() || src[3] != texture->Height()) return false;
  const uint64_t serial = texture->Serial();
  bool fits = texture->DrawnWholeAt(w, h, _framesDrawn);
  if (texture->Serial() != serial) _staleTurned.push_back(serial);
  return fits;
}

void Renderer::ForgetStaleTurned() {
  for (uint64_t serial : _staleTurned) {
    auto from = _turned.lower_bound({serial, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN});
    auto to = _turned.lower_bound({serial + 1, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN});
    _turned.erase(from, to);
  }
  _staleTurned.clear();
}

void Renderer::TargetsLost() {
  _turned.clear();
  _stretched.clear();
  _stretchedPixels = 0;
  std::fill(_stretchCandidates.begin(), _stretchCandidates.end(), StretchCandidate{});
  _redrawRequested = true;
}

Texture* Renderer::TurnedTexture(Texture* texture, const int src[4], int quarters, int flip, int w, int h,
                                int mods) {
  auto key = std::make_tuple(texture->Serial(), src[0], src[1], src[2], src[3], quarters, flip, w, h, mods);
  auto it = _turned.find(key);
  if (it != _turned.end()) {
    it->second.lastFrame = _framesDrawn;
    return it->second.texture.get();
  }
  // A sprite turned one way soon turns every way (a car at the next corner, a walker's
  // steps), and one drawn tinted or faded is soon drawn plain too (a white outfit, a fallen
  // figure shown): all of those are made at once, so none is made in the middle of play. One
  // only ever drawn straight (a puff) gets its one copy.
  int raster[4];
  texture->ToRaster(src, raster);
  const bool straightNeedsCopy = w != raster[2] || h != raster[3];
  const bool turning = quarters != 0 || flip != 0;
  Texture* asked = nullptr;
  const int kinds[2] = {mods, 0};
  for (int i = 0; i < (mods != 0 && turning ? 2 : 1); ++i) {
    const int m = kinds[i];
    for (int q = 0; q < 4; ++q) {
      for (int f : {0, static_cast<int>(SDL_FLIP_HORIZONTAL)}) {
        bool wanted = m == mods && q == quarters && f == flip;
        if (!wanted && (!turning || (q == 0 && f == 0 && !straightNeedsCopy))) continue;
        auto k = std::make_tuple(texture->Serial(), src[0], src[1], src[2], src[3], q, f, w, h, m);
        if (_turned.count(k)) continue;
        std::unique_ptr<Texture> t = Texture::Turned(*texture, src, q, f, w, h);
        if (wanted) asked = t.get();
        if (t || wanted) _turned.emplace(k, KeptCopy{std::move(t), _framesDrawn});
      }
    }
  }
  return asked;
}

namespace {
constexpr size_t kStretchedPixelBudget = 1536 * 1024;  // about a screen and a half at 540 x 960
constexpr uint64_t kStretchKeptFrames = 120;           // drawn frames a scaled copy outlives its last use
// A sprite's or a line's copy (a walker's limb, a popup, a note's punch) costs little to keep,
// and it comes back after a pause of seconds: a car of its colour on that road again, the
// next punch of the note.
constexpr size_t kSmallStretchPixels = Texture::kLargePixels;
constexpr uint64_t kSmallStretchKeptFrames = 60 * 120;
constexpr int kFramesSeen = 2;  // drawn frames a scaling comes in before it gets a copy
}  // namespace

int Renderer::StretchMods(const uint8_t rgba[4]) {
  int tinted = (rgba[0] & rgba[1] & rgba[2]) != 255 ? 1 : 0;
  int faded = rgba[3] != 255 ? 2 : 0;
  return tinted | faded;
}

Texture* Renderer::StretchedTexture(Texture* texture, const int src[4], int w, int h, int mods) {
  if (w <= 0 || h <= 0) return nullptr;
  StretchKey key = std::make_tuple(texture->Serial(), src[0], src[1], src[2], src[3], w, h, mods);
  auto it = _stretched.find(key);
  if (it != _stretched.end()) {
    it->second.lastFrame = _framesDrawn;
    return it->second.texture.get();
  }
  // A size that comes again (a picture at rest, a walk's steps) is worth a copy; one an
  // animation passes through once is drawn as it comes.
  uint64_t h0 = 1469598103934665603ull;
  for (uint64_t v : {texture->Serial(), static_cast<uint64_t>(src[0]), static_cast<uint64_t>(src[1]),
                     static_cast<uint64_t>(src[2]), static_cast<uint64_t>(src[3]), static_cast<uint64_t>(w),
                     static_cast<uint64_t>(h), static_cast<uint64_t>(mods)})
    h0 = (h0 ^ v) * 1099511628211ull;
  // A few neighbouring places, the stalest given up to a newcomer: two scalings that share a
  // place would otherwise push each other out every frame and neither ever get its copy.
  constexpr size_t kWays = 4;
  const size_t first = h0 % _stretchCandidates.size();
  StretchCandidate* found = nullptr;
  StretchCandidate* stalest = nullptr;
  for (size_t i = 0; i < kWays && !found; ++i) {
    StretchCandidate& slot = _stretchCandidates[(first + i) % _stretchCandidates.size()];
    if (slot.key == key) found = &slot;
    else if (!stalest || slot.lastFrame < stalest->lastFrame) stalest = &slot;
  }
  if (!found) {
    *stalest = {key, _framesDrawn, 1};
    return nullptr;
  }
  StretchCandidate& c = *found;
  if (c.lastFrame != _framesDrawn) {
    c.lastFrame = _framesDrawn;
    ++c.streak;
  }
  size_t pixels = static_cast<size_t>(w) * static_cast<size_t>(h);
  if (c.streak < kFramesSeen || _stretchedPixels + pixels > kStretchedPixelBudget || _stretched.size() >= 512)
    return nullptr;
  std::unique_ptr<Texture> made = Texture::Stretched(*texture, src, w, h);
  if (!made) return nullptr;
  _stretchedPixels += pixels;
  c = {};
  Texture* raw = made.get();
  _stretched.emplace(key, KeptCopy{std::move(made), _framesDrawn});
  return raw;
}

void Renderer::DropUnusedCopies() {
  if (_framesDrawn % 30 != 0) return;
  // Turned copies go as small scaled ones do, after a long pause, and all of them should they
  // ever pile up: never in the middle of a frame, whose commands may hold them.
  for (auto it = _turned.begin(); it != _turned.end();)
    it = _framesDrawn - it->second.lastFrame > kSmallStretchKeptFrames ? _turned.erase(it) : std::next(it);
  if (_turned.size() > 2048) _turned.clear();
  for (auto it = _stretched.begin(); it != _stretched.end();) {
    size_t pixels = static_cast<size_t>(it->second.texture->Width()) * static_cast<size_t>(it->second.texture->Height());
    uint64_t kept = pixels <= kSmallStretchPixels ? kSmallStretchKeptFrames : kStretchKeptFrames;
    if (_framesDrawn - it->second.lastFrame <= kept) {
      ++it;
      continue;
    }
    _stretchedPixels -= pixels;
    it = _stretched.erase(it);
  }
}

void Renderer::FillRect(const Rect& dst, Color color) {
  if (color.a <= 0) return;
  float d[4] = {dst.x, dst.y, dst.width, dst.height};
  uint8_t rgba[4] = {color.R8(), color.G8(), color.B8(), color.A8()};
  Submit(DrawList::Fill(d, rgba));
}

void Renderer::DrawGeometry(Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                            int indexCount) {
  thread_local std::vector<DrawList::Vertex> buffer;  // reused, so steady drawing does not allocate
  buffer.resize(static_cast<size_t>(std::max(vertexCount, 0)));
  for (size_t i = 0; i < buffer.size(); ++i) {
    const Vertex& v = vertices[i];
    buffer[i] = {v.position.x, v.position.y, {v.color.R8(), v.color.G8(), v.color.B8(), v.color.A8()}, v.uv.x, v.uv.y};
  }
  if (SubmitQuads(texture && texture->Native() ? texture : nullptr, buffer.data(), vertexCount, indices, indexCount))
    return;
  Submit(DrawList::Geometry(texture && texture->Native() ? texture : nullptr, vertexCount, indexCount), buffer.data(),
         indices);
}

bool Renderer::SubmitQuads(Texture* texture, const DrawList::Vertex* v, int vertexCount, const int* indices,
                           int indexCount) {
  // A UI mesh of quads, each four corners (bottom-left, top-left, top-right, bottom-right of
  // its rectangle) in two triangles; only upright ones with one colour become copies and fills,
  // which the software renderer draws as plain blits instead of triangles.
  if (!indices || vertexCount <= 0 || vertexCount % 4 != 0 || indexCount != vertexCount / 4 * 6) return false;
  const int quads = vertexCount / 4;
  auto near = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
  for (int q = 0; q < quads; ++q) {
    const int* ix = indices + q * 6;
    const int b = q * 4;
    if (ix[0] != b || ix[1] != b + 1 || ix[2] != b + 2 || ix[3] != b || ix[4] != b + 2 || ix[5] != b + 3) return false;
    const DrawList::Vertex* p = v + b;
    if (p[0].x != p[1].x || p[1].y != p[2].y || p[2].x != p[3].x || p[3].y != p[0].y) return false;
    if (!(p[0].x < p[2].x) || !(p[1].y < p[0].y)) return false;  // mirrored or empty
    for (int k = 1; k < 4; ++k)
      if (std::memcmp(p[k].rgba, p[0].rgba, 4) != 0) return false;
    if (texture) {
      if (p[0].u != p[1].u || p[1].v != p[2].v || p[2].u != p[3].u || p[3].v != p[0].v) return false;
      float u0 = p[0].u * static_cast<float>(texture->Width()), u1 = p[2].u * static_cast<float>(texture->Width());
      float v0 = p[1].v * static_cast<float>(texture->Height()), v1 = p[0].v * static_cast<float>(texture->Height());
      if (!(u0 < u1) || !(v0 < v1) || !near(u0, std::round(u0)) || !near(u1, std::round(u1)) ||
          !near(v0, std::round(v0)) || !near(v1, std::round(v1)))
        return false;  // a part of a texel: only triangles sample it right
    }
  }
  for (int q = 0; q < quads; ++q) {
    const DrawList::Vertex* p = v + q * 4;
    // Edges on whole pixels, each rounded once: the quads of a nine-slice meet without a seam.
    float x0 = std::round(p[0].x), x1 = std::round(p[2].x), y0 = std::round(p[1].y), y1 = std::round(p[0].y);
    if (x1 <= x0 || y1 <= y0) continue;
    float dst[4] = {x0, y0, x1 - x0, y1 - y0};
    if (p[0].rgba[3] == 0) continue;
    if (!texture || texture == Texture::White()) {  // a tinted white square is a plain fill
      Submit(DrawList::Fill(dst, p[0].rgba));
      continue;
    }
    int src[4] = {static_cast<int>(std::round(p[0].u * static_cast<float>(texture->Width()))),
                  static_cast<int>(std::round(p[1].v * static_cast<float>(texture->Height()))), 0, 0};
    src[2] = static_cast<int>(std::round(p[2].u * static_cast<float>(texture->Width()))) - src[0];
    src[3] = static_cast<int>(std::round(p[0].v * static_cast<float>(texture->Height()))) - src[1];
    float none[2] = {0, 0};
    Submit(DrawList::Copy(texture, src, dst, 0, none, p[0].rgba, 0));
  }
  return true;
}

void Renderer::PushClip(const Rect& r) {
  Rect c = r;
  if (!_clips.empty()) {
    const Rect& p = _clips.back();
    float x0 = std::max(c.x, p.x), y0 = std::max(c.y, p.y);
    float x1 = std::min(c.xMax(), p.xMax()), y1 = std::min(c.yMax(), p.yMax());
    c = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  _clips.push_back(c);
  ApplyClip();
}

void Renderer::PopClip() {
  if (!_clips.empty()) _clips.pop_back();
  ApplyClip();
}

void Renderer::ApplyClip() {
  if (_clips.empty()) {
    Submit(DrawList::NoClip());
    return;
  }
  const Rect& c = _clips.back();
  int r[4] = {static_cast<int>(std::floor(c.x)), static_cast<int>(std::floor(c.y)), static_cast<int>(std::ceil(c.width)),
              static_cast<int>(std::ceil(c.height))};
  if (r[2] <= 0 || r[3] <= 0) {  // an empty clip hides everything
    r[0] = r[1] = -1;
    r[2] = r[3] = 1;
  }
  Submit(DrawList::Clip(r));
}

bool Renderer::ReadPixels(std::vector<uint32_t>* argb, int* width, int* height) {
  // A window's back buffer is undefined once presented: draw the frame into it again.
  if (_window && !_drawPending) {
    RequestRedraw();
    Render();
  }
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(_renderer, &ow, &oh);
  SDL_RenderSetViewport(_renderer, nullptr);
  argb->resize(static_cast<size_t>(ow) * static_cast<size_t>(oh));
  int rc = SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, argb->data(), ow * 4);
  *width = ow;
  *height = oh;
  return rc == 0;
}

bool Renderer::SaveScreenshot(const std::string& path) {
  std::vector<uint32_t> pixels;
  int w = 0, h = 0;
  if (!ReadPixels(&pixels, &w, &h)) return false;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return false;
  bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace jk
