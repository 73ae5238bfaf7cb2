/*
 * Builds the how-to-play dialog from a JSON page file and the scene settings, and returns the
 * UITutorial that drives it. Build makes the card, a masked scroll view, a row for the page dots
 * and three buttons, and calls Page for each entry of the file. Page turns an entry into a title,
 * a picture and a text, and has AddAnimation attach the animators the entry asks for. Look reads
 * the style of the two dot states from the settings. Keys that are absent fall back to defaults,
 * and the screen is switched on only once UITutorial has its pointers.
 */
#include "ui/TutorialPanel.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/GameObject.h"
#include "debug/Debug.h"
#include "platform/core/Settings.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui/UIController.h"
#include "ui/UITutorial.h"
#include "ui/UiBuilder.h"
#include "ui/animation/UIRectTransformPunchScaleAnimator.h"
#include "ui/animation/UIRectTransformRotationAnimator.h"
#include "ui/animation/UIRectTransformScaleAnimator.h"
#include "ui/animation/UIScrollRectSnapScroll.h"

namespace jk::TutorialPanel {

namespace {

using Json = nlohmann::json;

const Color kInk{0.122f, 0.141f, 0.157f, 1};  // #1F2428
const Color kMuted{0.36f, 0.39f, 0.42f, 1};

// Accepts whole and fractional numbers alike; a missing key or another type, such as the string
// "2", gives the fallback.
float Num(const Json& j, const char* key, float fallback) {
  auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}
// Strict about the type: 1 or "true" is not a boolean and gives the fallback.
bool Flag(const Json& j, const char* key, bool fallback) {
  auto it = j.find(key);
  return it != j.end() && it->is_boolean() ? it->get<bool>() : fallback;
}
// Needs at least two elements, or the whole fallback is returned. A third is optional: [1.2, 0.8]
// with a fallback z of 1 gives (1.2, 0.8, 1). Further elements are ignored.
Vector3 Vec(const Json& j, const char* key, Vector3 fallback) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_array() || it->size() < 2) return fallback;
  return {(*it)[0].get<float>(), (*it)[1].get<float>(), it->size() > 2 ? (*it)[2].get<float>() : fallback.z};
}

// One of the page's animations, with the values the page file gives it.
void AddAnimation(GameObject& target, const Json& a) {
  std::string kind = a.value("Component", "");
  // Set by each branch that carries on, so the settings common to the three kinds can be applied
  // once through the base type. The last branch returns before the pointer is used.
  TweenAnimator* animator = nullptr;
  if (kind == "UIRectTransformPunchScaleAnimator") {
    auto& p = target.AddComponent<UIRectTransformPunchScaleAnimator>();
    // The freshly added component's own value is passed as the fallback, here and for most
    // settings below, so a key left out of the page file keeps the component's default.
    p._animationPunchScale = Vec(a, "_animationPunchScale", p._animationPunchScale);
    // Read as a float and cut to a whole number: 7.9 becomes 7.
    p._animationVibrato = static_cast<int>(Num(a, "_animationVibrato", static_cast<float>(p._animationVibrato)));
    p._animationElasticity = Num(a, "_animationElasticity", p._animationElasticity);
    animator = &p;
  } else if (kind == "UIRectTransformScaleAnimator") {
    auto& s = target.AddComponent<UIRectTransformScaleAnimator>();
    // The scale has only x and y; the 1 merely fills the third place Vec expects and is dropped on
    // the next line.
    Vector3 scale = Vec(a, "_animationScale", {s._animationScale.x, s._animationScale.y, 1});
    s._animationScale = {scale.x, scale.y};
    animator = &s;
  } else if (kind == "UIRectTransformRotationAnimator") {
    auto& r = target.AddComponent<UIRectTransformRotationAnimator>();
    r._animationRotation = Vec(a, "_animationRotation", r._animationRotation);
    animator = &r;
  } else {
    Debug::LogError("tutorial_pages.json: no page animation named " + kind);
    return;
  }
  // With no "_ease" key the current ease's own name is parsed back, which changes nothing. A name
  // that Parse rejects also leaves the current ease, without a message.
  if (auto ease = Eases::Parse(a.value("_ease", std::string(Eases::Name(animator->_ease))))) animator->_ease = *ease;
  animator->_duration = Num(a, "_duration", animator->_duration);
  animator->_nextAnimationDelay = Num(a, "_nextAnimationDelay", animator->_nextAnimationDelay);
  animator->_startDelay = Num(a, "_startDelay", animator->_startDelay);
  animator->_repeat = Flag(a, "_repeat", animator->_repeat);
  animator->_animateOnStart = Flag(a, "_animateOnStart", animator->_animateOnStart);
  // The pages are shown with the game paused: their animations must run on real time.
  animator->_animateOnPause = Flag(a, "_animateOnPause", true);
}

