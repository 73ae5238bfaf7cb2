// The widget gallery: one portrait canvas with every widget of the toolkit, built in
// code. It is the quickest look at the toolkit and the stage of the UI scenario.
#include "app/Gallery.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiTweens.h"
#include "ui/UiBuilder.h"

namespace jk {

namespace {

// The canvas size the layout is drawn for; the widths, heights and font sizes in Build are in
// these units, not in screen pixels.
constexpr Vector2 kReference{480, 854};
const Color kInk{0.13f, 0.15f, 0.18f, 1};
const Color kMuted{0.42f, 0.45f, 0.5f, 1};

// Pulses its panel's scale and sweeps its radial fill, with tweens on real time.
class GalleryMotion : public ComponentOf<GalleryMotion> {
 public:
  // Both targets are set by Builder::Build. Loop fetches them anew at each use and skips a tween
  // whose target has gone.
  Ref<RectTransform> panel;
  Ref<Image> fill;

 protected:
  void Start() override { StartRoutine(Loop()); }
  // Passes both references through the clone map, so that a copied gallery moves its own panel and
  // ring.
  void OnCloned(const CloneMap& map) override {
    panel = map.Remap(panel.Get());
    fill = map.Remap(fill.Get());
  }

 private:
  // One round lasts 0.8 + 0.8 + 1.6 = 3.2 seconds. The panel shrinks to 0.6, grows back by 1.6
  // seconds and then rests, while the fill falls to 0.15 in the first half and rises to 0.85 in
  // the second. The waits add up to the tween lengths, so a new tween on a property starts as the
  // last one ends; change a duration and its waits together.
  Routine Loop() {
    while (true) {
      // SetUpdate(true) puts the tween on the same real-time clock as the waits below; on scaled
      // time a slowed or paused game would let the two drift apart.
      if (RectTransform* p = panel.Get()) Tweens::Scale(p->transform(), 0.6f, 0.8f).SetEase(Ease::InOutSine).SetUpdate(true);
      if (Image* f = fill.Get()) Tweens::FillAmount(*f, 0.15f, 1.6f).SetEase(Ease::InOutSine).SetUpdate(true);
      // Only the shrink is over here; the 1.6-second fill sweep is halfway and runs on through the
      // next wait.
      co_await WaitRealSeconds{0.8f};
      if (RectTransform* p = panel.Get()) Tweens::Scale(p->transform(), 1.0f, 0.8f).SetEase(Ease::InOutSine).SetUpdate(true);
      co_await WaitRealSeconds{0.8f};
      if (Image* f = fill.Get()) Tweens::FillAmount(*f, 0.85f, 1.6f).SetEase(Ease::InOutSine).SetUpdate(true);
      co_await WaitRealSeconds{1.6f};
    }
  }
};

struct Builder : UiBuilder {
  Builder() { ink = kInk; }

  // The background image doubles as the button's target graphic, so the button's state shows on
  // it, while the caption is a separate child on top.
  Button& MakeButton(const std::string& name, Transform& parent, const std::string& caption, const std::string& art) {
    RectTransform& rt = Ui(name, parent);
    Image& bg = Sliced(rt, art, 20);
    Button& b = rt.gameObject().AddComponent<Button>();
    b.SetTargetGraphic(&bg);
    Text& t = Label("Text", rt.transform(), caption, 20, TextAnchor::MiddleCenter, Color::White());
    t.SetFontStyle(Text::FontStyle::Bold);
    t.rectTransform().SetAnchoredPosition({0, 2});
    return b;
  }

