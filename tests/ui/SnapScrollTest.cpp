// The pager over a scroll view: its whole-unit page grid, the glide on game time, the swipe
// rules and the page buttons. Drags are played straight into the pager's callbacks with the
// content moved between them, as the scroll view would move it under a finger.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/AssetController.h"
#include "audio/AudioController.h"
#include "platform/audio/AudioOutput.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "support/EngineFixture.h"
#include "support/TraceFile.h"
#include "ui/animation/UIScrollRectSnapScroll.h"

namespace jk {
namespace {

// Holds one pager at a time: Build points content and pager at the newest objects, and the helpers
// work through those two pointers. A test that loops over cases therefore destroys the old pager
// and steps a frame before it builds the next.
class SnapScrollTest : public testing::EngineFixture {
 protected:
  void SetUp() override {
    Settings::Clear();
    EngineFixture::SetUp();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The file carries the test's name, so the events read back by Clicks and PageEvents belong to
    // this test.
    tracePath = ::testing::TempDir() + "jk-snap-" + info->name() + ".jsonl";
    ASSERT_TRUE(Trace::Open(tracePath));
    GameObject::Create("AssetController").AddComponent<AssetController>();
    GameObject::Create("AudioController").AddComponent<AudioController>();
    // Emptied last, so messages from the set-up above cannot be taken for something the pager
    // logged.
    Log::Clear();
  }
  void TearDown() override {
    // A test may stop the game clock, so it is set running again here.
    Time::SetTimeScale(1);
    Trace::Close();
    AudioOutput::Instance().Shutdown();
    EngineFixture::TearDown();
  }

  // A viewport of the given size with the given number of pages, and page buttons whose
  // pictures fade.
  UIScrollRectSnapScroll& Build(int pages, Vector2 viewport, bool horizontal = true, bool vertical = false) {
    GameObject& view = GameObject::Create("Pager");
    view.SetActive(false);  // the pager wakes once its editor values are in
    RectTransform& viewRect = view.AddComponent<RectTransform>();
    viewRect.SetSizeDelta(viewport);
    ScrollRect& scroll = view.AddComponent<ScrollRect>();
    scroll.SetHorizontal(horizontal);
    scroll.SetVertical(vertical);
    // With unrestricted movement and no inertia the scroll rect neither pulls the content back nor
    // carries it on, so the position changes come from the pager or from Swipe.
    scroll.SetMovementType(ScrollRect::MovementType::Unrestricted);
    scroll.SetInertia(false);
    GameObject& contentObject = GameObject::Create("Content", &view.transform());
    content = &contentObject.AddComponent<RectTransform>();
    scroll.SetContent(content);
    // Created in order, so child i of the content is page i, which the layout test relies on.
    for (int i = 0; i < pages; ++i)
      GameObject::Create("Page" + std::to_string(i), &contentObject.transform()).AddComponent<RectTransform>();
    auto button = [](const char* name) -> Button& {
      GameObject& g = GameObject::Create(name);
      g.AddComponent<RectTransform>();
      return g.AddComponent<Button>();
    };
    auto picture = [](Button& b) -> Image& {
      GameObject& g = GameObject::Create("Arrow", &b.transform());
      g.AddComponent<RectTransform>();
      return g.AddComponent<Image>();
    };
    // Both buttons are root objects and not children of the pager, so destroying the pager does
    // not take them along. Each Build makes a new pair.
    Button& previous = button("PreviousPage");
    Button& next = button("NextPage");
    Image& previousArrow = picture(previous);
    Image& nextArrow = picture(next);
    pager = &view.AddComponent<UIScrollRectSnapScroll>();
    pager->_previousPageButton = &previous;
    pager->_nextPageButton = &next;
    pager->_previousPageButtonChildImage = &previousArrow;
    pager->_nextPageButtonChildImage = &nextArrow;
    view.SetActive(true);
    return *pager;
  }

  // Enough frames for a glide to land, so callers can compare the final position exactly.
  void Glide() { StepFrames(60); }
  float ContentX() const { return content->AnchoredPosition().x; }
  float ContentY() const { return content->AnchoredPosition().y; }

  // Begin, the first drag event, the content moved by dx, the end, after the given seconds.
  void Swipe(float dx, double seconds = 0.1) {
    // Only the pager gets these callbacks, so the content has to be moved by hand. The first
    // OnDrag comes before the move and the second after it. A negative dx carries the content
    // left, towards later pages, and the wait between begin and end decides whether the swipe
    // counts as quick.
    PointerEventData e;
    pager->OnBeginDrag(e);
    pager->OnDrag(e);
    content->SetAnchoredPosition({ContentX() + dx, ContentY()});
    StepSeconds(seconds);
    pager->OnDrag(e);
    pager->OnEndDrag(e);
  }

