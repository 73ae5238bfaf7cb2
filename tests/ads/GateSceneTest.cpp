// The age gate in the scene it guards: what a child's answer hides on the main menu, and the
// landscape layout on the game's portrait screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "ads/CrossPromotion.h"
#include "ads/GameObjectDisabledOnUnderAge.h"
#include "ads/GateSceneFixture.h"
#include "platform/core/ScriptCommands.h"
#include "platform/device/Screen.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/LayoutGroup.h"

namespace jk::testing {
namespace {

// Runs the gate inside a scene with the menu, answers it, and measures what is then shown. One
// group of tests submits three birth years and looks at the promotion places; the others open the
// form on portrait screens and compare its rectangles, text sizes and margins. The orientation
// setting has to be stored before the scene is built, and frames have to pass before anything is
// measured. Layout checks walk the active part of the object tree, so the form that is switched
// off is left out. Months count from zero, which makes July 6.
constexpr int kJuly = 6;

// Keyed by name, so two places of the same name would count once and the caller's check for three
// also proves three different names. The walk has to reach inactive objects too, since after a
// child's answer all three places are switched off.
std::map<std::string, GameObject*> CrossPromotions() {
  std::map<std::string, GameObject*> found;
  SceneManager::Instance().ForEachScene([&](Scene& scene) {
    scene.ForEachObject([&](GameObject& g) {
      if (g.GetComponent<CrossPromotion>()) found[g.Name()] = &g;
    });
  });
  return found;
}

// True when some part of the rectangle is in view. Touching an edge is not enough: x of -100 with
// a width of 100 ends at 0 and counts as off the screen.
bool OnScreen(const jk::Rect& r) {
  return r.x < Screen::Width() && r.x + r.width > 0 && r.y < Screen::Height() && r.y + r.height > 0;
}

// One birth year and whether promotions survive it. The birthday is 4 July and the fixture's clock
// stands at 15 June 2026, so 1990 gives 35, 2011 gives 14 and 2016 gives 9.
struct AnswerCase {
  const char* who;
  const char* birthYear;
  bool promotionsKept;
};
// gtest finds this by the argument's type and shows the name in its messages instead of the
// struct's raw bytes.
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.who; }

class CrossPromotionPlaces : public GateSceneFixture, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(CrossPromotionPlaces, WaitOffTheMenuAndAreHiddenFromChildren) {
  const AnswerCase& c = GetParam();
  BuildScene();
  StepFrame();
  FillAndSubmit(kJuly, "4", c.birthYear);
  StepFrames(60);  // the main menu's entrance
  ASSERT_EQ(ui().ActiveUI(), UIController::UIType::MainMenu);

