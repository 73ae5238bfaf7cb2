#pragma once
// A sprite (or a plain rectangle) on the canvas: simple, nine-sliced for panels and
// buttons, or filled (horizontal, vertical, radial 360) for bars and timers.
#include <cstdint>

#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"

namespace jk {

// Sprites on a canvas: one canvas unit per sprite pixel divided by its pixels-per-unit,
// so a sprite fetched with AssetLibrary::GetSprite(path, scale, 1) is as big as its art.
class Image : public ComponentOf<Image, Graphic>, public ILayoutElement {
 public:
  enum class Type : int32_t { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
  enum class FillMethod : int32_t { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
  // Fill origins: Horizontal Left 0 / Right 1; Vertical Bottom 0 / Top 1;
  // Radial360 Bottom 0 / Right 1 / Top 2 / Left 3.
  enum class Origin360 : int32_t { Bottom = 0, Right = 1, Top = 2, Left = 3 };

  Sprite* GetSprite() const { return _sprite; }
  void SetSprite(Sprite* s) {
    if (s != _sprite) SetLayoutDirty();
    _sprite = s;
  }
  Type GetType() const { return _type; }
  void SetType(Type t) {
    if (t != _type) SetLayoutDirty();
    _type = t;
  }
  FillMethod GetFillMethod() const { return _fillMethod; }
  void SetFillMethod(FillMethod m) { _fillMethod = m; }
  float FillAmount() const { return _fillAmount; }
  void SetFillAmount(float v) { _fillAmount = Mathf::Clamp01(v); }
  bool FillClockwise() const { return _fillClockwise; }
  void SetFillClockwise(bool v) { _fillClockwise = v; }
  int FillOrigin() const { return _fillOrigin; }
  void SetFillOrigin(int o) { _fillOrigin = o; }
  bool PreserveAspect() const { return _preserveAspect; }
  void SetPreserveAspect(bool v) { _preserveAspect = v; }
  bool FillCenter() const { return _fillCenter; }
  void SetFillCenter(bool v) { _fillCenter = v; }
  // More pixels per unit make the slices' borders thinner.
  float PixelsPerUnitMultiplier() const { return _ppuMultiplier; }
  void SetPixelsPerUnitMultiplier(float m) {
    _ppuMultiplier = m > 0.01f ? m : 0.01f;
    SetLayoutDirty();
  }
  void SetNativeSize();

  float PreferredWidth() const override;
  float PreferredHeight() const override;

  void Draw(UiDrawContext& ctx) override;

  // The fill's outline in the unit square (0..1 both ways, y up) as a fan around the
  // centre for radial fills; exposed so tests can check the shape without pixels.
  static int RadialFanPoints(float fillAmount, Origin360 origin, bool clockwise, Vector2 out[8]);

 private:
  jk::Rect DrawRect() const;
  jk::Rect SpriteUv() const;
  float CanvasUnitsPerPixel() const;

  Sprite* _sprite = nullptr;
  Type _type = Type::Simple;
  FillMethod _fillMethod = FillMethod::Radial360;
  float _fillAmount = 1;
  bool _fillClockwise = true;
  int _fillOrigin = 0;
  bool _preserveAspect = false;
  bool _fillCenter = true;
  float _ppuMultiplier = 1;
};

// A whole texture (a downloaded icon, say); the texture belongs to whoever made it.
class RawImage : public ComponentOf<RawImage, Graphic> {
 public:
  Texture* GetTexture() const { return _texture; }
  void SetTexture(Texture* t) { _texture = t; }
  // Bottom-left origin, in 0..1 of the texture.
  jk::Rect UvRect() const { return _uv; }
  void SetUvRect(jk::Rect r) { _uv = r; }
  void SetNativeSize();
  void Draw(UiDrawContext& ctx) override;

 private:
  Texture* _texture = nullptr;
  jk::Rect _uv{0, 0, 1, 1};
};

}  // namespace jk