// Adds one page under content. The number n goes only into the object's name and plays no part in
// the layout.
void Page(const UiBuilder& kit, Transform& content, int n, const Json& page) {
  RectTransform& r = kit.Ui("TutorialPage (" + std::to_string(n) + ")", content);
  r.SetAnchors({0.5f, 0}, {0.5f, 1});
  r.SetSizeDelta({100, 0});
  Text& title =
      kit.Label("TitleText", r.transform(), page.value("Title", ""), 22, TextAnchor::MiddleCenter, kInk, true);
  kit.Place(title.rectTransform(), {0, 1}, {1, 1}, {8, -40}, {-8, 0});
  RectTransform& picture = kit.Ui("Picture", r.transform());
  // Fits between its neighbours: the title takes the top 40 and the picture starts at 46; the text
  // takes the bottom 70 and the picture ends at 74.
  kit.Place(picture, {0, 0}, {1, 1}, {10, 74}, {-10, -46});
  Image& image = picture.gameObject().AddComponent<Image>();
  image.SetSprite(AssetLibrary::Instance().GetSprite(page.value("Picture", ""), 2 * kit.svgScale, 1));
  image.SetPreserveAspect(true);
  image.SetRaycastTarget(false);
  Text& words = kit.Label("Text", r.transform(), page.value("Text", ""), 15, TextAnchor::MiddleCenter, kMuted);
  words.SetWordWrap(true);
  kit.Place(words.rectTransform(), {0, 0}, {1, 0}, {12, 0}, {-12, 70});
  // Animations are optional: without an array under this key the page simply stands still.
  if (auto it = page.find("Animations"); it != page.end() && it->is_array())
    for (const Json& a : *it) {
      std::string target = a.value("Target", "Picture");
      // Only the three parts built above can be animated, and an entry without a "Target" means
      // the picture. Another name is logged and skipped, and the remaining entries are still
      // handled. Several entries may name the same part; each adds its own component.
      GameObject* g = target == "Picture" ? &picture.gameObject()
                      : target == "TitleText" ? &title.gameObject()
                      : target == "Text" ? &words.gameObject()
                                           : nullptr;
      if (g) AddAnimation(*g, a);
      else Debug::LogError("tutorial_pages.json: no page part named " + target);
    }
}

// Reads one dot style from the UITutorial settings. The sprite, colour and scale fall back one by
// one to the arguments, so a setting may override just one of them; if the field is missing or not
// an object, all three arguments apply.
TutorialPageIndexData Look(const char* field, const char* sprite, Color color, float scale) {
  TutorialPageIndexData d;
  const Json* j = Settings::Find("UITutorial", field);
  std::string path = j && j->is_object() ? j->value("Sprite", sprite) : sprite;
  d.Sprite = AssetLibrary::Instance().GetSprite(path, 2, 1);
  // Set before the settings are consulted, so an entry without a text "Color" keeps the argument's
  // colour.
  d.Color = color;
  if (j && j->is_object() && j->contains("Color") && (*j)["Color"].is_string())
    ParseHexColor((*j)["Color"].get<std::string>(), &d.Color);
  // Only x and y are used. For the selected dot, whose argument is 1.3, a missing "Scale" gives
  // (1.3, 1.3), while [1.5, 1.4] gives (1.5, 1.4).
  Vector3 s = j && j->is_object() ? Vec(*j, "Scale", {scale, scale, 0}) : Vector3{scale, scale, 0};
  d.Scale = {s.x, s.y};
  return d;
}

}  // namespace

