#include "ads/PrivacyPanel.h"

#include <string>

#include "ads/AnalyticsController.h"
#include "ads/FitInsideParent.h"
#include "ads/KochavaController.h"
#include "ads/SubmitPressGuard.h"
#include "ads/UIPrivacyController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Settings.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "ui/UiBuilder.h"

namespace jk {

namespace {

const Color kInk{0.122f, 0.141f, 0.157f, 1};     // #1F2428, the caption once a month is picked
const Color kMuted{0.53f, 0.56f, 0.6f, 1};       // captions still asking
const Color kShade{0.07f, 0.08f, 0.1f, 0.78f};  // over the crossing while the gate is up
const Color kLink{0.11f, 0.46f, 0.82f, 1};
const Color kPanel{1.0f, 0.973f, 0.925f, 1};  // the panel art's own fill: the list's fades melt into it
constexpr int kGateSortingOrder = 1000;
// Canvas units. The smallest text stays readable on a small phone: 16 units is 19.6
// pixels on a 360 x 640 screen, and still 14.5 where the wide layout is shrunk to fit it.
constexpr float kSmallText = 16;
constexpr float kFieldText = 17;
constexpr float kFieldHeight = 46;  // the month list and the two number fields alike
constexpr float kFieldInset = 14;   // text from a field's left edge
constexpr float kScreenMargin = 14;
constexpr float kLandscapeWidth = 360;

struct GateBuilder : UiBuilder {
  GateBuilder() { ink = kInk; }

  Dropdown& MonthList(const std::string& prefix, Transform& parent, UIPrivacyController& gate, Text** caption) {
    RectTransform& rt = Ui(prefix + "MonthDropdown", parent);
    Height(rt, kFieldHeight);
    Image& bg = Sliced(rt, "panel", 14);
    constexpr float kArrowRoom = 40;
    Text& label = Label(prefix + "MonthText", rt.transform(), UIPrivacyController::kMonthCaption, kFieldText,
                        TextAnchor::MiddleLeft, kMuted);
    label.rectTransform().SetSizeDelta({-(kFieldInset + kArrowRoom), 0});
    label.rectTransform().SetAnchoredPosition({(kFieldInset - kArrowRoom) / 2, 0});
    RectTransform& arrow = Ui("Arrow", rt.transform());
    arrow.SetAnchors({1, 0.5f}, {1, 0.5f});
    arrow.SetSizeDelta({16, 16});
    arrow.SetAnchoredPosition({-kArrowRoom / 2, 0});
    Image& arrowImage = arrow.gameObject().AddComponent<Image>();
    arrowImage.SetSprite(Art("dropdown_arrow"));
    arrowImage.SetColor(kMuted);
    arrowImage.SetPreserveAspect(true);
    arrowImage.SetRaycastTarget(false);
    Dropdown& dd = rt.gameObject().AddComponent<Dropdown>();
    dd.SetTargetGraphic(&bg);
    Dropdown::ListStyle& list = dd.Style();
    list.background = Art("panel", 14);
    list.itemHeight = 36;
    // The row cut at the end says there are more; July still shows whole when the list opens at January.
    list.maxHeight = 8.6f * list.itemHeight;
    list.padding = kFieldInset;
    list.screenMargin = kScreenMargin;
    list.scrollHandle = Art("scroll_handle", 4);
    list.scrollHandleColor = {kMuted.r, kMuted.g, kMuted.b, 0.7f};
    list.fadeTop = Art("list_fade_top");
    list.fadeBottom = Art("list_fade_bottom");
    list.fadeColor = kPanel;
    dd.AddOptions({"January", "February", "March", "April", "May", "June", "July", "August", "September", "October",
                   "November", "December"});
    dd.SetCaptionText(&label);  // shows January for now; the gate writes "Month" when it wakes
    dd.OnValueChanged().AddPersistentListener([&gate](int) { gate.MonthTextOnValidate(); });
    *caption = &label;
    return dd;
  }

  InputField& NumberField(const std::string& name, Transform& parent, const std::string& hint, int limit) {
    RectTransform& rt = Ui(name, parent);
    Image& bg = Sliced(rt, "panel", 14);
    Text& placeholder = Label("Placeholder", rt.transform(), hint, kFieldText, TextAnchor::MiddleLeft, kMuted);
    placeholder.rectTransform().SetSizeDelta({-2 * kFieldInset, 0});
    Text& text = Label("Text", rt.transform(), "", kFieldText, TextAnchor::MiddleLeft);
    text.rectTransform().SetSizeDelta({-2 * kFieldInset, 0});
    text.SetWordWrap(false);
    text.SetSupportRichText(false);  // what a player types is never markup
    InputField& f = rt.gameObject().AddComponent<InputField>();
    f.SetTargetGraphic(&bg);
    f.SetTextComponent(&text);
    f.SetPlaceholder(&placeholder);
    f.SetContentType(InputField::ContentType::IntegerNumber);
    f.SetCharacterLimit(limit);
    return f;
  }

