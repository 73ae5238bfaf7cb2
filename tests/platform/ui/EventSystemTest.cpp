#include <gtest/gtest.h>

#include "UiTestKit.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"

namespace jk::uitest {
namespace {

GameObject* HitAt(Vector2 p) {
  UiRaycastHit hit;
  return Canvas::RaycastAll(p, &hit) ? hit.gameObject : nullptr;
}

std::string NameAt(Vector2 p) {
  GameObject* g = HitAt(p);
  return g ? g->Name() : "(nothing)";
}

TEST_F(UiTest, LaterSiblingsAndChildrenAreOnTop) {
  ImageBox("Back", root->transform(), 0, 0, 200, 200);
  Image& front = ImageBox("Front", root->transform(), 100, 100, 200, 200);
  ImageBox("Child", front.transform(), 50, 50, 20, 20);
  EXPECT_EQ(NameAt({50, 50}), "Back");
  EXPECT_EQ(NameAt({120, 120}), "Front");
  EXPECT_EQ(NameAt({160, 160}), "Child");
  front.transform().SetAsFirstSibling();
  EXPECT_EQ(NameAt({120, 120}), "Back");
  EXPECT_EQ(NameAt({160, 160}), "Back");  // the child went down with its parent
  EXPECT_EQ(NameAt({250, 250}), "Front");
  EXPECT_EQ(NameAt({400, 400}), "(nothing)");
}

TEST_F(UiTest, OnlyVisibleRaycastTargetsCatchTouches) {
  ImageBox("Below", root->transform(), 0, 0, 300, 300);
  Image& label = ImageBox("NotATarget", root->transform(), 0, 0, 100, 100);
  label.SetRaycastTarget(false);
  Image& off = ImageBox("Inactive", root->transform(), 100, 0, 100, 100);
  off.gameObject().SetActive(false);
  Image& gone = ImageBox("Disabled", root->transform(), 200, 0, 100, 100);
  gone.SetEnabled(false);
  Image& hidden = ImageBox("ScaledToZero", root->transform(), 0, 100, 100, 100);
  hidden.rectTransform().SetLocalScale({0, 0, 0});
  Image& clear = ImageBox("Transparent", root->transform(), 100, 100, 100, 100);
  clear.SetColor({0, 0, 0, 0});  // an invisible blocker still blocks, as designers use it
  EXPECT_EQ(NameAt({50, 50}), "Below");
  EXPECT_EQ(NameAt({150, 50}), "Below");
  EXPECT_EQ(NameAt({250, 50}), "Below");
  EXPECT_EQ(NameAt({50, 150}), "Below");
  EXPECT_EQ(NameAt({150, 150}), "Transparent");
}

// Game code asks from its Update, which runs before the UI's event stage has seen the touch;
// a finger stays the UI's (or the game's) for the whole gesture, wherever it moves.
TEST_F(UiTest, AFingerIsOverTheUiFromTheFrameItLandsUntilItLifts) {
  ImageBox("Button", root->transform(), 0, 0, 100, 100);
  ImageBox("Label", root->transform(), 200, 0, 100, 100).SetRaycastTarget(false);
  struct Case { Vector2 at; bool over; };
  const Case cases[] = {{{50, 50}, true}, {{250, 50}, false}, {{400, 400}, false}};
  for (const Case& c : cases) {
    Input::QueueTouch(Input::RawKind::Down, 1, c.at);
    Input::BeginFrame(1.0f / 60.0f);
    EXPECT_EQ(events->IsPointerOverGameObject(1), c.over) << c.at.x << " as it lands";
    events->Process();
    MoveTo(c.over ? Vector2{400, 400} : Vector2{50, 50});
    EXPECT_EQ(events->IsPointerOverGameObject(1), c.over) << c.at.x << " moved across";
    EXPECT_FALSE(events->IsPointerOverGameObject(2));  // no such finger
    Up({400, 400});
    EXPECT_FALSE(events->IsPointerOverGameObject(1)) << c.at.x << " lifted";
  }
}

TEST_F(UiTest, MasksClipTouchesToTheirRectangle) {
  ImageBox("Below", root->transform(), 0, 0, 400, 400);
  RectTransform& viewport = Box("Viewport", root->transform(), 100, 100, 100, 100);
  viewport.gameObject().AddComponent<RectMask2D>();
  ImageBox("Content", viewport.transform(), -100, -100, 300, 300);
  EXPECT_EQ(NameAt({150, 150}), "Content");
  EXPECT_EQ(NameAt({50, 50}), "Below");  // the content is there, but masked out
  EXPECT_EQ(NameAt({250, 250}), "Below");
}

TEST_F(UiTest, HigherSortingOrderCanvasWinsWhateverWasMadeFirst) {
  GameObject& top = GameObject::Create("Overlay");
  top.AddComponent<Canvas>().SetSortingOrder(10);
  ImageBox("OnOverlay", top.transform(), 0, 0, 100, 100);
  ImageBox("OnMain", root->transform(), 0, 0, 100, 100);
  EXPECT_EQ(NameAt({50, 50}), "OnOverlay");
  top.GetComponent<Canvas>()->SetSortingOrder(-1);
  EXPECT_EQ(NameAt({50, 50}), "OnMain");
  GameObject::DestroyImmediate(&top);
}

struct Clicks {
  int count = 0;
  void Watch(Button& b) {
    b.OnClick().AddListener([this] { ++count; });
  }
};

TEST_F(UiTest, ButtonsClickOnTapOnlyWhenInteractableAndOnTop) {
  Image& img = ImageBox("Play", root->transform(), 0, 0, 100, 100);
  Button& play = img.gameObject().AddComponent<Button>();
  Clicks clicks;
  clicks.Watch(play);
  Tap({50, 50});
  EXPECT_EQ(clicks.count, 1);

  play.SetInteractable(false);
  EXPECT_EQ(img.CanvasTint(), play.Colors().disabledColor);
  Tap({50, 50});
  EXPECT_EQ(clicks.count, 1);
  play.SetInteractable(true);
  EXPECT_EQ(img.CanvasTint(), play.Colors().normalColor);

  // A disabled button over another still covers it: neither reacts.
  Image& cover = ImageBox("Cover", root->transform(), 0, 0, 100, 100);
  Button& coverButton = cover.gameObject().AddComponent<Button>();
  coverButton.SetInteractable(false);
  Clicks coverClicks;
  coverClicks.Watch(coverButton);
  Tap({50, 50});
  EXPECT_EQ(clicks.count, 1);
  EXPECT_EQ(coverClicks.count, 0);
}

TEST_F(UiTest, PressedTintShowsWhileTheFingerIsDownAndOver) {
  Image& img = ImageBox("B", root->transform(), 0, 0, 100, 100);
  Button& b = img.gameObject().AddComponent<Button>();
  Clicks clicks;
  clicks.Watch(b);
  Down({50, 50});
  EXPECT_EQ(img.CanvasTint(), b.Colors().pressedColor);
  MoveTo({60, 50});
  EXPECT_EQ(img.CanvasTint(), b.Colors().pressedColor);
  MoveTo({300, 300});  // slid off: released look, and lifting there is no click
  EXPECT_EQ(img.CanvasTint(), b.Colors().normalColor);
  Up({300, 300});
  EXPECT_EQ(clicks.count, 0);
}

TEST_F(UiTest, ClickHandlerOnAParentReceivesTapsOnItsChildren) {
  Image& img = ImageBox("Button", root->transform(), 0, 0, 200, 100);
  Button& b = img.gameObject().AddComponent<Button>();
  ImageBox("Label", img.transform(), 10, 10, 100, 50);  // raycast target on top of the button
  Clicks clicks;
  clicks.Watch(b);
  Tap({20, 20});
  EXPECT_EQ(clicks.count, 1);
}

// A vertical list of buttons inside a masked scroll view.
struct ScrollFixture {
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  Button* button = nullptr;
};

ScrollFixture MakeScroll(UiTest& t, RectTransform& parent) {
  ScrollFixture f;
  Image& view = t.ImageBox("ScrollView", parent.transform(), 0, 0, 200, 200);
  view.gameObject().AddComponent<RectMask2D>();
  f.scroll = &view.gameObject().AddComponent<ScrollRect>();
  f.scroll->SetHorizontal(false);
  f.content = &t.Rect("Content", view.transform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 600});
  f.scroll->SetContent(f.content);
  Image& b = t.ImageBox("Row", f.content->transform(), 0, -100, 200, 100);
  b.rectTransform().SetAnchors({0, 1}, {0, 1});
  f.button = &b.gameObject().AddComponent<Button>();
  return f;
}

TEST_F(UiTest, ADragThatStartsOnAButtonScrollsTheViewInsteadOfClicking) {
  ScrollFixture f = MakeScroll(*this, *root);
  Clicks clicks;
  clicks.Watch(*f.button);
  int begins = 0, ends = 0;
  f.scroll->OnBeginDragEvent().AddListener([&](PointerEventData&) { ++begins; });
  f.scroll->OnEndDragEvent().AddListener([&](PointerEventData&) { ++ends; });

  Tap({100, 150});
  EXPECT_EQ(clicks.count, 1);
  EXPECT_EQ(f.content->AnchoredPosition(), (Vector2{0, 0}));

  Drag({100, 150}, {100, 210});
  EXPECT_EQ(clicks.count, 1) << "the drag must not click the button it started on";
  EXPECT_EQ(begins, 1);
  EXPECT_EQ(ends, 1);
  // The content follows the finger from where the drag began (past the 10 px threshold,
  // at the second 6 px step), so it does not jump when the drag starts.
  EXPECT_NEAR(f.content->AnchoredPosition().y, 48, 1e-3f);
  EXPECT_FALSE(f.button->CurrentSelectionState() == Selectable::SelectionState::Pressed);
}

// A screen scales its panel in from nothing; the list inside must stay where it was put,
// at the top or part way down, through every frame of it (the ease overshoots past 1).
TEST_F(UiTest, AScrollViewStaysPutWhileItsPanelScalesInFromZero) {
  RectTransform& panel = Rect("Panel", root->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  ScrollFixture f = MakeScroll(*this, panel);
  int changes = 0;
  f.scroll->OnValueChanged().AddListener([&](Vector2) { ++changes; });
  const float scales[] = {0, 0, 1e-4f, 0.01f, 0.3f, 0.8f, 1.08f, 1.02f, 1, 1};
  for (float start : {0.0f, 150.0f}) {
    f.content->SetAnchoredPosition({0, start});
    f.scroll->StepMotion(1.0f / 60.0f);
    const float normalized = f.scroll->VerticalNormalizedPosition();
    changes = 0;
    for (float s : scales) {
      panel.transform().SetLocalScale({s, s, 1});
      canvas->Rebuild();
      f.scroll->StepMotion(1.0f / 60.0f);
      EXPECT_EQ(f.content->AnchoredPosition().y, start) << "at scale " << s;
      EXPECT_EQ(f.scroll->Velocity().y, 0) << "from " << start << " at scale " << s;
    }
    EXPECT_NEAR(f.scroll->VerticalNormalizedPosition(), normalized, 1e-4f) << "from " << start;
    EXPECT_EQ(changes, 0) << "from " << start;
  }
}

TEST_F(UiTest, MovesBelowTheDragThresholdStillClick) {
  ScrollFixture f = MakeScroll(*this, *root);
  events->SetPixelDragThreshold(10);
  Clicks clicks;
  clicks.Watch(*f.button);
  Drag({100, 150}, {100, 158}, 4);
  EXPECT_EQ(clicks.count, 1);
  EXPECT_EQ(f.content->AnchoredPosition().y, 0);
}

TEST_F(UiTest, ScrollViewGlidesAfterAFlingAndSpringsBackPastTheEnd) {
  ScrollFixture f = MakeScroll(*this, *root);
  // A quick upward fling: the Update half of each frame runs alongside the input.
  Vector2 a{100, 50}, b{100, 150};
  Down(a);
  for (int i = 1; i <= 5; ++i) {
    f.scroll->StepMotion(1.0f / 60.0f);
    MoveTo(Vector2::Lerp(a, b, static_cast<float>(i) / 5.0f));
  }
  f.scroll->StepMotion(1.0f / 60.0f);
  Up(b);
  float released = f.content->AnchoredPosition().y;
  EXPECT_NEAR(released, 80, 1e-3f);  // the first 20 px step crossed the drag threshold
  EXPECT_GT(f.scroll->Velocity().y, 500);
  for (int i = 0; i < 30; ++i) f.scroll->StepMotion(1.0f / 60.0f);
  EXPECT_GT(f.content->AnchoredPosition().y, released + 50) << "inertia carries it on";
  for (int i = 0; i < 600; ++i) f.scroll->StepMotion(1.0f / 60.0f);
  EXPECT_EQ(f.scroll->Velocity(), (Vector2{0, 0}));
  float rest = f.content->AnchoredPosition().y;
  EXPECT_GT(rest, released + 50);
  EXPECT_LT(rest, 400);

  // Flung hard, it runs past the far end (600 of content in a 200 view: 400 up) and
  // springs back to it.
  f.scroll->SetVelocity({0, 3000});
  float peak = 0;
  for (int i = 0; i < 600; ++i) {
    f.scroll->StepMotion(1.0f / 60.0f);
    peak = std::max(peak, f.content->AnchoredPosition().y);
  }
  EXPECT_GT(peak, 400.5f);
  EXPECT_NEAR(f.content->AnchoredPosition().y, 400, 0.5f);
  EXPECT_NEAR(f.scroll->VerticalNormalizedPosition(), 0, 1e-3f);

  f.scroll->SetVerticalNormalizedPosition(1);
  EXPECT_NEAR(f.content->AnchoredPosition().y, 0, 1e-3f);
  f.scroll->SetVelocity({0, -500});
  f.scroll->StepMotion(0.1f);
  EXPECT_LT(f.content->AnchoredPosition().y, 0) << "elastic: it may overshoot the top";
  for (int i = 0; i < 600; ++i) f.scroll->StepMotion(1.0f / 60.0f);
  EXPECT_NEAR(f.content->AnchoredPosition().y, 0, 0.5f);
}

}  // namespace
}  // namespace jk::uitest