  auto places = CrossPromotions();
  ASSERT_EQ(places.size(), 3u);
  for (const char* name : {"CrossPromotionBottomGameObject", "CrossPromotionLeftGameObject",
                           "CrossPromotionRightGameObject"}) {
    ASSERT_TRUE(places.count(name)) << name;
    GameObject& place = *places[name];
    CrossPromotion& promotion = *place.GetComponent<CrossPromotion>();
    ASSERT_NE(promotion.RawIconImage(), nullptr) << name;
    // The icon hangs directly under the place, so switching the place off takes the icon with it.
    EXPECT_EQ(&promotion.RawIconImage()->gameObject().transform().Parent()->gameObject(), &place) << name;
    EXPECT_NE(place.GetComponent<GameObjectDisabledOnUnderAge>(), nullptr) << name;
    EXPECT_TRUE(place.transform().Parent()->gameObject().ActiveInHierarchy()) << "the menu is up";
    // Only the place the promotion uses is kept, and only for a player of 13 or more.
    const bool used = std::string_view(name) == "CrossPromotionBottomGameObject";
    // For the adult the bottom place gives true and the left and right ones false; for the child
    // all three give false. This reads the place's own switch, not its parent's.
    EXPECT_EQ(place.ActiveSelf(), c.promotionsKept && used) << name;
    // Nothing promoted has loaded, so none is in sight even where it is kept.
    EXPECT_FALSE(OnScreen(place.GetComponent<RectTransform>()->ScreenBounds())) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, CrossPromotionPlaces,
                         ::testing::Values(AnswerCase{"Adult", "1990", true}, AnswerCase{"Teenager", "2011", true},
                                           AnswerCase{"Child", "2016", false}),
                         [](const auto& info) { return std::string(info.param.who); });

using LandscapeGate = GateSceneFixture;

// The screen is portrait whatever the setting; the wide form must still be whole and usable.
TEST_F(LandscapeGate, FitsThePortraitScreenAndTakesAnAnswerByTouch) {
  Settings::Set("UIController", "_deviceOrientationType", "Landscape");
  // SetUp turned rendering off, so this has to come after it. TearDown leaves rendering on, and
  // nothing needs undoing here.
  Engine::Instance().SetRenderEnabled(true);
  BuildScene();
  StepFrames(2);
  ASSERT_TRUE(gate().GateShown());
  ASSERT_TRUE(gate()._landscapeContainerGameObject->ActiveSelf());
  ASSERT_FALSE(gate()._portraitContainerGameObject->ActiveSelf());
  ASSERT_LT(Screen::Width(), Screen::Height());

  int checked = 0;
  // Held in a std::function so that it can call itself. An inactive object ends its whole branch,
  // and an object without a graphic is not measured, though its children still are. Half a pixel
  // of slack absorbs rounding.
  std::function<void(Transform&)> walk = [&](Transform& t) {
    if (!t.gameObject().ActiveInHierarchy()) return;
    if (auto* r = t.gameObject().GetComponent<RectTransform>(); r && t.gameObject().GetComponent<Graphic>()) {
      jk::Rect b = r->ScreenBounds();
      EXPECT_GE(b.x, -0.5f) << t.gameObject().Name();
      EXPECT_GE(b.y, -0.5f) << t.gameObject().Name();
      EXPECT_LE(b.x + b.width, Screen::Width() + 0.5f) << t.gameObject().Name();
      EXPECT_LE(b.y + b.height, Screen::Height() + 0.5f) << t.gameObject().Name();
      ++checked;
    }
    for (int i = 0; i < t.ChildCount(); ++i) walk(*t.GetChild(i));
  };
  // Climbs three levels from the button; the name check that follows stops the test if the form's
  // nesting changes.
  Transform& card = *gate()._landscapeSubmitButton->transform().Parent()->Parent()->Parent();
  ASSERT_EQ(card.gameObject().Name(), "Card");
  walk(card);
  // Keeps the walk from passing because it found next to nothing to measure.
  EXPECT_GT(checked, 15);

  // The form as a finger fills it: the corrections land in both layouts' fields as ever.
  gate()._landscapeDayInputField->SetText("31");
  Dropdown& month = *gate()._landscapeMonthDropdown;
  month.Show();
  StepFrame();
  ASSERT_TRUE(month.IsExpanded());
  // Entry 3 is April, counting from January at 0. Picking it is what turns the 31 into 30, as the
  // day's own check is not called here.
  month.ItemRect(3)->gameObject().GetComponent<Button>()->OnClick().Invoke();  // April
  StepFrame();
  EXPECT_EQ(gate()._landscapeDayInputField->GetText(), "30");
  gate()._landscapeYearInputField->SetText("1990");
  // Setting the text does not run the year's check, and submit stays unusable until it has run.
  gate().YearTextOnValidate();
  ASSERT_TRUE(gate()._landscapeSubmitButton->Interactable());
  StepFrame();
  jk::Rect r = gate()._landscapeSubmitButton->rectTransform().ScreenBounds();
  // Taps measure y from the opposite edge to the bounds. On a screen 640 high, a button at y 100
  // and 40 tall has its centre at 120 and is tapped at 520.
  TouchPlayer::Instance().Tap(r.x + r.width / 2, static_cast<float>(Screen::Height()) - (r.y + r.height / 2));
  StepFrames(20);
  EXPECT_FALSE(gate().GateShown()) << "a tap on the shrunken submit button";
  EXPECT_EQ(gate().AgeRange(), Range::EighteenAndOlder);
}

// ---- how the form reads on a phone's screen -------------------------------------------------

struct ScreenCase {
  const char* name;
  int width, height;
  const char* orientation;
};
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class GateLayout : public GateSceneFixture, public ::testing::WithParamInterface<ScreenCase> {
 protected:
  // gtest constructs the fixture before it calls SetUp, so the case's screen size is already in
  // place by then.
  GateLayout() {
    width = GetParam().width;
    height = GetParam().height;
  }

  // Every graphic of the layout shown, as drawn.
  template <typename T>
  std::vector<T*> Shown(GameObject& root) {
    // Parents come before their children, and each object adds at most one component of the type.
    std::vector<T*> found;
    std::function<void(Transform&)> walk = [&](Transform& t) {
      if (!t.gameObject().ActiveInHierarchy()) return;
      if (auto* c = t.gameObject().GetComponent<T>()) found.push_back(c);
      for (int i = 0; i < t.ChildCount(); ++i) walk(*t.GetChild(i));
    };
    walk(root.transform());
    return found;
  }
  // Screen pixels per canvas unit where this rectangle is drawn (the canvas's scale and any
  // panel's shrinking).
  static float PixelsPerUnit(const RectTransform& r) { return r.ScreenBounds().width / r.Size().x; }
  // Both axes must share more than half a pixel. Rows stacked one above the other share their
  // width but no height, and spans of 0 to 100 and 99.6 to 200 share just 0.4, so neither pair
  // counts.
  static bool Overlap(const jk::Rect& a, const jk::Rect& b) {
    return std::min(a.xMax(), b.xMax()) - std::max(a.x, b.x) > 0.5f &&
           std::min(a.yMax(), b.yMax()) - std::max(a.y, b.y) > 0.5f;
  }
};

TEST_P(GateLayout, TextIsReadableWholeAndClearOfTheEdgesWithFieldsOfOneHeight) {
  const ScreenCase& c = GetParam();
  const bool landscape = std::string_view(c.orientation) == "Landscape";
  Settings::Set("UIController", "_deviceOrientationType", c.orientation);
  Engine::Instance().SetRenderEnabled(true);
  BuildScene();
  StepFrames(30);  // the card settles into its size
  ASSERT_TRUE(gate().GateShown());
  GameObject& container = landscape ? *gate()._landscapeContainerGameObject : *gate()._portraitContainerGameObject;
  ASSERT_TRUE(container.ActiveSelf());
  const RectTransform& screen = *container.GetComponent<RectTransform>();  // the canvas's whole area

  std::vector<Text*> texts = Shown<Text>(container);
  ASSERT_GT(texts.size(), 8u);
  for (Text* t : texts) {
    const RectTransform& r = t->rectTransform();
    const std::string& name = t->gameObject().Path();
    if (t->GetText().empty()) continue;  // an empty field's text; its placeholder is checked
    // The floor is in screen pixels, after scaling: 16 units drawn at 0.9 pixels per unit give
    // 14.4 and pass, while 15 units give 13.5 and fail.
    EXPECT_GE(t->FontSize() * PixelsPerUnit(r), 14.0f) << name << " at " << t->FontSize() << " units";
    // Needed size and box are both in canvas units, so no scale enters here.
    Vector2 need = t->TextSize();
    EXPECT_LE(need.y, r.Size().y + 0.5f) << name << ": its lines are cut";
    EXPECT_LE(need.x, r.Size().x + 0.5f) << name << ": its line runs out of its box";
  }

  InputField& day = landscape ? *gate()._landscapeDayInputField : *gate()._portraitDayInputField;
  InputField& year = landscape ? *gate()._landscapeYearInputField : *gate()._portraitYearInputField;
  Dropdown& month = landscape ? *gate()._landscapeMonthDropdown : *gate()._portraitMonthDropdown;
  float monthHeight = month.rectTransform().ScreenBounds().height;
  EXPECT_NEAR(day.rectTransform().ScreenBounds().height, monthHeight, 0.5f);
  EXPECT_NEAR(year.rectTransform().ScreenBounds().height, monthHeight, 0.5f);

  // The card keeps a margin from the screen's edges, and no two of its rows or fields overlap.
  Transform& card = *container.transform().GetChild(0);
  ASSERT_EQ(card.gameObject().Name(), "Card");
  // Ten canvas units turned into pixels, to compare with screen bounds: at a scale of 0.9 the
  // margin is 9 pixels.
  const float margin = 10 * PixelsPerUnit(screen);
  jk::Rect edges = screen.ScreenBounds(), box = card.gameObject().GetComponent<RectTransform>()->ScreenBounds();
  EXPECT_GE(box.x - edges.x, margin);
  EXPECT_GE(edges.xMax() - box.xMax(), margin);
  EXPECT_GE(box.y - edges.y, margin);
  EXPECT_GE(edges.yMax() - box.yMax(), margin);
  int groups = 0;
  for (LayoutGroup* g : Shown<LayoutGroup>(card.gameObject())) {
    Transform& t = g->gameObject().transform();
    // Compares direct children of one group, each pair once: three children give three pairs.
    // Nested groups get their own turn in the outer loop. A child needs a RectTransform, even when
    // it is inactive.
    for (int i = 0; i < t.ChildCount(); ++i)
      for (int j = i + 1; j < t.ChildCount(); ++j) {
        auto* a = t.GetChild(i)->gameObject().GetComponent<RectTransform>();
        auto* b = t.GetChild(j)->gameObject().GetComponent<RectTransform>();
        EXPECT_FALSE(Overlap(a->ScreenBounds(), b->ScreenBounds()))
            << a->gameObject().Path() << " and " << b->gameObject().Name();
      }
    ++groups;
  }
  // Without this, a card in which no groups were found would pass the overlap check.
  EXPECT_GE(groups, 2);

  // The open list keeps the same margin and shows that it scrolls.
  month.Show();
  StepFrames(2);
  ASSERT_TRUE(month.IsExpanded());
  jk::Rect list = month.ListScrollRect()->GetComponent<RectTransform>()->ScreenBounds();
  EXPECT_GE(list.x - edges.x, margin);
  EXPECT_GE(edges.xMax() - list.xMax(), margin);
  EXPECT_GE(list.y - edges.y, margin);
  EXPECT_GE(edges.yMax() - list.yMax(), margin);
  EXPECT_NE(month.ScrollHandle(), nullptr);
  ASSERT_NE(month.FadeBottom(), nullptr);
  EXPECT_TRUE(month.FadeBottom()->Enabled()) << "months below the window";
  // Goes by index through all twelve months, so labels scrolled out of the window are held to the
  // same 14 pixels.
  for (int i = 0; i < 12; ++i) {
    Text* label = month.ItemRect(i)->gameObject().GetComponentInChildren<Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_GE(label->FontSize() * PixelsPerUnit(label->rectTransform()), 14.0f) << label->GetText();
  }
}

// All five screens are taller than wide, including those that show the landscape form. The names
// become part of the test names, so they must be unique and free of spaces and dashes.
INSTANTIATE_TEST_SUITE_P(Screens, GateLayout,
                         ::testing::Values(ScreenCase{"SmallPhone", 360, 640, "Portrait"},
                                           ScreenCase{"TallPhone", 390, 844, "Portrait"},
                                           ScreenCase{"Tablet", 1200, 1600, "Portrait"},
                                           ScreenCase{"SmallPhoneLandscapeForm", 360, 640, "Landscape"},
                                           ScreenCase{"TabletLandscapeForm", 1200, 1600, "Landscape"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace jk::testing