  // Reads the trace from its beginning, so the count grows over the whole test and callers
  // subtract a count taken earlier.
  int Clicks() {
    int n = 0;
    for (const auto& s : testing::ReadTraceEvents(tracePath, "sound"))
      if (s.value("type", "") == "ButtonClick") ++n;
    return n;
  }
  // Pages in the order they were traced. An event without a page field comes back as -1, so it
  // fails a comparison instead of going unnoticed.
  std::vector<int> PageEvents() {
    std::vector<int> out;
    for (const auto& p : testing::ReadTraceEvents(tracePath, "page")) out.push_back(p.value("page", -1));
    return out;
  }

  std::string tracePath;
  RectTransform* content = nullptr;
  UIScrollRectSnapScroll* pager = nullptr;
};

TEST_F(SnapScrollTest, PagesLieOnAWholeUnitGridAndTheFirstShowsAfterTheGlide) {
  struct Case {
    int pages;
    Vector2 viewport;
    bool horizontal;
    Vector2 contentSize, contentStart;
    std::vector<float> pageAt, stored;  // along the paging axis
  };
  // The content is pages times viewport long and starts at half its length. Three pages of 300
  // give 900 and 450, with page centres at -450 + 150 + 300 * i; the stored value is the negated
  // centre, the content position that brings the page to the middle. For 301.7 the unit is 301 and
  // its half 150, so the first centre is -301 + 150 = -151. Vertical pages run downwards, hence
  // 100 before -100.
  const Case cases[] = {
      {3, {300, 200}, true, {900, 0}, {450, 0}, {-300, 0, 300}, {300, 0, -300}},
      // Odd sizes are cut to whole units first; halves truncate.
      {2, {301.7f, 90}, true, {602, 0}, {301, 0}, {-151, 150}, {151, -150}},
      {2, {120, 200}, false, {0, 400}, {0, 200}, {100, -100}, {-100, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pages * 1000 + c.viewport.x);
    Build(c.pages, c.viewport, c.horizontal, !c.horizontal);
    EXPECT_EQ(content->SizeDelta(), c.contentSize);
    EXPECT_EQ(content->AnchoredPosition(), c.contentStart);  // before any frame
    ASSERT_EQ(pager->PagePositionList().size(), c.stored.size());
    for (size_t i = 0; i < c.stored.size(); ++i) {
      Vector2 page = content->transform().GetChild(static_cast<int>(i))->gameObject().GetComponent<RectTransform>()
                         ->AnchoredPosition();
      EXPECT_EQ(c.horizontal ? page.x : page.y, c.pageAt[i]) << "page " << i;
      Vector2 stored = pager->PagePositionList()[i];
      EXPECT_EQ(c.horizontal ? stored.x : stored.y, c.stored[i]) << "page " << i;
    }
    // The content starts half its length away from the centre, so reaching the first page already
    // takes a glide.
    Glide();
    EXPECT_EQ(pager->CurrentPage(), 0);
    EXPECT_FALSE(pager->Gliding());
    EXPECT_EQ(c.horizontal ? ContentX() : ContentY(), c.stored[0]);
    GameObject::Destroy(&pager->gameObject());
    StepFrame();
  }
}

TEST_F(SnapScrollTest, BothDirectionsAreReportedAndPagedAcross) {
  Build(2, {300, 200}, true, true);
  EXPECT_TRUE(pager->Horizontal());
  bool logged = false;
  // The log was emptied in SetUp, so a match within the last 20 lines was written during this
  // test.
  for (const std::string& line : Log::Recent(20))
    logged |= line.find("Do not set both horizontal and vertical direction, choose only one. Defaulting to "
                        "horizontal.") != std::string::npos;
  EXPECT_TRUE(logged);
}

TEST_F(SnapScrollTest, AShortQuickSwipeTurnsOnePageWithAClickAndAnyOtherDragSettlesQuietly) {
  struct Case {
    const char* what;
    int fromPage;
    float dx;
    double seconds;
    int page;
    int clicks;
  };
  // Pages rest at 300, 0 and -300. From page 0 a drag of -400 ends at -100, which is 100 from page
  // 1 and 200 from page 2; a drag of -460 ends at -160, 160 from page 1 but 140 from page 2. From
  // page 1 a slow -200 is nearer to page 2, while -140 is still nearer to page 1.
  const Case cases[] = {
      {"40 to the left", 0, -40, 0.1, 1, 1},
      {"40 to the right", 1, 40, 0.1, 0, 1},
      {"to the right on the first page", 0, 40, 0.1, 0, 1},
      {"the distance threshold itself is not a swipe", 1, -3, 0.1, 1, 0},
      {"wider than a page: the nearest", 0, -400, 0.1, 1, 0},
      {"wider than a page, nearer the third", 0, -460, 0.1, 2, 0},
      {"slower than the threshold, nearer the third", 1, -200, 1.5, 2, 0},
      {"slower than the threshold, back to where it was", 1, -140, 1.5, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build(3, {300, 200});
    pager->_fastSwipeThresholdTime = 1;  // a short wait stands for a slow finger
    // Puts the pager at rest on the starting page, so the swipe is measured from a known position.
    pager->SetPageNoAnimation(c.fromPage);
    Glide();
    int before = Clicks();
    Swipe(c.dx, c.seconds);
    EXPECT_EQ(pager->CurrentPage(), c.page);
    EXPECT_EQ(Clicks() - before, c.clicks);
    Glide();
    EXPECT_EQ(ContentX(), pager->PagePositionList()[c.page].x);
    EXPECT_EQ(pager->_previousPageButton->Interactable(), c.page != 0);
    EXPECT_EQ(pager->_nextPageButton->Interactable(), c.page != 2);
    GameObject::Destroy(&pager->gameObject());
    StepFrame();
  }
}

// The click answers the press and not a page turn, so it sounds even when there is no further
// page.
TEST_F(SnapScrollTest, NextPageOnTheLastPageClicksAndStaysWithTheNextButtonFaded) {
  Build(3, {300, 200});
  pager->LastPageNoAnimation();
  EXPECT_EQ(ContentX(), -300);
  int before = Clicks();
  pager->NextPage();
  Glide();
  EXPECT_EQ(Clicks() - before, 1);
  EXPECT_EQ(pager->CurrentPage(), 2);
  EXPECT_EQ(ContentX(), -300);
  EXPECT_FALSE(pager->_nextPageButton->Interactable());
  EXPECT_FLOAT_EQ(pager->_nextPageButtonChildImage->GetColor().a, 0.6f);
  EXPECT_TRUE(pager->_previousPageButton->Interactable());
  EXPECT_FLOAT_EQ(pager->_previousPageButtonChildImage->GetColor().a, 1);
  pager->FirstPageNoAnimation();
  EXPECT_FALSE(pager->_previousPageButton->Interactable());
  EXPECT_FLOAT_EQ(pager->_previousPageButtonChildImage->GetColor().a, 0.6f);
  EXPECT_FLOAT_EQ(pager->_nextPageButtonChildImage->GetColor().a, 1);
  // One event for each jump that changed the page. Neither the first layout on page 0 nor the
  // NextPage that stayed on page 2 adds one.
  EXPECT_EQ(PageEvents(), (std::vector<int>{2, 0}));
}

TEST_F(SnapScrollTest, TheGlideWaitsWhileTheGameIsPausedButAJumpDoesNot) {
  Build(3, {300, 200});
  Glide();
  Time::SetTimeScale(0);
  pager->SetPage(1);
  StepFrames(30);
  // Still the resting place of page 0: the glide to page 1 has been requested but gets no game
  // time.
  EXPECT_EQ(ContentX(), 300);
  EXPECT_TRUE(pager->Gliding());
  pager->SetPageNoAnimation(2);
  EXPECT_EQ(ContentX(), -300);
  // Leads from page 2 to page 1, but the content stays at -300 until the time scale is back at 1.
  pager->PreviousPage();
  StepFrames(30);
  EXPECT_EQ(ContentX(), -300);
  Time::SetTimeScale(1);
  Glide();
  EXPECT_EQ(ContentX(), 0);
  EXPECT_EQ(pager->CurrentPage(), 1);
  // Out of range: the glides clamp, a jump to nowhere is refused.
  pager->SetPage(7);
  Glide();
  EXPECT_EQ(pager->CurrentPage(), 2);
  pager->SetPageNoAnimation(-1);
  EXPECT_EQ(pager->CurrentPage(), 2);
  EXPECT_EQ(ContentX(), -300);
}

TEST_F(SnapScrollTest, AViewportThatChangesSizeIsLaidOutAgainOnItsPage) {
  Build(3, {300, 200});
  pager->SetPageNoAnimation(1);
  // At 200 wide the content becomes 3 * 200 = 600 and the last page rests at -200. The middle page
  // of three rests at 0 for either width.
  pager->gameObject().GetComponent<RectTransform>()->SetSizeDelta({200, 200});
  StepFrame();
  EXPECT_EQ(content->SizeDelta().x, 600);
  EXPECT_EQ(pager->PagePositionList()[2].x, -200);
  EXPECT_EQ(ContentX(), 0);
  EXPECT_EQ(pager->CurrentPage(), 1);
}

}  // namespace
}  // namespace jk
