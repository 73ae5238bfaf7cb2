// The toolkit inside the running engine: text typed into a field over real frames, and
// steady frames of a busy canvas that must not touch the heap.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/device/Screen.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

// Counts allocations while a test asks. Weak, so a benchmark's or another test's own
// counter wins the link; the test then notices its counter is silent and skips.
namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
}  // namespace
__attribute__((weak)) void* operator new(std::size_t size) {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
__attribute__((weak)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((weak)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }
// The other forms of new must come from malloc too, since the deletes above free: a nothrow
// new (std::stable_sort's buffer) left to the library would be freed by a stranger.
__attribute__((weak)) void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
__attribute__((weak)) void* operator new[](std::size_t size) { return operator new(size); }
__attribute__((weak)) void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return std::malloc(size ? size : 1);
}
__attribute__((weak)) void operator delete[](void* p) noexcept { std::free(p); }
__attribute__((weak)) void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
namespace {
// Whether the new above is the one linked: a probe allocation must be counted.
bool CounterLinked() {
  g_counting = true;
  long before = g_allocations.load();
  void* probe = ::operator new(8);
  ::operator delete(probe);
  bool linked = g_allocations.load() > before;
  g_counting = false;
  return linked;
}
}  // namespace

namespace jk {
namespace {

class EngineUi : public testing::EngineFixture {
 protected:
  EngineUi() {
    width = 480;
    height = 854;
  }
  void SetUp() override {
    EngineFixture::SetUp();
    GameObject::Create("EventSystem").AddComponent<EventSystem>();
    GameObject& c = GameObject::Create("Canvas");
    canvas = &c.AddComponent<Canvas>();
    c.AddComponent<CanvasScaler>().SetScaleFactor(2);  // canvas units are two pixels
    StepFrame();
  }
  RectTransform& Box(const std::string& name, Transform& parent, float x, float y, float w, float h) {
    auto& rt = GameObject::Create(name, &parent).AddComponent<RectTransform>();
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0, 0});
    rt.SetSizeDelta({w, h});
    rt.SetAnchoredPosition({x, y});
    return rt;
  }
  void Touch(Input::RawKind kind, Vector2 screen) {
    Input::QueueTouch(kind, 7, screen);
    StepFrame();
  }
  void Tap(Vector2 screen) {
    Touch(Input::RawKind::Down, screen);
    Touch(Input::RawKind::Up, screen);
  }
  Canvas* canvas = nullptr;
};

TEST_F(EngineUi, TypingGoesThroughTheFilterIntoTheFocusedFieldUntilReturn) {
  ASSERT_FLOAT_EQ(canvas->ScaleFactor(), 2.0f);
  RectTransform& fieldRt = Box("Day", canvas->transform(), 10, 10, 100, 30);  // screen 20..220 x 20..80
  fieldRt.gameObject().AddComponent<Image>();
  Text& label = Box("Text", fieldRt.transform(), 0, 0, 100, 30).gameObject().AddComponent<Text>();
  auto& field = fieldRt.gameObject().AddComponent<InputField>();
  field.SetTextComponent(&label);
  field.SetContentType(InputField::ContentType::IntegerNumber);
  field.SetCharacterLimit(3);
  std::vector<std::string> changed, ended;
  field.OnValueChanged().AddListener([&](const std::string& s) { changed.push_back(s); });
  field.OnEndEdit().AddListener([&](const std::string& s) { ended.push_back(s); });

  Input::QueueText("9");  // nothing is focused yet: ignored
  StepFrame();
  EXPECT_EQ(field.GetText(), "");
  Tap({100, 50});
  ASSERT_TRUE(field.IsFocused());
  EXPECT_TRUE(SDL_IsTextInputActive()) << "a phone shows its keyboard";
  Input::QueueText("4a2");
  StepFrame();
  EXPECT_EQ(field.GetText(), "42");
  EXPECT_EQ(label.GetText(), "42");
  Input::QueueKey(KeyCode::Backspace, true);
  Input::QueueKey(KeyCode::Backspace, false);
  StepFrame();
  EXPECT_EQ(field.GetText(), "4");
  Input::QueueText("-7-19");
  StepFrame();
  EXPECT_EQ(field.GetText(), "471");  // minus only in front, three characters at most
  Input::QueueKey(KeyCode::Return, true);
  Input::QueueKey(KeyCode::Return, false);
  StepFrame();
  EXPECT_FALSE(field.IsFocused());
  EXPECT_FALSE(SDL_IsTextInputActive());
  EXPECT_EQ(changed, (std::vector<std::string>{"42", "4", "471"}));
  EXPECT_EQ(ended, (std::vector<std::string>{"471"}));

  // A tap elsewhere also ends the edit.
  Tap({100, 50});
  ASSERT_TRUE(field.IsFocused());
  Tap({400, 700});
  EXPECT_FALSE(field.IsFocused());
  EXPECT_EQ(ended.size(), 2u);
}

// A run of words is drawn as one string; its room must be that string's own width, or the
// last letters of a long label are cut off at the texture's edge.
TEST_F(EngineUi, AWholeLineHasRoomForTheStringItDraws) {
  struct Case { const char* text; float size; Text::FontStyle style; };
  for (Case c : {Case{"Tap to stop a car, swipe to speed it up", 12, Text::FontStyle::Normal},
                 Case{"Junction Keeper", 28, Text::FontStyle::Bold},
                 Case{"a  b   c    d", 15, Text::FontStyle::Normal}}) {
    Text& t = Box("Label", canvas->transform(), 0, 0, 400, 60).gameObject().AddComponent<Text>();
    t.SetFontStyle(c.style);
    t.SetFontSize(c.size);
    t.SetText(c.text);
    StepFrame();
    const TextLayout& layout = t.Layout();
    ASSERT_EQ(layout.pieces.size(), 1u) << c.text;
    int whole = 0, h = 0;
    TTF_SizeUTF8(layout.pieces[0].font, c.text, &whole, &h);
    EXPECT_EQ(layout.pieces[0].width, static_cast<float>(whole)) << c.text;
    EXPECT_GE(layout.width, static_cast<float>(whole)) << c.text;
  }
}

TEST_F(EngineUi, SteadyFramesOfTextLayoutAndClippingDoNotAllocate) {
  if (!CounterLinked()) GTEST_SKIP() << "another allocation counter is linked into this binary";

  // A column of labels and rows in a masked scroll view, a sliced panel, a radial fill.
  RectTransform& view = Box("View", canvas->transform(), 10, 10, 200, 300);
  view.gameObject().AddComponent<Image>().SetColor({0.2f, 0.2f, 0.2f, 1});
  view.gameObject().AddComponent<RectMask2D>();
  auto& scroll = view.gameObject().AddComponent<ScrollRect>();
  RectTransform& content = Box("Content", view.transform(), 0, 0, 200, 0);
  auto& column = content.gameObject().AddComponent<VerticalLayoutGroup>();
  column.SetSpacing(4);
  content.gameObject().AddComponent<ContentSizeFitter>().SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  scroll.SetContent(&content);
  for (int i = 0; i < 20; ++i) {
    RectTransform& row = Box("Row", content.transform(), 0, 0, 200, 30);
    Text& t = row.gameObject().AddComponent<Text>();
    t.SetText("Row <b>" + std::to_string(i) + "</b> with <#FF8800FF>colour</color> and wrapping words");
    t.SetFontSize(12);
  }
  Image& fill = Box("Fill", canvas->transform(), 120, 320, 60, 60).gameObject().AddComponent<Image>();
  fill.SetType(Image::Type::Filled);
  fill.SetFillAmount(0.6f);
  Image& panel = Box("Panel", canvas->transform(), 10, 330, 100, 50).gameObject().AddComponent<Image>();
  panel.SetType(Image::Type::Sliced);
  auto& button = panel.gameObject().AddComponent<Button>();
  button.OnClick().AddListener([] {});

  StepFrames(5);  // first frames build the text textures and grow the buffers
  Renderer* r = Engine::Instance().GetRenderer();
  ASSERT_NE(r, nullptr);
  EventSystem* es = EventSystem::Current();
  g_allocations = 0;
  g_counting = true;
  for (int i = 0; i < 30; ++i) {
    canvas->DrawNow(*r);   // layout, placement, text and clipping of a frame
    es->Process();         // hit testing of a frame, with no finger down
  }
  g_counting = false;
  EXPECT_EQ(g_allocations.load(), 0) << "allocations in 30 steady UI frames";

  // The same with a finger held on the button (hit testing every frame).
  Input::QueueTouch(Input::RawKind::Down, 3, {100, 700});
  StepFrames(3);
  g_allocations = 0;
  g_counting = true;
  for (int i = 0; i < 30; ++i) StepFrame();
  g_counting = false;
  EXPECT_EQ(g_allocations.load(), 0) << "allocations in 30 whole engine frames with a finger held down";
  Input::QueueTouch(Input::RawKind::Up, 3, {100, 700});
  StepFrame();
}

TEST_F(EngineUi, ACounterRedrawnEveryFrameRasterisesIntoItsOwnTexture) {
  if (!CounterLinked()) GTEST_SKIP() << "another allocation counter is linked into this binary";
  // Digits share one width, so every new count fits the texture the label already has.
  // Short enough that the text's own strings stay in place.
  Text& counter = Box("Counter", canvas->transform(), 10, 10, 200, 40).gameObject().AddComponent<Text>();
  counter.SetFontSize(20);
  std::vector<std::string> counts;
  for (int i = 0; i < 30; ++i) counts.push_back("Score " + std::to_string(1000 + i));
  counter.SetText(counts.back());
  StepFrames(3);
  Renderer* r = Engine::Instance().GetRenderer();
  ASSERT_NE(r, nullptr);
  int rasters = counter.RasterCount();
  g_allocations = 0;
  g_counting = true;
  for (const std::string& c : counts) {
    counter.SetText(c);
    canvas->DrawNow(*r);
  }
  g_counting = false;
  EXPECT_EQ(counter.RasterCount() - rasters, 30) << "each new count is drawn";
  EXPECT_EQ(g_allocations.load(), 0) << "allocations in 30 frames that each drew a new count";
}

TEST_F(EngineUi, AFingerMovingOverTwoCanvasesDoesNotAllocate) {
  if (!CounterLinked()) GTEST_SKIP() << "another allocation counter is linked into this binary";
  // Every press, move and release sorts the root canvases for hit testing; with a second one
  // (a dialog over a screen) the sort must still not take a buffer from the heap.
  GameObject::Create("Overlay").AddComponent<Canvas>();
  Box("Panel", canvas->transform(), 10, 10, 200, 300).gameObject().AddComponent<Image>();
  Input::QueueTouch(Input::RawKind::Down, 4, {50, 700});
  StepFrames(3);
  g_allocations = 0;
  g_counting = true;
  for (int i = 0; i < 30; ++i) {
    Input::QueueTouch(Input::RawKind::Move, 4, {50.0f + static_cast<float>(i * 5), 700});
    StepFrame();
  }
  g_counting = false;
  EXPECT_EQ(g_allocations.load(), 0) << "allocations in 30 frames of a finger moving";
  Input::QueueTouch(Input::RawKind::Up, 4, {200, 700});
  StepFrame();
}

// A frame lays out only the canvases whose rectangles, texts, activity or screen changed
// since they were last laid out, once, however many times the frame asks (events, drawing);
// and what it lays out is what a full layout would give.
TEST_F(EngineUi, AChangeLaysOutOnlyItsOwnCanvasOncePerFrame) {
  struct Column {
    Canvas* canvas;
    RectTransform* content;
    std::vector<Text*> labels;
  };
  auto column = [&](Canvas& c) {
    Column col{&c, &Box("Content", c.transform(), 10, 10, 200, 0), {}};
    col.content->gameObject().AddComponent<VerticalLayoutGroup>().SetSpacing(4);
    col.content->gameObject().AddComponent<ContentSizeFitter>().SetVerticalFit(
        ContentSizeFitter::FitMode::PreferredSize);
    for (int i = 0; i < 3; ++i) {
      Text& t = Box("Label" + std::to_string(i), col.content->transform(), 0, 0, 200, 30).gameObject().AddComponent<Text>();
      t.SetText("Label " + std::to_string(i));
      col.labels.push_back(&t);
    }
    return col;
  };
  Column hud = column(*canvas);
  GameObject& dialogObject = GameObject::Create("Dialog");
  Column dialog = column(dialogObject.AddComponent<Canvas>());
  StepFrames(2);
  // Where every rectangle of the column sits, bottom-left corners and sizes on screen.
  auto places = [](const Column& col) {
    std::vector<float> v;
    for (Transform* t : col.content->transform().Children()) {
      jk::Rect r = t->gameObject().GetComponent<RectTransform>()->ScreenBounds();
      v.insert(v.end(), {r.x, r.y, r.width, r.height});
    }
    jk::Rect r = col.content->ScreenBounds();
    v.insert(v.end(), {r.x, r.y, r.width, r.height});
    return v;
  };

  int hudCount = hud.canvas->LayoutCount(), dialogCount = dialog.canvas->LayoutCount();
  StepFrames(3);
  EXPECT_EQ(hud.canvas->LayoutCount(), hudCount) << "frames that changed nothing lay out nothing";
  EXPECT_EQ(dialog.canvas->LayoutCount(), dialogCount);

  Text* label = hud.labels[1];
  RectTransform& row = label->rectTransform();
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  const Change changes[] = {
      {"a label's text wraps onto more lines", [&] { label->SetText("A label long enough to wrap onto a second line and a third one too"); }},
      {"a label's font size", [&] { label->SetFontSize(30); }},
      {"a label's style", [&] { label->SetFontStyle(Text::FontStyle::Bold); }},
      {"a row switched off", [&] { row.gameObject().SetActive(false); }},
      {"a row switched on", [&] { row.gameObject().SetActive(true); }},
      {"a label component switched off", [&] { label->SetEnabled(false); }},
      {"a label component switched on", [&] { label->SetEnabled(true); }},
      {"the rows' order", [&] { row.transform().SetAsFirstSibling(); }},
      {"the group's spacing", [&] { hud.content->gameObject().GetComponent<VerticalLayoutGroup>()->SetSpacing(12); }},
      {"the column's anchors", [&] { hud.content->SetAnchors({0.1f, 0}, {0.1f, 0}); }},
      {"the column's pivot", [&] { hud.content->SetPivot({0.5f, 0}); }},
      {"a row's preferred height", [&] { row.gameObject().AddComponent<LayoutElement>().SetPreferredHeight(80); }},
      {"a row added", [&] { Box("Extra", hud.content->transform(), 0, 0, 200, 30).gameObject().AddComponent<Image>(); }},
      {"a row moved out of the column", [&] { row.transform().SetParent(&hud.canvas->transform(), false); }},
      {"a row moved back into the column", [&] { row.transform().SetParent(&hud.content->transform(), false); }},
      {"a row destroyed", [&] { GameObject::Destroy(hud.content->transform().Find("Extra") ? &hud.content->transform().Find("Extra")->gameObject() : nullptr); }},
  };
  for (const Change& c : changes) {
    c.apply();
    StepFrame();  // events, then drawing: both ask for the layout
    // The destruction happens at the frame's end: its layout follows a frame later.
    if (std::string(c.what) == "a row destroyed") StepFrame();
    EXPECT_EQ(hud.canvas->LayoutCount(), hudCount + 1) << c.what;
    EXPECT_EQ(dialog.canvas->LayoutCount(), dialogCount) << c.what << ": the other canvas did not change";
    hudCount = hud.canvas->LayoutCount();
    std::vector<float> incremental = places(hud);
    hud.canvas->Rebuild();
    EXPECT_EQ(places(hud), incremental) << c.what << ": a full layout puts things elsewhere";
    hudCount = hud.canvas->LayoutCount();
    StepFrame();
    EXPECT_EQ(hud.canvas->LayoutCount(), hudCount) << c.what << ": laid out again with nothing changed";
  }

  // A new screen size lays out every canvas.
  Screen::Set(400, 700, 160);
  StepFrame();
  EXPECT_EQ(hud.canvas->LayoutCount(), hudCount + 1);
  EXPECT_EQ(dialog.canvas->LayoutCount(), dialogCount + 1);
  Screen::Set(width, height, 160);
}

// Art is held at the density the canvas shows it: fewer pixels on a small screen, more on a
// large one, made again when a bigger screen needs more, never when a smaller one needs less.
// What layout measures (the sprite's rectangle, its slice borders, pixels per unit) stays put.
TEST_F(EngineUi, ArtIsRasterisedAtTheDensityTheCanvasShowsIt) {
  AssetLibrary& lib = AssetLibrary::Instance();
  struct Case {
    const char* art;
    Image::Type type;
    Vector2 size;  // canvas units
  };
  // A sliced pill drawn far larger than its art, and a whole picture drawn at its art's size.
  const Case cases[] = {{"art/ui/button_primary.svg", Image::Type::Sliced, {300, 120}},
                        {"art/ui/tutorial/page_tap.svg", Image::Type::Simple, {0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.art);
    lib.Release(c.art);
    Sprite* s = lib.GetSprite(c.art, 2, 1);
    ASSERT_TRUE(s);
    if (c.type == Image::Type::Sliced) s->border[0] = s->border[1] = s->border[2] = s->border[3] = 12;
    const Rect rect = s->rect;
    const int w = s->texture->Width(), h = s->texture->Height();
    Vector2 size = c.size.x > 0 ? c.size : Vector2{rect.width / 2, rect.height / 2};
    Image& image = Box("Art", canvas->transform(), 0, 0, size.x, size.y).gameObject().AddComponent<Image>();
    image.SetType(c.type);
    image.SetSprite(s);
    auto raster = [&](float scaleFactor) {
      canvas->GetComponent<CanvasScaler>()->SetScaleFactor(scaleFactor);
      StepFrame();
      int rw = 0, rh = 0;
      SDL_QueryTexture(s->texture->Native(), nullptr, nullptr, &rw, &rh);
      EXPECT_EQ(rw, s->texture->RasterWidth());
      EXPECT_EQ(rh, s->texture->RasterHeight());
      return rw;
    };
    // Two texels per canvas unit: a canvas of half a pixel per unit needs a quarter of them.
    EXPECT_EQ(raster(0.5f), static_cast<int>(std::lround(w * 0.25f)));
    EXPECT_EQ(raster(3), static_cast<int>(std::lround(w * 1.5f))) << "a larger screen makes it again, finer";
    EXPECT_EQ(raster(1), static_cast<int>(std::lround(w * 1.5f))) << "a smaller one keeps the finer picture";
    EXPECT_EQ(s->texture->Width(), w);
    EXPECT_EQ(s->texture->Height(), h);
    EXPECT_EQ(s->rect.width, rect.width);
    EXPECT_EQ(s->rect.height, rect.height);
    EXPECT_FLOAT_EQ(s->pixelsPerUnit, 2);
    if (c.type == Image::Type::Sliced) {
      EXPECT_EQ(s->border[3], 12);
    }
    GameObject::Destroy(&image.gameObject());
    StepFrame();
    canvas->GetComponent<CanvasScaler>()->SetScaleFactor(2);
    lib.Release(c.art);
  }
}

}  // namespace
}  // namespace jk
