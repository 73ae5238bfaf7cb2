// The age gate in the scene it guards: what a child's answer hides on the main menu, and the
// landscape layout on the game's portrait screen.
#include <gtest/gtest.h>

#include <map>

#include "ads/CrossPromotion.h"
#include "ads/GameObjectDisabledOnUnderAge.h"
#include "ads/GateSceneFixture.h"
#include "platform/core/ScriptCommands.h"
#include "platform/device/Screen.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace jk::testing {
namespace {

constexpr int kJuly = 6;

std::map<std::string, GameObject*> CrossPromotions() {
  std::map<std::string, GameObject*> found;
  SceneManager::Instance().ForEachScene([&](Scene& scene) {
    scene.ForEachObject([&](GameObject& g) {
      if (g.GetComponent<CrossPromotion>()) found[g.Name()] = &g;
    });
  });
  return found;
}

bool OnScreen(const jk::Rect& r) {
  return r.x < Screen::Width() && r.x + r.width > 0 && r.y < Screen::Height() && r.y + r.height > 0;
}

struct AnswerCase {
  const char* who;
  const char* birthYear;
  bool promotionsKept;
};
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
    EXPECT_EQ(&promotion.RawIconImage()->gameObject().transform().Parent()->gameObject(), &place) << name;
    EXPECT_NE(place.GetComponent<GameObjectDisabledOnUnderAge>(), nullptr) << name;
    EXPECT_TRUE(place.transform().Parent()->gameObject().ActiveInHierarchy()) << "the menu is up";
    // Only the place the promotion uses is kept, and only for a player of 13 or more.
    const bool used = std::string_view(name) == "CrossPromotionBottomGameObject";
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
  Engine::Instance().SetRenderEnabled(true);
  BuildScene();
  StepFrames(2);
  ASSERT_TRUE(gate().GateShown());
  ASSERT_TRUE(gate()._landscapeContainerGameObject->ActiveSelf());
  ASSERT_FALSE(gate()._portraitContainerGameObject->ActiveSelf());
  ASSERT_LT(Screen::Width(), Screen::Height());

  int checked = 0;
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
  Transform& card = *gate()._landscapeSubmitButton->transform().Parent()->Parent()->Parent();
  ASSERT_EQ(card.gameObject().Name(), "Card");
  walk(card);
  EXPECT_GT(checked, 15);

  // The form as a finger fills it: the corrections land in both layouts' fields as ever.
  gate()._landscapeDayInputField->SetText("31");
  Dropdown& month = *gate()._landscapeMonthDropdown;
  month.Show();
  StepFrame();
  ASSERT_TRUE(month.IsExpanded());
  month.ItemRect(3)->gameObject().GetComponent<Button>()->OnClick().Invoke();  // April
  StepFrame();
  EXPECT_EQ(gate()._landscapeDayInputField->GetText(), "30");
  gate()._landscapeYearInputField->SetText("1990");
  gate().YearTextOnValidate();
  ASSERT_TRUE(gate()._landscapeSubmitButton->Interactable());
  StepFrame();
  jk::Rect r = gate()._landscapeSubmitButton->rectTransform().ScreenBounds();
  TouchPlayer::Instance().Tap(r.x + r.width / 2, static_cast<float>(Screen::Height()) - (r.y + r.height / 2));
  StepFrames(20);
  EXPECT_FALSE(gate().GateShown()) << "a tap on the shrunken submit button";
  EXPECT_EQ(gate().AgeRange(), Range::EighteenAndOlder);
}

}  // namespace
}  // namespace jk::testing
