// The tutorial pages as the game builds them: when the game screen offers them, the paused
// round behind them, the dots, buttons and animations per page, and a book of one page.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "ui/ScreenFixture.h"
#include "ui/TutorialPanel.h"
#include "ui/UITutorial.h"
#include "ui/animation/UIScrollRectSnapScroll.h"

namespace jk {
namespace {

class TutorialPagesTest : public testing::ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    ui()._uiTutorial = UITutorial::Instance();  // the real screen instead of the stand-in
    tutorial()._tutorialEnabled = true;
  }

  UITutorial& tutorial() { return *UITutorial::Instance(); }
  bool Usable(GameObject* button) {
    return button->ActiveInHierarchy() && button->GetComponent<Button>()->IsInteractable();
  }
  bool Selected(const UITutorial& t, int dot) {
    return t.TutorialPageIndexArray()[dot]->GetColor() == t._selectedTutorialPageIndexData.Color &&
           t.TutorialPageIndexArray()[dot]->transform().LocalScale().x == t._selectedTutorialPageIndexData.Scale.x;
  }
  // What the player sees on page `page` of three: which dot is drawn apart, which
  // buttons can be used and which page moves.
  void ExpectPage(int page) {
    SCOPED_TRACE("page " + std::to_string(page));
    UITutorial& t = tutorial();
    EXPECT_EQ(t.CurrentTutorialPageIndex(), page);
    EXPECT_EQ(t.SnapScroll()->CurrentPage(), page);
    for (int dot = 0; dot < 3; ++dot) EXPECT_EQ(Selected(t, dot), dot == page) << "dot " << dot;
    for (int p = 0; p < 3; ++p) EXPECT_EQ(t.PageAnimating(p), p == page) << "animations of page " << p;
    EXPECT_EQ(Usable(t._previousTutorialPageButtonGameObject), page != 0);
    EXPECT_EQ(Usable(t._nextTutorialPageButtonGameObject), page != 2);
    EXPECT_EQ(t._playGameButtonGameObject->ActiveSelf(), page == 2);
  }
};

TEST_F(TutorialPagesTest, TheGameScreenOffersThemOnlyWhenBothSwitchesAndTheKindAllow) {
  using Kind = UITutorial::DisplayType;
  struct Case {
    bool master, player;
    Kind kind;
    int roundsBefore;  // rounds already started in this run
    bool shown;
  };
  const Case cases[] = {
      {true, true, Kind::FirstLaunch, 0, true},  {true, true, Kind::FirstLaunch, 1, false},
      {true, true, Kind::Always, 4, true},       {true, false, Kind::FirstLaunch, 0, false},
      {true, false, Kind::Always, 4, false},     {false, true, Kind::Always, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.master << c.player << static_cast<int>(c.kind) << c.roundsBefore);
    game().ResetGamePlayCounter();
    for (int i = 0; i < c.roundsBefore; ++i) game().IncrementGamePlayCounter();
    tutorial()._tutorialEnabled = c.master;
    tutorial()._displayType = c.kind;
    Save::Data().TutorialEnabled = c.player;
    ui().DisplayUIGame();
    EXPECT_EQ(ui().ActiveUI(), c.shown ? UI::Tutorial : UI::Game);
    EXPECT_EQ(Time::TimeScale(), c.shown ? 0 : 1);
    if (c.shown) ui().UIHide();  // the play button
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"Display", "Game"}));
    EXPECT_EQ(Time::TimeScale(), 1);
    ui().DisplayUIPause();
    ui().DisplayUIMainMenu();
  }
}

TEST_F(TutorialPagesTest, ThreePagesTurnWithTheirDotsButtonsAndAnimations) {
  UITutorial& t = tutorial();
  ASSERT_EQ(t.MaxTutorialPages(), 3);
  ASSERT_EQ(t.TutorialPageIndexArray().size(), 3u);
  EXPECT_EQ(t.TutorialPageIndexArray()[1]->gameObject().Name(), "Tutorial Page Selected (2)");
  EXPECT_EQ(t.TutorialPageIndexArray()[2]->gameObject().Name(), "Tutorial Page Selected (3)");
  Reach(UI::Game);
  ASSERT_EQ(ui().ActiveUI(), UI::Tutorial);
  StepFrames(10);
  ExpectPage(0);
  t.NextTutorialPage();
  ExpectPage(1);
  t.NextTutorialPage();
  ExpectPage(2);
  t.NextTutorialPage();  // the last page stays
  ExpectPage(2);
  t.PreviousTutorialPage();
  ExpectPage(1);
  // The back key does nothing here; play closes the pages and the round goes on.
  PressBack();
  EXPECT_EQ(ui().ActiveUI(), UI::Tutorial);
  ui().UIHide();
  EXPECT_EQ(ui().ActiveUI(), UI::Game);
  EXPECT_EQ(Time::TimeScale(), 1);
  EXPECT_EQ(t.CurrentTutorialPageIndex(), 0);
  EXPECT_EQ(t.SnapScroll()->CurrentPage(), 0);
  EXPECT_FALSE(t.PageAnimating(0));
  // Shown again, it opens on the first page with its animation running.
  ui().DisplayUITutorial();
  ExpectPage(0);
}

TEST_F(TutorialPagesTest, ABookOfOnePageHasNoDotsNorTurnsAndPlaysAtOnce) {
  std::string path = ::testing::TempDir() + "jk-one-tutorial-page.json";
  std::ofstream(path) << R"({"Pages": [{"Title": "Tap to stop", "Text": "Tap a car.",
                           "Picture": "art/ui/tutorial/page_tap.svg"}]})";
  UITutorial& one = TutorialPanel::Build(*ui().transform().GetChild(0), 2, path);
  StepFrame();
  one.Display(true);
  EXPECT_EQ(one.MaxTutorialPages(), 1);
  EXPECT_FALSE(one._tutorialPageIndexContainer->gameObject().ActiveSelf());
  EXPECT_FALSE(one._previousTutorialPageButtonGameObject->ActiveSelf());
  EXPECT_FALSE(one._nextTutorialPageButtonGameObject->ActiveSelf());
  EXPECT_TRUE(one._playGameButtonGameObject->ActiveSelf());
  EXPECT_EQ(Time::TimeScale(), 0);
  one.Hide(true);
  EXPECT_EQ(Time::TimeScale(), 1);
}

}  // namespace
}  // namespace jk
