#pragma once
// Tweens of UI values, in the style of the transform ones in Tweens.h: each is tied to
// the widget's object, so it stops by itself when the object goes away.
//
//   Tweens::AnchorPos(panel, {0, -1000}, 0.09f).SetEase(Ease::OutBack).SetUpdate(true);
//   Tweens::Fade(label, 0.5f, 0.4f);
//   Tweens::Scale(panel.transform(), 0.0f, 0.09f);   // scale goes through the Transform
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace jk::Tweens {

inline Tween& AnchorPos(RectTransform& r, Vector2 to, float seconds) {
  return To([&r] { return r.AnchoredPosition(); }, [&r](Vector2 v) { r.SetAnchoredPosition(v); }, to, seconds)
      .SetTarget(r);
}
inline Tween& AnchorPosX(RectTransform& r, float to, float seconds) {
  return To([&r] { return r.AnchoredPosition().x; },
            [&r](float x) { r.SetAnchoredPosition({x, r.AnchoredPosition().y}); }, to, seconds)
      .SetTarget(r);
}
inline Tween& AnchorPosY(RectTransform& r, float to, float seconds) {
  return To([&r] { return r.AnchoredPosition().y; },
            [&r](float y) { r.SetAnchoredPosition({r.AnchoredPosition().x, y}); }, to, seconds)
      .SetTarget(r);
}
inline Tween& SizeDelta(RectTransform& r, Vector2 to, float seconds) {
  return To([&r] { return r.SizeDelta(); }, [&r](Vector2 v) { r.SetSizeDelta(v); }, to, seconds).SetTarget(r);
}
// Colour and alpha of an image, a raw image or a text label.
inline Tween& ToColor(Graphic& g, Color to, float seconds) {
  return To([&g] { return g.GetColor(); }, [&g](Color c) { g.SetColor(c); }, to, seconds).SetTarget(g);
}
inline Tween& Fade(Graphic& g, float alpha, float seconds) {
  return ToAlpha([&g] { return g.GetColor(); }, [&g](Color c) { g.SetColor(c); }, alpha, seconds).SetTarget(g);
}
inline Tween& FillAmount(Image& i, float to, float seconds) {
  return To([&i] { return i.FillAmount(); }, [&i](float v) { i.SetFillAmount(v); }, to, seconds).SetTarget(i);
}

}  // namespace jk::Tweens
