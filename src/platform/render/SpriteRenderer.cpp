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

Vector2 SpriteRenderer::Size() const {
  if (_size.x != 0 || _size.y != 0) return _size;
  return _sprite ? _sprite->WorldSize() : Vector2{};
}

void SpriteRenderer::Draw(Renderer& renderer, const Camera& camera) {
  if (!_sprite || !_sprite->texture || _color.a <= 0) return;
  Transform& t = transform();
  Vector3 scale = t.LossyScale();
  Vector2 size = Size();
  float ppu = camera.PixelsPerUnit();
  float w = size.x * std::fabs(scale.x) * ppu, h = size.y * std::fabs(scale.y) * ppu;
  Vector2 c = camera.WorldToRenderPoint(t.Position());
  Vector2 pivot{_sprite->pivot.x * w, (1 - _sprite->pivot.y) * h};
  // The world turns counter-clockwise, the screen (y down) clockwise.
  renderer.DrawTexture(_sprite->texture, _sprite->rect, {c.x - pivot.x, c.y - pivot.y, w, h}, -t.Rotation(), pivot,
                       _color, _flipX != (scale.x < 0), _flipY != (scale.y < 0));
}

}  // namespace jk
