/*
 * Builds interface pieces as game objects and returns the part a caller goes on to set up. The
 * larger pieces are made from the smaller ones: Ui makes a bare rectangle, Stretch or Place fits
 * it, and Label, Sliced and Picture fill it. Sprites come through Art, which reads svgScale, so
 * set svgScale and ink before building; later changes do not reach pieces already made. Canvases
 * and screen animators need neither value and are set up by static methods.
 */
#include "ui/UiBuilder.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Settings.h"
#include "platform/render/Texture.h"
#include "platform/tween/Ease.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Toggle.h"
#include "ui/UIAnimator.h"
#include "ui/UIButtonLook.h"
#include "util/ColorExtension.h"

namespace jk {

namespace {

// The fallback's own name is the default for a missing setting, so it parses back to the same
// ease. A name that Eases::Parse does not know gives the fallback too.
Ease EaseSetting(const char* field, Ease fallback) {
  auto e = Eases::Parse(Settings::GetString("UIAnimator", field, std::string(Eases::Name(fallback))));
  return e ? *e : fallback;
}

}  // namespace

Sprite* UiBuilder::Art(const std::string& name, float border) const {
  Sprite* s = AssetLibrary::Instance().GetSprite("art/ui/" + name + ".svg", svgScale, 1);
  // The border is given in canvas units but the art is rasterised svgScale times finer, so the
  // width is multiplied: a border of 20 at scale 2 becomes 40 on each side. A sprite whose first
  // side already has a border is left as it is.
  if (s && border > 0 && s->border[0] == 0)
    for (float& b : s->border) b = border * svgScale;
  return s;
}

RectTransform& UiBuilder::Ui(const std::string& name, Transform& parent) {
  return GameObject::Create(name, &parent).AddComponent<RectTransform>();
}

// The far corner's inset is negated so that both corners move inward: an inset of 4 gives offsets
// of (4, 4) and (-4, -4).
void UiBuilder::Stretch(RectTransform& r, Vector2 inset) { Place(r, {0, 0}, {1, 1}, inset, {-inset.x, -inset.y}); }

void UiBuilder::Place(RectTransform& r, Vector2 anchorMin, Vector2 anchorMax, Vector2 offsetMin, Vector2 offsetMax) {
  r.SetAnchors(anchorMin, anchorMax);
  r.SetOffsetMin(offsetMin);
  r.SetOffsetMax(offsetMax);
}

void UiBuilder::Height(RectTransform& r, float height) {
  r.gameObject().AddComponent<LayoutElement>().SetPreferredHeight(height);
}

Text& UiBuilder::Label(const std::string& name, Transform& parent, const std::string& text, float size,
                       TextAnchor align) const {
  return Label(name, parent, text, size, align, ink);
}

Text& UiBuilder::Label(const std::string& name, Transform& parent, const std::string& text, float size,
                       TextAnchor align, Color color, bool bold) const {
  RectTransform& r = Ui(name, parent);
  // Callers that need margins change the offsets afterwards, as ActionButton and CardHeader do.
  Stretch(r);
  Text& t = r.gameObject().AddComponent<Text>();
  t.SetText(text);
  t.SetFontSize(size);
  t.SetAlignment(align);
  t.SetColor(color);
  t.SetRaycastTarget(false);
  if (bold) t.SetFontStyle(Text::FontStyle::Bold);
  return t;
}

Image& UiBuilder::Sliced(RectTransform& r, const std::string& art, float border, Color color) const {
  Image& i = r.gameObject().AddComponent<Image>();
  i.SetSprite(Art(art, border));
  i.SetType(Image::Type::Sliced);
  i.SetColor(color);
  return i;
}

Image& UiBuilder::Picture(RectTransform& r, const std::string& art, Color color) const {
  Image& i = r.gameObject().AddComponent<Image>();
  i.SetSprite(Art(art));
  i.SetColor(color);
  i.SetPreserveAspect(true);
  return i;
}

std::string UiBuilder::Capitals(const std::string& caption) {
  std::string s = caption;
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');  // bytes of other letters stay whole
  return s;
}

Button& UiBuilder::ActionButton(const std::string& name, Transform& parent, const std::string& caption,
                                ButtonRole role, float captionSize) const {
  const bool main = role == ButtonRole::Main;
  RectTransform& r = Ui(name, parent);
  Image& bg = Sliced(r, main ? "button_primary" : "button_secondary", 20);
  // The caption sits on the pill above its lip.
  Text& t = Label("Text", r.transform(), Capitals(caption), captionSize, TextAnchor::MiddleCenter,
                  main ? Color::White() : ColorExtension::HexToColor("#00796BFF"), true);
  // Raising only the bottom edge by 4 moves the caption's middle up by 2, and 8 units stay clear
  // at each side.
  t.rectTransform().SetOffsetMin({8, 4});
  t.rectTransform().SetOffsetMax({-8, 0});
  Button& b = r.gameObject().AddComponent<Button>();
  b.SetTargetGraphic(&bg);
  // This is a local copy, so the change counts only once SetColors puts it back.
  ColorBlock colors = b.Colors();
  colors.disabledColor = Color::White();  // the disabled art carries its own colours
  b.SetColors(colors);
  auto& look = r.gameObject().AddComponent<UIButtonLook>();
  // The live look is read back from the finished parts, so it follows the role without another
  // test; the disabled look is the same for both roles.
  look._sprite = bg.GetSprite();
  look._disabledSprite = Art("button_disabled", 20);
  look._captionColor = t.GetColor();
  // Light on slate: above 4.5 : 1, readable, and plainly not the pill it is when live.
  look._disabledCaptionColor = ColorExtension::HexToColor("#DBDBDBFF");
  return b;
}

UiBuilder::Card UiBuilder::DialogCard(Transform& parent, Vector2 size, const std::string& title) const {
  RectTransform& body = Ui("Card", parent);
  body.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  // With both anchors on one point the size delta is the card's full size, whatever the size of
  // the parent.
  body.SetSizeDelta(size);
  Sliced(body, "panel", 24);
  return {&body, &CardHeader(body, title)};
}

Text& UiBuilder::CardHeader(RectTransform& card, const std::string& title, float titleSize) const {
  RectTransform& header = Ui("Header", card.transform());
  header.SetAnchors({0, 1}, {1, 1});
  header.SetPivot({0.5f, 1});
  // Both anchors lie on the card's top edge, so the band runs from 10 to 50 units below it and is
  // 40 high. On a card 300 wide it is 280 wide.
  header.SetOffsetMin({10, -kCardHeaderBottom});
  header.SetOffsetMax({-10, -10});
  Sliced(header, "panel_header", 16).SetRaycastTarget(false);
  Text& t = Label("TitleText", header.transform(), title, titleSize, TextAnchor::MiddleCenter, Color::White(), true);
  t.rectTransform().SetOffsetMin({8, 10});  // centred on the band above its darker foot
  t.rectTransform().SetOffsetMax({-8, 0});
  return t;
}

Button& UiBuilder::PageButton(const std::string& name, Transform& parent, const std::string& arrow, Vector2 anchor,
                              Vector2 at, Vector2 size, Image** arrowImage) const {
  RectTransform& r = Ui(name, parent);
  r.SetAnchors(anchor, anchor);
  r.SetSizeDelta(size);
  r.SetAnchoredPosition(at);
  Image& hit = r.gameObject().AddComponent<Image>();
  // A clear image shows nothing yet gives the button an area to touch. With the transition set to
  // None below, the button does not tint it.
  hit.SetColor({1, 1, 1, 0});
  Button& b = r.gameObject().AddComponent<Button>();
  b.SetTargetGraphic(&hit);
  b.SetTransition(Selectable::Transition::None);
  RectTransform& picture = Ui("Arrow", r.transform());
  Stretch(picture, 4);
  Image& image = Picture(picture, arrow);
  // Touches pass through the arrow to the clear image, whose size alone sets the touch area.
  image.SetRaycastTarget(false);
  // The out pointer is optional; a caller that has no use for the arrow passes null.
  if (arrowImage) *arrowImage = &image;
  return b;
}

Toggle& UiBuilder::LabelledSwitch(const std::string& name, Transform& parent, float height, Vector2 switchSize,
                                  const std::string& label, float labelSize, float gap) const {
  RectTransform& row = Ui(name, parent);
  Height(row, height);
  Image& hit = row.gameObject().AddComponent<Image>();
  // This clear image catches touches over the row's full width, label included, since the label
  // lets them through.
  hit.SetColor({1, 1, 1, 0});
  RectTransform& back = Ui("Background", row.transform());
  back.SetAnchors({0, 0.5f}, {0, 0.5f});
  back.SetPivot({0, 0.5f});
  back.SetSizeDelta(switchSize);
  Image& backImage = back.gameObject().AddComponent<Image>();
  backImage.SetSprite(Art("toggle_off"));
  RectTransform& mark = Ui("Checkmark", back.transform());
  // The on picture covers the off picture fully, so the toggle changes the look just by showing or
  // hiding its graphic.
  Stretch(mark);
  Image& markImage = mark.gameObject().AddComponent<Image>();
  markImage.SetSprite(Art("toggle_on"));
  markImage.SetRaycastTarget(false);
  Text& text = Label("Label", row.transform(), label, labelSize, TextAnchor::MiddleLeft);
  // The label is stretched over the row, so with a centred pivot, narrowing it by the indent and
  // shifting it by half of that moves only its left edge. A switch 50 wide with a gap of 10 gives
  // 60: the width drops by 60, the centre moves 30 and the right edge stays.
  float indent = switchSize.x + gap;
  text.rectTransform().SetSizeDelta({-indent, 0});
  text.rectTransform().SetAnchoredPosition({indent / 2, 0});
  Toggle& toggle = row.gameObject().AddComponent<Toggle>();
  toggle.SetTargetGraphic(&backImage);
  toggle.SetGraphic(&markImage);
  return toggle;
}

Canvas& UiBuilder::ScaledCanvas(GameObject& object, Vector2 reference) {
  Canvas& canvas = object.AddComponent<Canvas>();
  auto& scaler = object.AddComponent<CanvasScaler>();
  scaler.SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler.SetReferenceResolution(reference);
  scaler.SetMatchWidthOrHeight(0.5f);
  return canvas;
}

float UiBuilder::SvgScaleFor(const CanvasScaler& scaler) {
  // Doubling, rounding up and halving gives steps of a half: 1.3 becomes 2.6, then 3, then 1.5.
  // The floor of 1 catches small screens, where 0.4 would give 0.5.
  return std::max(1.0f, std::ceil(scaler.ComputeScaleFactor(Canvas::LayoutScreenSize()) * 2) / 2);
}

UIAnimator& UiBuilder::ScreenAnimator(GameObject& screen) {
  // Each value has a default here, so a screen still animates when the settings name none of them:
  // 0.14 s in and 0.09 s out.
  auto& animator = screen.AddComponent<UIAnimator>();
  UIAnimator::ParseDisplayAnimation(Settings::GetString("UIAnimator", "_displayAnimation", "ScaleSmallToNormalAtCenter"),
                                    &animator._displayAnimation);
  UIAnimator::ParseHideAnimation(Settings::GetString("UIAnimator", "_hideAnimation", "ScaleNormalToSmallAtCenter"),
                                 &animator._hideAnimation);
  animator._displayEase = EaseSetting("_displayEase", Ease::OutBack);
  animator._hideEase = EaseSetting("_hideEase", Ease::OutBack);
  animator._displayDuration = Settings::GetFloat("UIAnimator", "_displayDuration", 0.14f);
  animator._hideDuration = Settings::GetFloat("UIAnimator", "_hideDuration", 0.09f);
  return animator;
}

}  // namespace jk
