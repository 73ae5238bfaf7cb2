/*
 * Turns a sprite or texture, with its rectangle and colour, into triangles for the renderer, and
 * reports the sizes that layout asks for. A draw settles colour, texture, rectangle and texture
 * coordinates first, then fills the shared mesh as nine slices, a cropped bar, a radial fan or one
 * plain quad. Local y grows up while texture y grows down, so the vertical coordinates are swapped
 * wherever the two meet.
 */
#include "platform/ui/Image.h"

#include <cmath>

#include "platform/core/GameObject.h"

namespace jk {

float Image::CanvasUnitsPerPixel() const {
  // No sprite, or a sprite without a positive density, counts as one pixel per unit, which keeps
  // the division defined.
  float ppu = _sprite && _sprite->pixelsPerUnit > 0 ? _sprite->pixelsPerUnit : 1.0f;
  return 1.0f / ppu;
}

float Image::PreferredWidth() const {
  if (!_sprite) return 0;
  // A sliced sprite can stretch its middle, so it asks only for its side borders: 12 and 12 pixels
  // at 2 pixels per unit give 12 units.
  if (_type == Type::Sliced) return (_sprite->border[0] + _sprite->border[2]) * CanvasUnitsPerPixel() / _ppuMultiplier;
  return _sprite->rect.width * CanvasUnitsPerPixel();
}

float Image::PreferredHeight() const {
  if (!_sprite) return 0;
  if (_type == Type::Sliced) return (_sprite->border[1] + _sprite->border[3]) * CanvasUnitsPerPixel() / _ppuMultiplier;
  return _sprite->rect.height * CanvasUnitsPerPixel();
}

void Image::SetNativeSize() {
  if (!_sprite) return;
  RectTransform& rt = rectTransform();
  // The anchors are brought together first, because the size delta is the whole size only when
  // they meet.
  rt.SetAnchorMax(rt.AnchorMin());
  rt.SetSizeDelta({_sprite->rect.width * CanvasUnitsPerPixel(), _sprite->rect.height * CanvasUnitsPerPixel()});
}

jk::Rect Image::SpriteUv() const {
  // Without a texture width to divide by, the whole texture is used.
  if (!_sprite || !_sprite->texture || _sprite->texture->Width() <= 0) return {0, 0, 1, 1};
  float tw = static_cast<float>(_sprite->texture->Width()), th = static_cast<float>(_sprite->texture->Height());
  return {_sprite->rect.x / tw, _sprite->rect.y / th, _sprite->rect.width / tw, _sprite->rect.height / th};
}

jk::Rect Image::DrawRect() const {
  jk::Rect r = rectTransform().GetRect();
  // Sliced images fill their rectangle even when the aspect is to be kept.
  if (!_preserveAspect || !_sprite || _sprite->rect.height <= 0 || r.height <= 0 || _type == Type::Sliced) return r;
  float spriteRatio = _sprite->rect.width / _sprite->rect.height;
  float rectRatio = r.width / r.height;
  Vector2 pivot = rectTransform().Pivot();
  // A 200 x 100 sprite in a 100 x 100 rectangle has ratio 2 against 1, so its height becomes 50;
  // with the pivot at 0.5 the 50 left over is split, 25 below and 25 above.
  if (spriteRatio > rectRatio) {
    float h = r.width / spriteRatio;
    r.y += (r.height - h) * pivot.y;
    r.height = h;
  } else {
    float w = r.height * spriteRatio;
    r.x += (r.width - w) * pivot.x;
    r.width = w;
  }
  return r;
}

// Walks the square's edge from the origin through the swept angle. A quarter fill from Bottom,
// clockwise, starts at -90 degrees, passes the corner at -135 and ends at -180: three points. A
// full fill gives six, the last lying on the first to close the fan. Zero fill returns 0 and
// leaves the array untouched.
int Image::RadialFanPoints(float fill, Origin360 origin, bool clockwise, Vector2 out[8]) {
  fill = Mathf::Clamp01(fill);
  if (fill <= 0) return 0;
  float start = 0;
  switch (origin) {
    case Origin360::Bottom: start = -90; break;
    case Origin360::Right: start = 0; break;
    case Origin360::Top: start = 90; break;
    case Origin360::Left: start = 180; break;
  }
  float sweep = fill * 360.0f;
  float dir = clockwise ? -1.0f : 1.0f;
  auto onEdge = [](float deg) {
    float a = deg * kDeg2Rad;
    float dx = std::cos(a), dy = std::sin(a);
    // Scaling by the larger component lands on the square's edge instead of a circle; that
    // component is at least 0.7, so it cannot divide by zero.
    float t = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
    return Vector2{0.5f + dx * t, 0.5f + dy * t};
  };
  int n = 0;
  out[n++] = onEdge(start);
  // Corners sit at 45 + 90k degrees; every one passed on the way is a vertex of the fan.
  float k = clockwise ? std::floor((start - 45.0f) / 90.0f) : std::ceil((start - 45.0f) / 90.0f);
  for (int i = 0; i < 5 && n < 7; ++i) {
    float corner = 45.0f + 90.0f * k;
    float travelled = (corner - start) * dir;
    // A corner at the start itself would only repeat the first point.
    if (travelled <= 0) {
      k += dir;
      continue;
    }
    // A corner exactly at the end is left to the closing point below.
    if (travelled >= sweep) break;
    out[n++] = onEdge(corner);
    k += dir;
  }
  out[n++] = onEdge(start + dir * sweep);
  return n;
}

void Image::Draw(UiDrawContext& ctx) {
  jk::Color color = DrawColor();
  if (color.a <= 0) return;
  Texture* tex = _sprite && _sprite->texture ? _sprite->texture : Texture::White();
  if (!tex) return;
  jk::Rect r = DrawRect();
  if (r.width <= 0 || r.height <= 0) return;
  jk::Rect uv = _sprite ? SpriteUv() : jk::Rect{0, 0, 1, 1};
  if (_sprite && _sprite->rect.width > 0 && _sprite->rect.height > 0) {
    // Art is made as fine as the canvas shows it; the screens' own grow and shrink
    // animations are left out, or it would be made again on every frame of them.
    bool slices = _type == Type::Sliced &&
                  _sprite->border[0] + _sprite->border[1] + _sprite->border[2] + _sprite->border[3] > 0;
    // Slices scale with their borders, not with the rectangle; other types take the larger of the
    // two stretches, so neither direction is short of detail.
    float perPixel = slices ? CanvasUnitsPerPixel() / _ppuMultiplier
                                           : std::max(r.width / _sprite->rect.width, r.height / _sprite->rect.height);
    tex->DrawnAt(perPixel * ctx.scaleFactor);
  }
  UiMesh& mesh = UiMesh::Shared();
  mesh.Clear();
  mesh.Begin(transform().WorldMatrix(), ctx.screenHeight);

  // A sliced sprite without borders falls through to the plain quad at the end, as does a tiled
  // one.
  if (_type == Type::Sliced && _sprite && (_sprite->border[0] + _sprite->border[1] + _sprite->border[2] + _sprite->border[3]) > 0) {
    float upp = CanvasUnitsPerPixel() / _ppuMultiplier;
    float bl = _sprite->border[0] * upp, bb = _sprite->border[1] * upp;
    float br = _sprite->border[2] * upp, bt = _sprite->border[3] * upp;
    // A rectangle smaller than its borders squeezes them instead of folding over.
    if (bl + br > r.width && bl + br > 0) { float s = r.width / (bl + br); bl *= s; br *= s; }
    // Both borders shrink by one factor and keep their proportion: 30 and 10 in a height of 20
    // become 15 and 5.
    if (bb + bt > r.height && bb + bt > 0) { float s = r.height / (bb + bt); bb *= s; bt *= s; }
    float tw = static_cast<float>(tex->Width()), th = static_cast<float>(tex->Height());
    float xs[4] = {r.x, r.x + bl, r.xMax() - br, r.xMax()};
    float ys[4] = {r.y, r.y + bb, r.yMax() - bt, r.yMax()};
    // Texture cuts use the unsqueezed borders, so a squeezed border still shows all of its art.
    float us[4] = {uv.x, uv.x + _sprite->border[0] / tw, uv.xMax() - _sprite->border[2] / tw, uv.xMax()};
    // Runs from the bottom up to pair with ys, so its values fall as y rises.
    float vs[4] = {uv.yMax(), uv.yMax() - _sprite->border[1] / th, uv.y + _sprite->border[3] / th, uv.y};
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 3; ++x) {
        if (x == 1 && y == 1 && !_fillCenter) continue;
        jk::Rect q{xs[x], ys[y], xs[x + 1] - xs[x], ys[y + 1] - ys[y]};
        jk::Rect quv{us[x], vs[y + 1], us[x + 1] - us[x], vs[y] - vs[y + 1]};
        mesh.AddQuad(q, quv, color);
      }
  } else if (_type == Type::Filled && _fillAmount < 1) {
    // The mesh holds nothing yet, so leaving without a flush loses nothing.
    if (_fillAmount <= 0) return;
    if (_fillMethod == FillMethod::Horizontal) {
      // Rectangle and texture are cut by the same fraction, so the bar is uncovered rather than
      // squashed.
      float w = r.width * _fillAmount, uw = uv.width * _fillAmount;
      if (_fillOrigin == 1) mesh.AddQuad({r.xMax() - w, r.y, w, r.height}, {uv.xMax() - uw, uv.y, uw, uv.height}, color);
      else mesh.AddQuad({r.x, r.y, w, r.height}, {uv.x, uv.y, uw, uv.height}, color);
    } else if (_fillMethod == FillMethod::Vertical) {
      float h = r.height * _fillAmount, vh = uv.height * _fillAmount;
      if (_fillOrigin == 1) mesh.AddQuad({r.x, r.yMax() - h, r.width, h}, {uv.x, uv.y, uv.width, vh}, color);
      else mesh.AddQuad({r.x, r.y, r.width, h}, {uv.x, uv.yMax() - vh, uv.width, vh}, color);
    } else {
      // Radial 90 and 180 are drawn as 360: nothing in the game uses them.
      Vector2 pts[8];
      // The mask keeps any stored origin within the four the enum has.
      int n = RadialFanPoints(_fillAmount, static_cast<Origin360>(_fillOrigin & 3), _fillClockwise, pts);
      auto vertex = [&](Vector2 p) {
        return mesh.AddVertex({r.x + p.x * r.width, r.y + p.y * r.height}, color,
                              {uv.x + p.x * uv.width, uv.y + (1 - p.y) * uv.height});
      };
      // Each triangle joins the centre to two neighbouring edge points, so n points give n - 1
      // triangles.
      int c = vertex({0.5f, 0.5f});
      int prev = vertex(pts[0]);
      for (int i = 1; i < n; ++i) {
        int cur = vertex(pts[i]);
        mesh.AddTriangle(c, prev, cur);
        prev = cur;
      }
    }
  } else {
    mesh.AddQuad(r, uv, color);
  }
  mesh.Flush(*ctx.renderer, tex);
}

void RawImage::SetNativeSize() {
  if (!_texture) return;
  RectTransform& rt = rectTransform();
  rt.SetAnchorMax(rt.AnchorMin());
  // A region half the width of a 256 pixel texture gives a width of 128.
  rt.SetSizeDelta({static_cast<float>(_texture->Width()) * _uv.width, static_cast<float>(_texture->Height()) * _uv.height});
}

void RawImage::Draw(UiDrawContext& ctx) {
  jk::Color color = DrawColor();
  Texture* tex = _texture ? _texture : Texture::White();
  if (!tex || color.a <= 0) return;
  jk::Rect r = rectTransform().GetRect();
  UiMesh& mesh = UiMesh::Shared();
  mesh.Clear();
  mesh.Begin(transform().WorldMatrix(), ctx.screenHeight);
  // The stored region counts y from the bottom and the mesh from the top: y 0 with height 0.25
  // starts at 0.75.
  mesh.AddQuad(r, {_uv.x, 1 - _uv.yMax(), _uv.width, _uv.height}, color);
  mesh.Flush(*ctx.renderer, tex);
}

}  // namespace jk