  void Build(Transform& canvas) {
    RectTransform& gallery = Ui("Gallery", canvas);
    Stretch(gallery);
    auto& column = gallery.gameObject().AddComponent<VerticalLayoutGroup>();
    column.SetPadding({24, 24, 28, 20});
    column.SetSpacing(14);
    // Spare height must not be shared out among the rows, which keep the heights given to them;
    // the rich text at the bottom asks for the remainder.
    column.SetChildForceExpandHeight(false);

    Text& title = Label("Title", gallery.transform(), "<b>Widget gallery</b>", 30, TextAnchor::MiddleLeft);
    Height(title.rectTransform(), 40);
    Text& sub = Label("Subtitle", gallery.transform(), "Every widget of the toolkit on one portrait canvas.", 16,
                      TextAnchor::UpperLeft, kMuted);
    Height(sub.rectTransform(), 22);

    // Buttons, enabled and disabled.
    RectTransform& buttons = Ui("Buttons", gallery.transform());
    Height(buttons, 52);
    auto& row = buttons.gameObject().AddComponent<HorizontalLayoutGroup>();
    row.SetSpacing(16);
    MakeButton("Button", buttons.transform(), "Press me", "button_primary");
    Button& off = MakeButton("DisabledButton", buttons.transform(), "Disabled", "button_primary");
    // Same art and same construction as its neighbour, so whatever differs on screen comes from
    // the button's disabled state.
    off.SetInteractable(false);

    // Toggle: a switch whose "on" picture shows while it is on.
    Toggle& toggle = LabelledSwitch("Toggle", gallery.transform(), 40, {64, 36}, "Vibration", 20, 16);
    // Sets the starting state without raising the change event, as the slider does further down.
    toggle.SetIsOnWithoutNotify(false);

    // Slider.
    RectTransform& sliderRt = Ui("Slider", gallery.transform());
    Height(sliderRt, 36);
    RectTransform& track = Ui("Background", sliderRt.transform());
    // The anchors span the full width at mid-height, so the size delta is relative across and
    // absolute down: on a slider 400 wide the track is 384 by 16, 8 short at either end.
    track.SetAnchors({0, 0.5f}, {1, 0.5f});
    track.SetSizeDelta({-16, 16});
    Sliced(track, "slider_track", 7);
    RectTransform& fillArea = Ui("Fill Area", sliderRt.transform());
    // Same rectangle as the track, so the fill lies exactly over it.
    fillArea.SetAnchors({0, 0.5f}, {1, 0.5f});
    fillArea.SetSizeDelta({-16, 16});
    RectTransform& fill = Ui("Fill", fillArea.transform());
    // Starts with no width at the left edge; the slider stretches it once it is handed over as the
    // fill rectangle.
    fill.SetAnchors({0, 0}, {0, 1});
    fill.SetSizeDelta({0, 0});
    Sliced(fill, "slider_fill", 7);
    RectTransform& handleArea = Ui("Handle Slide Area", sliderRt.transform());
    // The inset of 16 is half the handle's width of 32, which keeps the handle within the slider
    // at both ends of its travel.
    Stretch(handleArea, {16, 0});
    RectTransform& handle = Ui("Handle", handleArea.transform());
    handle.SetSizeDelta({32, 32});
    handle.SetAnchors({0, 0.5f}, {0, 0.5f});
    Image& handleImage = handle.gameObject().AddComponent<Image>();
    handleImage.SetSprite(Art("slider_handle"));
    Slider& slider = sliderRt.gameObject().AddComponent<Slider>();
    slider.SetTargetGraphic(&handleImage);
    slider.SetFillRect(&fill);
    slider.SetHandleRect(&handle);
    // Comes after the fill and handle are connected, so the starting value has both parts to
    // place.
    slider.SetValueWithoutNotify(0.3f);

    // Drop-down of months.
    RectTransform& ddRt = Ui("Dropdown", gallery.transform());
    Height(ddRt, 48);
    Image& ddBg = Sliced(ddRt, "panel", 20);
    Text& caption = Label("Label", ddRt.transform(), "", 20, TextAnchor::MiddleLeft);
    // Sixty narrower and shifted 10 to the left leaves 20 free on the left and 40 on the right.
    // The arrow, 22 wide and centred 24 from the right edge, takes up 13 to 35 of those 40, so a
    // long caption stops short of it.
    caption.rectTransform().SetSizeDelta({-60, 0});
    caption.rectTransform().SetAnchoredPosition({-10, 0});
    RectTransform& arrow = Ui("Arrow", ddRt.transform());
    arrow.SetAnchors({1, 0.5f}, {1, 0.5f});
    arrow.SetSizeDelta({22, 22});
    arrow.SetAnchoredPosition({-24, 0});
    Image& arrowImage = arrow.gameObject().AddComponent<Image>();
    arrowImage.SetSprite(Art("dropdown_arrow"));
    arrowImage.SetColor(kMuted);
    arrowImage.SetPreserveAspect(true);
    Dropdown& dd = ddRt.gameObject().AddComponent<Dropdown>();
    dd.SetTargetGraphic(&ddBg);
    dd.SetCaptionText(&caption);
    dd.Style().background = Art("panel", 20);
    // Twelve months at 38 each make a list 456 units tall, over half the reference canvas, hence
    // the scroll handle and the fades at the list's ends.
    dd.Style().itemHeight = 38;
    dd.Style().scrollHandle = Art("scroll_handle", 4);
    dd.Style().fadeTop = Art("list_fade_top");
    dd.Style().fadeBottom = Art("list_fade_bottom");
    dd.Style().fadeColor = {1.0f, 0.973f, 0.925f, 1};  // the panel art's fill
    dd.AddOptions({"January", "February", "March", "April", "May", "June", "July", "August", "September", "October",
                   "November", "December"});

    // A number field.
    RectTransform& fieldRt = Ui("InputField", gallery.transform());
    Height(fieldRt, 48);
    Image& fieldBg = Sliced(fieldRt, "panel", 20);
    Text& placeholder = Label("Placeholder", fieldRt.transform(), "Day of birth (a number)", 20, TextAnchor::MiddleLeft,
                              {0.6f, 0.62f, 0.66f, 1});
    // The typed text below gets the same inset of 16 a side, so it appears just where the
    // placeholder stood.
    placeholder.rectTransform().SetSizeDelta({-32, 0});
    Text& fieldText = Label("Text", fieldRt.transform(), "", 20, TextAnchor::MiddleLeft);
    fieldText.rectTransform().SetSizeDelta({-32, 0});
    // Keeps the entry on one line; the field is only 48 high.
    fieldText.SetWordWrap(false);
    InputField& field = fieldRt.gameObject().AddComponent<InputField>();
    field.SetTargetGraphic(&fieldBg);
    field.SetTextComponent(&fieldText);
    field.SetPlaceholder(&placeholder);
    field.SetContentType(InputField::ContentType::IntegerNumber);
    field.SetCharacterLimit(4);

    // A horizontal scroll view of pages.
    RectTransform& view = Ui("ScrollView", gallery.transform());
    Height(view, 130);
    Sliced(view, "panel_dark", 20);
    // Clips the pages to the view; without it the row of pages, wider than the canvas, would be
    // drawn past the edges.
    view.gameObject().AddComponent<RectMask2D>();
    ScrollRect& scroll = view.gameObject().AddComponent<ScrollRect>();
    scroll.SetVertical(false);
    RectTransform& content = Ui("Content", view.transform());
    // Tied to the view's left edge at full height, with the pivot on the left as well, so the
    // content grows to the right as pages are added and the first page stays at the start.
    content.SetAnchors({0, 0}, {0, 1});
    content.SetPivot({0, 0.5f});
    content.SetSizeDelta({0, 0});
    auto& pages = content.gameObject().AddComponent<HorizontalLayoutGroup>();
    pages.SetPadding({12, 12, 12, 12});
    pages.SetSpacing(12);
    // Pages keep their preferred width of 180 instead of being stretched to share the row.
    pages.SetChildForceExpandWidth(false);
    // Sizes the content from its pages, which gives the scroll view its range: 4 pages of 180, 3
    // gaps of 12 and 12 of padding at each end come to 780.
    content.gameObject().AddComponent<ContentSizeFitter>().SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    const Color pageColors[] = {{1.0f, 0.62f, 0.11f, 1}, {0.26f, 0.63f, 0.28f, 1}, {0.12f, 0.53f, 0.9f, 1}, {0.56f, 0.27f, 0.68f, 1}};
    for (int i = 0; i < 4; ++i) {
      RectTransform& page = Ui("Page " + std::to_string(i + 1), content.transform());
      page.gameObject().AddComponent<LayoutElement>().SetPreferredWidth(180);
      Sliced(page, "panel", 20, pageColors[i]);
      Label("Text", page.transform(), "<b>Page " + std::to_string(i + 1) + "</b>\n<size=14>drag sideways</size>", 22,
            TextAnchor::MiddleCenter, Color::White());
    }
    scroll.SetContent(&content);

    // A panel pulsed by a scale tween and a radial fill.
    RectTransform& motion = Ui("Motion", gallery.transform());
    Height(motion, 110);
    auto& motionRow = motion.gameObject().AddComponent<HorizontalLayoutGroup>();
    motionRow.SetSpacing(16);
    RectTransform& scaled = Ui("ScaledPanel", motion.transform());
    Sliced(scaled, "panel", 20, {1.0f, 0.93f, 0.8f, 1});
    Label("Text", scaled.transform(), "Scaled by\na tween", 18, TextAnchor::MiddleCenter);
    // The ring's track is white: it sits on a dark tile to be seen.
    RectTransform& tile = Ui("RadialTile", motion.transform());
    tile.gameObject().AddComponent<LayoutElement>().SetPreferredWidth(110);
    Sliced(tile, "panel_dark", 20);
    RectTransform& radial = Ui("RadialFill", tile.transform());
    Stretch(radial, {8, 8});
    Image& ring = radial.gameObject().AddComponent<Image>();
    ring.SetSprite(Art("progress_radial_background"));
    // The tile need not come out square, so the ring keeps its own proportions. The fill does the
    // same, or the two would no longer line up.
    ring.SetPreserveAspect(true);
    RectTransform& fillRt = Ui("Fill", radial.transform());
    Stretch(fillRt);
    Image& radialFill = fillRt.gameObject().AddComponent<Image>();
    radialFill.SetSprite(Art("progress_radial_fill"));
    // The fill method, origin and amount take effect only for a Filled image. An amount of 0.65
    // covers 234 of the 360 degrees, starting at the top; GalleryMotion changes it from there.
    radialFill.SetType(Image::Type::Filled);
    radialFill.SetFillMethod(Image::FillMethod::Radial360);
    radialFill.SetFillOrigin(static_cast<int>(Image::Origin360::Top));
    radialFill.SetFillAmount(0.65f);
    radialFill.SetPreserveAspect(true);
    radialFill.SetRaycastTarget(false);
    // Sits on the gallery's root, above both of its targets, so cloning the gallery copies the
    // component together with the panel and the ring it drives.
    auto& m = gallery.gameObject().AddComponent<GalleryMotion>();
    m.panel = &scaled;
    m.fill = &radialFill;

    // Rich text in colours and sizes, with a broken tag left as typed.
    Text& rich = Label("RichText", gallery.transform(),
                       "<b>Rich text</b> in <#E53935FF>red</color>, <color=#1E88E5>blue</color> and "
                       "<color=green>green</color>; <size=28>big</size> and <size=13>small</size>. "
                       "A <#12>broken tag</color> stays as typed.",
                       19, TextAnchor::UpperLeft);
    // Takes the height the fixed rows leave over. The sample text covers eight-digit, six-digit
    // and named colours; the two digits of "<#12>" make no colour.
    rich.rectTransform().gameObject().AddComponent<LayoutElement>().SetFlexibleHeight(1);
  }
};

}  // namespace

// Only files the builder under its name; the objects are created when the scene manager runs it.
void RegisterGalleryScene() {
  SceneManager::Instance().Register("gallery", [](Scene&) {
    GameObject& cam = GameObject::Create("Main Camera");
    cam.AddComponent<Camera>().SetBackgroundColor({0.96f, 0.94f, 0.9f, 1});
    // Touches and keys reach the widgets through the event system, so without it the gallery would
    // be drawn but would not respond.
    GameObject::Create("EventSystem").AddComponent<EventSystem>();

    GameObject& canvasObject = GameObject::Create("Canvas");
    UiBuilder::ScaledCanvas(canvasObject, kReference).SetWorldCamera(cam.GetComponent<Camera>());

    Builder b;
    // Reads the scaler of the canvas set up above, so that call must come first; the scale in turn
    // must be set before Build, which loads the art.
    b.svgScale = UiBuilder::SvgScaleFor(*canvasObject.GetComponent<CanvasScaler>());
    b.Build(canvasObject.transform());
  });
}

}  // namespace jk