UITutorial& Build(Transform& parent, float svgScale, const std::string& pagesFile) {
  const UiBuilder kit{svgScale, kInk};
  RectTransform& screen = kit.Ui("UITutorial", parent);
  kit.Stretch(screen);
  // Nothing wakes until the whole screen is built: the screen reads its pages as it wakes.
  screen.gameObject().SetActive(false);
  UiBuilder::ScreenAnimator(screen.gameObject());
  RectTransform& panel = kit.Ui("Panel", screen.transform());
  kit.Stretch(panel);

  UiBuilder::Card dialog = kit.DialogCard(panel.transform(), {290, 420},
                                          Settings::GetString("Texts", "TutorialTitle", "How to Play"));
  RectTransform& card = *dialog.body;

  // The pages turn by the buttons only: the game is paused while they are up, and a glide
  // on game time would leave a swiped page half-way.
  RectTransform& view = kit.Ui("TutorialPageScrollRect", card.transform());
  // The lower 110 of the card is kept for the controls. With centred pivots the dots take 88 to
  // 104, the page buttons 18 to 70 and the play button 19 to 69.
  kit.Place(view, {0, 0}, {1, 1}, {10, 110}, {-10, -UiBuilder::kCardHeaderBottom - 4});
  view.gameObject().AddComponent<RectMask2D>();
  ScrollRect& scroll = view.gameObject().AddComponent<ScrollRect>();
  scroll.SetVertical(false);
  scroll.SetInertia(false);
  RectTransform& content = kit.Ui("TutorialPageContainer", view.transform());
  content.SetAnchors({0.5f, 0}, {0.5f, 1});
  content.SetSizeDelta({0, 0});
  scroll.SetContent(&content);

  // A path that starts with a slash is opened as it stands; any other goes through the asset
  // library.
  std::ifstream in(!pagesFile.empty() && pagesFile[0] == '/' ? pagesFile : AssetLibrary::Instance().PathOf(pagesFile));
  // With exceptions turned off, a syntax error yields a discarded value instead of throwing. That
  // value, like the null used for a file that did not open, is not an object, so both end up as
  // "no pages" below.
  Json doc = in ? Json::parse(in, nullptr, false) : Json();
  const Json* pages = doc.is_object() && doc.contains("Pages") && doc["Pages"].is_array() ? &doc["Pages"] : nullptr;
  if (!pages || pages->empty()) Debug::LogError(pagesFile + ": no pages");
  int n = 0;
  // Pages are added in file order, and that order is what the pager steps through.
  if (pages)
    for (const Json& page : *pages) Page(kit, content.transform(), ++n, page);
  // An empty object, not a default Json, because Page calls value(), which throws on null. The
  // result is a page with no title, text or animations.
  if (n == 0) Page(kit, content.transform(), 1, Json::object());  // the pager needs a page

  RectTransform& dots = kit.Ui("TutorialPageIndexContainer", card.transform());
  dots.SetAnchors({0.5f, 0}, {0.5f, 0});
  dots.SetSizeDelta({200, 16});
  dots.SetAnchoredPosition({0, 96});
  auto& row = dots.gameObject().AddComponent<HorizontalLayoutGroup>();
  // Dots 12 wide and 10 apart: nine need 9 * 12 + 8 * 10 = 188 of the row's 200, ten would need
  // 210.
  row.SetSpacing(10);
  row.SetChildAlignment(TextAnchor::MiddleCenter);
  row.SetChildForceExpandWidth(false);
  row.SetChildForceExpandHeight(false);
  RectTransform& dot = kit.Ui("Tutorial Page Selected", dots.transform());
  dot.SetSizeDelta({12, 12});
  // The group does not force its children to expand, so the preferred size given here is what asks
  // for a 12 by 12 dot. Only one dot is built, however many pages there are.
  auto& dotSize = dot.gameObject().AddComponent<LayoutElement>();
  dotSize.SetPreferredWidth(12);
  dotSize.SetPreferredHeight(12);
  dot.gameObject().AddComponent<Image>().SetRaycastTarget(false);

  // Has to exist before the page buttons, which are passed the addresses of its image fields.
  auto& pager = view.gameObject().AddComponent<UIScrollRectSnapScroll>();
  Button& previous = kit.PageButton("PreviousTutorialPage", card.transform(), "arrow_previous", {0, 0}, {44, 44},
                                    {52, 52}, &pager._previousPageButtonChildImage);
  Button& next = kit.PageButton("NextTutorialPage", card.transform(), "arrow_next", {1, 0}, {-44, 44}, {52, 52},
                                &pager._nextPageButtonChildImage);
  pager._previousPageButton = &previous;
  pager._nextPageButton = &next;

  Button& playButton = kit.ActionButton("UIHide", card.transform(), "Play", ButtonRole::Main, 19);
  RectTransform& play = playButton.rectTransform();
  play.SetAnchors({0.5f, 0}, {0.5f, 0});
  // The card is 290 wide, so the button spans 80 to 210 and leaves 10 on each side to the page
  // buttons, which end at 70 and start at 220.
  play.SetSizeDelta({130, 50});
  play.SetAnchoredPosition({0, 44});
  playButton.OnClick().AddPersistentListener([] {
    if (UIController* ui = UIController::Instance()) ui->UIHide();
  });

  UITutorial& tutorial = screen.gameObject().AddComponent<UITutorial>();
  // Unlike in the shop, the clicks go to the tutorial and not straight to the pager, so these
  // listeners can only be added once the tutorial exists. They hold it by reference, so it must
  // outlive the buttons' use.
  previous.OnClick().AddPersistentListener([&tutorial] { tutorial.PreviousTutorialPage(); });
  next.OnClick().AddPersistentListener([&tutorial] { tutorial.NextTutorialPage(); });
  tutorial._tutorialEnabled = Settings::GetBool("UITutorial", "_tutorialEnabled", true);
  std::string kind = Settings::GetString("UITutorial", "_displayType", "FirstLaunch");
  // An unknown kind is reported and then treated as FirstLaunch by the next line.
  if (kind != "FirstLaunch" && kind != "Always") Debug::LogError("UITutorial._displayType: unknown kind " + kind);
  tutorial._displayType = kind == "Always" ? UITutorial::DisplayType::Always : UITutorial::DisplayType::FirstLaunch;
  tutorial._tutorialPageContainer = &content.transform();
  tutorial._tutorialPageIndexContainer = &dots.transform();
  tutorial._previousTutorialPageButtonGameObject = &previous.gameObject();
  tutorial._nextTutorialPageButtonGameObject = &next.gameObject();
  tutorial._playGameButtonGameObject = &play.gameObject();
  // The plain dot defaults to white at 0.6 opacity and normal size, the selected one to full white
  // at 1.3 times the size.
  tutorial._tutorialPageIndexData = Look("_tutorialPageIndexData", "art/ui/page_dot.svg", {1, 1, 1, 0.6f}, 1);
  tutorial._selectedTutorialPageIndexData =
      Look("_selectedTutorialPageIndexData", "art/ui/page_dot_selected.svg", Color::White(), 1.3f);
  // Must stay below the assignments above: the tutorial would otherwise wake without its
  // containers, buttons and dot styles.
  screen.gameObject().SetActive(true);
  return tutorial;
}

}  // namespace jk::TutorialPanel
