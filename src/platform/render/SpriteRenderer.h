/*
 * Holds what a sprite in the world looks like (picture, tint, flips, order, size) as a component
 * that is also a WorldDrawable. Changes made through the setters show at the next Draw. The sprite
 * is a plain pointer that is not freed here, so it must outlive its use.
 */
#pragma once
#include "platform/core/Component.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

namespace jk {

class SpriteRenderer : public ComponentOf<SpriteRenderer>, public WorldDrawable {
 public:
  SpriteRenderer() = default;
  // WorldDrawable is built afresh rather than copied, so the copy starts with drawSequence 0
  // instead of sharing the original's place among ties.
  SpriteRenderer(const SpriteRenderer& o) : ComponentOf(o), WorldDrawable(), _sprite(o._sprite), _color(o._color),
      _flipX(o._flipX), _flipY(o._flipY), _sortingOrder(o._sortingOrder), _size(o._size) {}

  Sprite* GetSprite() const { return _sprite; }
  void SetSprite(Sprite* s) { _sprite = s; }
  Color GetColor() const { return _color; }
  void SetColor(Color c) { _color = c; }
  bool FlipX() const { return _flipX; }
  void SetFlipX(bool f) { _flipX = f; }
  bool FlipY() const { return _flipY; }
  void SetFlipY(bool f) { _flipY = f; }
  int SortingOrder() const override { return _sortingOrder; }
  void SetSortingOrder(int order);
  // Draw size in world units; zero means the sprite's own size.
  void SetSize(Vector2 size) { _size = size; }
  Vector2 Size() const;

  void Draw(Renderer& renderer, const Camera& camera) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Sprite* _sprite = nullptr;
  Color _color;
  bool _flipX = false, _flipY = false;
  int _sortingOrder = 0;
  Vector2 _size;
};

}  // namespace jk