  // The row is as tall as its caption's lines in the room beside the switch.
  Toggle& PersonalDataToggle(const std::string& prefix, Transform& parent, UIPrivacyController& gate, float height) {
    Toggle& toggle = LabelledSwitch(prefix + "PersonalDataToggle", parent, height, {52, 30},
                                    "Allow the use of my personal data", kSmallText, 12);
    toggle.OnValueChanged().AddPersistentListener([&gate](bool) { gate.SwitchCCPACompliance(); });
    return toggle;
  }

  Button& SubmitButton(Transform& parent, UIPrivacyController& gate) {
    Button& b = ActionButton("SubmitPrivacy", parent, "Submit", ButtonRole::Main, 19);
    Height(b.rectTransform(), 46);
    b.OnClick().AddPersistentListener([&gate] { gate.SubmitPrivacy(); });
    b.gameObject().AddComponent<SubmitPressGuard>();
    return b;
  }

  Button& PolicyLink(Transform& parent, UIPrivacyController& gate) {
    RectTransform& rt = Ui("VestrelPrivacyPolicyURL", parent);
    Height(rt, 30);
    Image& hit = rt.gameObject().AddComponent<Image>();
    hit.SetColor({1, 1, 1, 0});
    Button& b = rt.gameObject().AddComponent<Button>();
    b.SetTransition(Selectable::Transition::None);
    Label("Text", rt.transform(), "Privacy Policy", kSmallText, TextAnchor::MiddleCenter, kLink);
    b.OnClick().AddPersistentListener([&gate] { gate.VestrelPrivacyPolicyURL(); });
    return b;
  }

