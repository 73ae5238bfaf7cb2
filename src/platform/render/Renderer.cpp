#include "platform/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/device/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture.h"

namespace jk {

namespace {
constexpr float kAspect = 9.0f / 16.0f;  // the game is laid out for a portrait phone
}

Renderer::~Renderer() {
  if (_renderer) SDL_DestroyRenderer(_renderer);
  if (_window) SDL_DestroyWindow(_window);
  if (_surface) SDL_FreeSurface(_surface);
}

bool Renderer::InitWindow(const std::string& title, int width, int height, std::string* error) {
  _window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!_window) {
    if (error) *error = std::string("Cannot open a window: ") + SDL_GetError();
    return false;
  }
  _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED);
  if (!_renderer) _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
  if (!_renderer) {
    if (error) *error = std::string("Cannot create a renderer: ") + SDL_GetError();
    return false;
  }
  float ddpi = 0;
  if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(_window), &ddpi, nullptr, nullptr) == 0 && ddpi > 0) _dpi = ddpi;
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
  UpdateViewport();
  return true;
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
  // Largest 9:16 rectangle that fits, centred; the rest is letterbox.
  int w = ow, h = oh;
  if (static_cast<float>(ow) / static_cast<float>(std::max(oh, 1)) > kAspect) w = static_cast<int>(std::lround(oh * kAspect));
  else h = static_cast<int>(std::lround(ow / kAspect));
  w = std::max(w, 1);
  h = std::max(h, 1);
  _viewport[0] = (ow - w) / 2;
  _viewport[1] = (oh - h) / 2;
  _viewport[2] = w;
  _viewport[3] = h;
  Screen::Set(w, h, _dpi * _pointScale);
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
  if (int vsync = Time::VSyncCount() > 0 ? 1 : 0; _window) SDL_RenderSetVSync(_renderer, vsync);
  SDL_RenderSetViewport(_renderer, nullptr);
  SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
  SDL_RenderClear(_renderer);
  SDL_Rect vp{_viewport[0], _viewport[1], _viewport[2], _viewport[3]};
  SDL_RenderSetViewport(_renderer, &vp);
  _clips.clear();
  SDL_RenderSetClipRect(_renderer, nullptr);

  const Camera* cam = Camera::Main();
  Color bg = cam ? cam->BackgroundColor() : Color{0.2f, 0.2f, 0.22f, 1};
  FillRect({0, 0, static_cast<float>(vp.w), static_cast<float>(vp.h)}, bg);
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
}

void Renderer::Present() {
  if (_window) SDL_RenderPresent(_renderer);
}

void Renderer::DrawTexture(Texture* texture, const Rect& src, const Rect& dst, float angleDegrees, Vector2 pivotPx,
                           Color tint, bool flipX, bool flipY) {
  if (!texture || !texture->Native() || tint.a <= 0) return;
  SDL_Texture* t = texture->Native();
  SDL_SetTextureColorMod(t, tint.R8(), tint.G8(), tint.B8());
  SDL_SetTextureAlphaMod(t, tint.A8());
  SDL_Rect s{static_cast<int>(src.x), static_cast<int>(src.y), static_cast<int>(src.width), static_cast<int>(src.height)};
  SDL_FRect d{dst.x, dst.y, dst.width, dst.height};
  SDL_FPoint c{pivotPx.x, pivotPx.y};
  int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  SDL_RenderCopyExF(_renderer, t, &s, &d, angleDegrees, &c, static_cast<SDL_RendererFlip>(flip));
}

void Renderer::FillRect(const Rect& dst, Color color) {
  if (color.a <= 0) return;
  SDL_SetRenderDrawColor(_renderer, color.R8(), color.G8(), color.B8(), color.A8());
  SDL_FRect r{dst.x, dst.y, dst.width, dst.height};
  SDL_RenderFillRectF(_renderer, &r);
}

void Renderer::DrawGeometry(Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                            int indexCount) {
  static_assert(sizeof(SDL_Vertex) == sizeof(float) * 4 + 4);
  thread_local std::vector<SDL_Vertex> buffer;  // reused, so steady drawing does not allocate
  buffer.resize(static_cast<size_t>(vertexCount));
  for (int i = 0; i < vertexCount; ++i) {
    const Vertex& v = vertices[i];
    buffer[static_cast<size_t>(i)] = {{v.position.x, v.position.y},
                                       {v.color.R8(), v.color.G8(), v.color.B8(), v.color.A8()},
                                       {v.uv.x, v.uv.y}};
  }
  SDL_Texture* t = texture ? texture->Native() : nullptr;
  if (t) {
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
  }
  SDL_RenderGeometry(_renderer, t, buffer.data(), vertexCount, indices, indexCount);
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
    SDL_RenderSetClipRect(_renderer, nullptr);
    return;
  }
  const Rect& c = _clips.back();
  SDL_Rect r{static_cast<int>(std::floor(c.x)), static_cast<int>(std::floor(c.y)),
             static_cast<int>(std::ceil(c.width)), static_cast<int>(std::ceil(c.height))};
  if (r.w <= 0 || r.h <= 0) r = {-1, -1, 1, 1};  // an empty clip hides everything
  SDL_RenderSetClipRect(_renderer, &r);
}

bool Renderer::ReadPixels(std::vector<uint32_t>* argb, int* width, int* height) {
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
