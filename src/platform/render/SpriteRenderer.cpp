/*
 * Draws a sprite for its game object. While enabled it is registered with the renderer, whose
 * world pass calls Draw; there the transform, the size in world units and the camera's pixels per
 * unit become a screen rectangle, a pivot and an angle.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

namespace jk {

void SpriteRenderer::OnEnable() {
  if (Renderer* r = Engine::Instance().GetRenderer()) r->AddDrawable(this);
}
void SpriteRenderer::OnDisable() {
  if (Renderer* r = Engine::Instance().GetRenderer()) r->RemoveDrawable(this);
}

void SpriteRenderer::SetSortingOrder(int order) { _sortingOrder = order; }

// One non-zero component is enough for _size to win as a whole; the other is then used even if it
// is zero.
Vector2 SpriteRenderer::Size() const {
  if (_size.x != 0 || _size.y != 0) return _size;
  return _sprite ? _sprite->WorldSize() : Vector2{};
}

void SpriteRenderer::Draw(Renderer& renderer, const Camera& camera) {
  if (!_sprite || !_sprite->texture) return;
  Transform& t = transform();
  Vector3 scale = t.LossyScale();
  Vector2 size = Size();
  float ppu = camera.PixelsPerUnit();
  float w = size.x * std::fabs(scale.x) * ppu, h = size.y * std::fabs(scale.y) * ppu;
  Vector2 c = camera.WorldToRenderPoint(t.Position());
  // Sprite pivots count from the bottom, the screen from the top: pivot.y 0.25 with h 100 lies 75
  // pixels down.
  Vector2 pivot{_sprite->pivot.x * w, (1 - _sprite->pivot.y) * h};
  // The world turns counter-clockwise, the screen (y down) clockwise.
  Rect dst{c.x - pivot.x, c.y - pivot.y, w, h};
  // A negative scale mirrors, which fabs above dropped from the size, and a flip on an already
  // mirrored axis cancels out.
  bool flipX = _flipX != (scale.x < 0), flipY = _flipY != (scale.y < 0);
  // A faded-out sprite (a car's damage before a crash) is kept ready to show.
  if (_color.a <= 0) renderer.PrepareTexture(_sprite->texture, _sprite->rect, dst, -t.Rotation(), pivot, flipX, flipY);
  else renderer.DrawTexture(_sprite->texture, _sprite->rect, dst, -t.Rotation(), pivot, _color, flipX, flipY);
}

}  // namespace jk