  // One layout: a shade over the whole screen that catches every touch, and a card with
  // the form, as tall as the form and clear of the screen's edges. Landscape puts the date
  // on the left and the choices on the right.
  void Layout(const std::string& prefix, Transform& root, UIPrivacyController& gate, bool landscape) {
    RectTransform& container = Ui(prefix + "ContainerGameObject", root);
    Stretch(container);
    container.gameObject().AddComponent<Image>().SetColor(kShade);

    RectTransform& card = Ui("Card", container.transform());
    if (landscape) {
      card.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
      card.SetSizeDelta({kLandscapeWidth, 0});
    } else {
      card.SetAnchors({0, 0.5f}, {1, 0.5f});
      card.SetSizeDelta({-2 * kScreenMargin, 0});
    }
    card.SetAnchoredPosition({0, 0});
    card.gameObject().AddComponent<ContentSizeFitter>().SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    Sliced(card, "panel", 20);
    // The screen stays a portrait one when the landscape layout is chosen: the wide card
    // shrinks to fit it rather than lose its edges (and so does any card on a squat screen).
    card.gameObject().AddComponent<FitInsideParent>()._margin = kScreenMargin;

    Text* productName = nullptr;
    Text* monthText = nullptr;
    Dropdown* month = nullptr;
    InputField* day = nullptr;
    InputField* year = nullptr;
    Toggle* toggle = nullptr;
    Button* submit = nullptr;

    auto title = [&](Transform& parent) {
      Text& t = Label(prefix + "ProductNameText", parent, "", 24, TextAnchor::MiddleCenter);
      t.SetFontStyle(Text::FontStyle::Bold);
      Height(t.rectTransform(), 32);
      productName = &t;
    };
    // Wrapped texts take the height of their lines at the width they are given.
    auto paragraph = [&](const char* name, Transform& parent, const char* text, TextAnchor align) {
      Label(name, parent, text, kSmallText, align, kMuted);
    };
    auto dateColumn = [&](Transform& parent) {
      paragraph("Question", parent, "Please enter your date of birth.", TextAnchor::MiddleCenter);
      month = &MonthList(prefix, parent, gate, &monthText);
      RectTransform& row = Ui("DayAndYear", parent);
      Height(row, kFieldHeight);
      // The fields keep the list's height whatever room their column has.
      row.gameObject().GetComponent<LayoutElement>()->SetFlexibleHeight(0);
      auto& h = row.gameObject().AddComponent<HorizontalLayoutGroup>();
      h.SetSpacing(10);
      day = &NumberField(prefix + "DayInputField", row.transform(), "Day", 2);
      year = &NumberField(prefix + "YearInputField", row.transform(), "Year", 4);
      day->OnEndEdit().AddPersistentListener([&gate](const std::string&) { gate.DayTextOnValidate(); });
      year->OnEndEdit().AddPersistentListener([&gate](const std::string&) { gate.YearTextOnValidate(); });
    };
    auto choiceColumn = [&](Transform& parent) {
      paragraph("Explanation", parent,
                "We use your age to choose suitable ads. Switch this off and nothing about how you "
                "play is recorded.",
                TextAnchor::UpperLeft);
      // Two lines of caption beside the switch on the full card, four in its half.
      toggle = &PersonalDataToggle(prefix, parent, gate, landscape ? 80 : 46);
      submit = &SubmitButton(parent, gate);
      PolicyLink(parent, gate);
    };

    auto column = [&](RectTransform& rt, RectOffset padding) {
      auto& v = rt.gameObject().AddComponent<VerticalLayoutGroup>();
      v.SetPadding(padding);
      v.SetSpacing(10);
      v.SetChildForceExpandHeight(false);
    };
    if (landscape) {
      // The name across the top, then the date and the choices side by side in equal halves.
      column(card, {18, 18, 16, 14});
      title(card.transform());
      RectTransform& columns = Ui("Columns", card.transform());
      auto& h = columns.gameObject().AddComponent<HorizontalLayoutGroup>();
      h.SetSpacing(16);
      h.SetChildForceExpandHeight(false);
      for (const char* name : {"Date", "Choices"}) {
        RectTransform& half = Ui(name, columns.transform());
        auto& e = half.gameObject().AddComponent<LayoutElement>();
        e.SetPreferredWidth(1);
        e.SetFlexibleWidth(1);
        column(half, {});
        if (std::string(name) == "Date") dateColumn(half.transform());
        else choiceColumn(half.transform());
      }
    } else {
      column(card, {18, 18, 16, 14});
      title(card.transform());
      dateColumn(card.transform());
      choiceColumn(card.transform());
    }

    if (landscape) {
      gate._landscapeContainerGameObject = &container.gameObject();
      gate._landscapeProductNameText = productName;
      gate._landscapeMonthText = monthText;
      gate._landscapeMonthDropdown = month;
      gate._landscapeDayInputField = day;
      gate._landscapeYearInputField = year;
      gate._landscapePersonalDataToggle = toggle;
      gate._landscapeSubmitButton = submit;
    } else {
      gate._portraitContainerGameObject = &container.gameObject();
      gate._portraitProductNameText = productName;
      gate._portraitMonthText = monthText;
      gate._portraitMonthDropdown = month;
      gate._portraitDayInputField = day;
      gate._portraitYearInputField = year;
      gate._portraitPersonalDataToggle = toggle;
      gate._portraitSubmitButton = submit;
    }
  }
};

}  // namespace

void BuildAnalyticsControllers() {
  GameObject& analytics = GameObject::Create("AnalyticsController");
  analytics.SetActive(false);
  analytics.AddComponent<AnalyticsController>()._serviceEndpoint =
      Settings::GetString("AnalyticsController", "_serviceEndpoint", "");
  analytics.SetActive(true);

  GameObject& kochava = GameObject::Create("KochavaController");
  auto& k = kochava.AddComponent<KochavaController>();
  k.SetKochavaEnabled(Settings::GetBool("KochavaController", "_kochavaEnabled", true));
  k.SetAppGUID(Settings::GetString("KochavaController", "_appGUID", ""));
}

UIPrivacyController& BuildPrivacyGate(Camera* camera) {
  // The gate takes touches before any screen exists; a second event system would idle.
  if (!EventSystem::Current()) GameObject::Create("EventSystem").AddComponent<EventSystem>();

  // A canvas of its own, above every screen's: while the gate is up nothing else is reached.
  GameObject& canvasObject = GameObject::Create("PrivacyCanvas");
  Canvas& canvas = UiBuilder::ScaledCanvas(canvasObject, {320, 480});
  canvas.SetSortingOrder(kGateSortingOrder);
  canvas.SetWorldCamera(camera);

  GameObject& root = GameObject::Create("UIPrivacyController", &canvasObject.transform());
  auto& rt = root.AddComponent<RectTransform>();
  GateBuilder::Stretch(rt);
  // Built asleep: the controller must find its widgets in place when it wakes.
  root.SetActive(false);
  auto& gate = root.AddComponent<UIPrivacyController>();

  GateBuilder b;
  b.svgScale = UiBuilder::SvgScaleFor(*canvasObject.GetComponent<CanvasScaler>());
  b.Layout("Portrait", rt.transform(), gate, false);
  b.Layout("Landscape", rt.transform(), gate, true);

  UIPrivacyController::AgeRangeType debugRange = gate._debugAgeRangeType;
  if (UIPrivacyController::ParseAgeRange(
          Settings::GetString("UIPrivacyController", "_debugAgeRangeType", "EighteenAndOlder"), &debugRange))
    gate._debugAgeRangeType = debugRange;
  gate._privacyPolicyURL = Settings::GetString("Settings", "PrivacyPolicyURL", "");
  root.SetActive(true);
  return gate;
}

}  // namespace jk
