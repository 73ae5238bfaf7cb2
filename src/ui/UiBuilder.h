#pragma once
// The pieces that the panels built in code are made of: the kit's art at the canvas's
// density, bare layout rectangles, labels, sliced and whole pictures, and the screen
// animator every full screen shares. The widget gallery, the age gate and the game's
// screens all build with it, so a change to how a label or a panel is made is made once.
#include <string>

#include "platform/core/Math.h"
#include "platform/ui/Text.h"

namespace jk {

class Button;
class Canvas;
class CanvasScaler;
class GameObject;
class Image;
class RectTransform;
class Toggle;
class Transform;
class UIAnimator;
struct Sprite;

// The two kinds of captioned button. Main is the one action a card leads to and the safe
// answer of a question (No on "Exit Game"); Secondary is every other choice beside it.
enum class ButtonRole { Main, Secondary };

struct UiBuilder {
  float svgScale = 1;     // the art rasterised this much finer than the canvas
  Color ink = Color::Black();  // labels' colour unless one is given

  // art/ui/<name>.svg; a border > 0 (canvas units) makes it sliceable where its file sets none.
  Sprite* Art(const std::string& name, float border = 0) const;

  static RectTransform& Ui(const std::string& name, Transform& parent);
  // Over the whole parent, less the inset on every side.
  static void Stretch(RectTransform& r, Vector2 inset = {0, 0});
  static void Stretch(RectTransform& r, float inset) { Stretch(r, {inset, inset}); }
  static void Place(RectTransform& r, Vector2 anchorMin, Vector2 anchorMax, Vector2 offsetMin, Vector2 offsetMax);
  // The height a layout group gives it.
  static void Height(RectTransform& r, float height);

  // A label over its whole parent that lets touches through to what is under it.
  Text& Label(const std::string& name, Transform& parent, const std::string& text, float size, TextAnchor align) const;
  Text& Label(const std::string& name, Transform& parent, const std::string& text, float size, TextAnchor align,
              Color color, bool bold = false) const;
  // A nine-sliced panel picture, and a whole picture kept in its own proportions.
  Image& Sliced(RectTransform& r, const std::string& art, float border, Color color = Color::White()) const;
  Image& Picture(RectTransform& r, const std::string& art, Color color = Color::White()) const;

  // A captioned button of the game's one style: a rounded pill with a lip, the caption in
  // bold capitals, and a flat slate look with a light caption while it cannot be pressed.
  Button& ActionButton(const std::string& name, Transform& parent, const std::string& caption, ButtonRole role,
                       float captionSize = 17) const;
  // Captions are written in capitals, whatever case the text was given in.
  static std::string Capitals(const std::string& caption);

  // The card every dialog is drawn on: the cream body centred on its parent and the teal
  // header band along its top carrying the title.
  struct Card {
    RectTransform* body;
    Text* title;
  };
  Card DialogCard(Transform& parent, Vector2 size, const std::string& title) const;
  // The header band alone, inside the top of a card.
  Text& CardHeader(RectTransform& card, const std::string& title, float titleSize = 20) const;
  static constexpr float kCardHeaderBottom = 50;  // where a card's content may start

  // A pager's previous or next button: a clear touch area of the given size at a point of
  // its parent, with the arrow art as the child the pager fades.
  Button& PageButton(const std::string& name, Transform& parent, const std::string& arrow, Vector2 anchor, Vector2 at,
                     Vector2 size, Image** arrowImage) const;

  // A row of the given height for a layout group: an on-off switch of the given size at its
  // left, its label after a gap. The whole row takes the touch.
  Toggle& LabelledSwitch(const std::string& name, Transform& parent, float height, Vector2 switchSize,
                         const std::string& label, float labelSize, float gap) const;

  // A canvas on this object that scales with the screen from a portrait reference size,
  // halfway between matching its width and its height.
  static Canvas& ScaledCanvas(GameObject& object, Vector2 reference);
  // Art at least as fine as the screen shows this canvas: its scale rounded up to a half.
  static float SvgScaleFor(const CanvasScaler& scaler);

  // A full screen's entry and exit, as the animator settings of the data files say.
  static UIAnimator& ScreenAnimator(GameObject& screen);
};

}  // namespace jk
