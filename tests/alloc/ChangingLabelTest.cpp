// A counter that changes every frame (the score, the coins, a mission's progress) is drawn
// from glyphs the label already holds: once a round's numbers have gone by, frames that lay
// out, rasterise and draw a changed number touch the heap not at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

namespace jk::testing {
namespace {

class ChangingLabelTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    GameObject& c = GameObject::Create("Canvas");
    canvas = &c.AddComponent<Canvas>();
    c.AddComponent<CanvasScaler>().SetScaleFactor(1.5f);
    StepFrame();
  }
  Text& Label(const std::string& name, float x, float y, float w, float h) {
    auto& rt = GameObject::Create(name, &canvas->transform()).AddComponent<RectTransform>();
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0, 0});
    rt.SetSizeDelta({w, h});
    rt.SetAnchoredPosition({x, y});
    return rt.gameObject().AddComponent<Text>();
  }
  Canvas* canvas = nullptr;
};

TEST_F(ChangingLabelTest, ACounterChangingEveryFrameAllocatesNothingOnceItsDigitsAreKnown) {
  Text& score = Label("Score", 10, 500, 200, 60);
  score.SetFontSize(40);
  score.SetAlignment(TextAnchor::MiddleCenter);
  Text& coins = Label("Coins", 10, 400, 300, 40);
  coins.SetFontSize(17);
  coins.SetAlignment(TextAnchor::MiddleRight);
  Text& mission = Label("Mission", 10, 300, 140, 80);  // wraps onto a second line
  mission.SetFontSize(13);
  std::string text;
  text.reserve(128);
  auto show = [&](int n) {
    text.assign(std::to_string(n));  // short enough to live inside the string
    score.SetText(text);
    text.assign("<b>Coins</b> <color=#FFCC00>").append(std::to_string(n % 1000)).append("</color>");
    coins.SetText(text);
    text.assign("Cross ").append(std::to_string(n % 97)).append(" pedestrians in one round");
    mission.SetText(text);
    StepFrame();
  };
  // A round's count rising: every digit, after every neighbour it kerns with, at every place.
  for (int n = 0; n < 2000; ++n) show(n);

  int rastersBefore = score.RasterCount();
  uint64_t before = bench::AllocationCount(), newsBefore = bench::NewCount();
  // Each frame a different number, each label laid out and rasterised again from its glyphs.
  for (int i = 0; i < 100; ++i) show(i * 739 % 2000);
  uint64_t allocations = bench::AllocationCount() - before, news = bench::NewCount() - newsBefore;
  EXPECT_EQ(score.RasterCount() - rastersBefore, 100) << "each frame drew a new number";
  EXPECT_EQ(allocations, 0u) << "allocations in 100 frames of changing labels, " << news << " of them through new";
}

// A pooled popup ("+5") punches up and back each time it is shown, passing through a few
// raster scales: showing it again rasterises nothing and allocates nothing.
TEST_F(ChangingLabelTest, ALabelPulsingThroughRasterScalesRasterisesEachScaleOnce) {
  Text& popup = Label("Popup", 100, 300, 120, 60);
  popup.SetFontSize(24);
  popup.SetAlignment(TextAnchor::MiddleCenter);
  popup.SetText("+5");
  auto pulse = [&] {
    for (int f = 0; f <= 40; ++f) {
      float t = static_cast<float>(f < 20 ? f : 40 - f) / 20;
      popup.transform().SetLocalScale({1 + 0.15f * t, 1 + 0.15f * t, 1});
      StepFrame();
    }
  };
  pulse();
  pulse();
  int rasters = popup.RasterCount();
  EXPECT_GE(rasters, 2) << "the punch reaches another raster scale";
  uint64_t before = bench::AllocationCount(), newsBefore = bench::NewCount();
  for (int i = 0; i < 5; ++i) pulse();
  uint64_t allocations = bench::AllocationCount() - before, news = bench::NewCount() - newsBefore;
  EXPECT_EQ(popup.RasterCount(), rasters) << "a scale the label was rasterised at before is kept";
  EXPECT_EQ(allocations, 0u) << "allocations in 5 pulses, " << news << " of them through new";

  // New text still shows at once, at whichever scale the label is drawn.
  popup.SetText("+10");
  StepFrame();
  EXPECT_EQ(popup.RasterCount(), rasters + 1);
  EXPECT_GT(popup.TextSize().x, 0);
}

// A "+5" rises from a car at a scale a little off its raster's: it is drawn at its raster's
// own size, as it would be at the raster's scale, not a pixel larger with a row of its glyphs
// doubled, which would also take a scaled copy of its own.
TEST_F(ChangingLabelTest, ALabelRisingJustOffItsRasterScaleIsDrawnAtItsRasterSize) {
  Text& popup = Label("Popup", 100, 300, 120, 60);
  popup.SetFontSize(24);
  popup.SetAlignment(TextAnchor::MiddleCenter);
  popup.SetText("+5");
  std::vector<uint32_t> px;
  auto inkSize = [&] {  // of the glyphs' pixels on the screen
    int w = 0, h = 0;
    EXPECT_TRUE(Engine::Instance().GetRenderer()->ReadPixels(&px, &w, &h));
    int left = w, right = -1, top = h, bottom = -1;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if ((px[static_cast<size_t>(y * w + x)] & 0xFFFFFFu) != (px[0] & 0xFFFFFFu)) {
          left = std::min(left, x), right = std::max(right, x);
          top = std::min(top, y), bottom = std::max(bottom, y);
        }
    return std::make_pair(right - left + 1, bottom - top + 1);
  };
  StepFrame();
  const std::pair<int, int> atRasterScale = inkSize();
  ASSERT_GT(atRasterScale.first, 10);
  popup.transform().SetLocalScale({1.013f, 1.013f, 1});
  StepFrames(2);
  uint64_t allocations = 0;
  for (int f = 0; f < 60; ++f) {
    popup.rectTransform().SetAnchoredPosition({100, 300 + 0.37f * static_cast<float>(f)});
    uint64_t before = bench::AllocationCount();
    StepFrame();
    allocations += bench::AllocationCount() - before;
    std::pair<int, int> drawn = inkSize();
    ASSERT_EQ(drawn, atRasterScale) << "frame " << f << ": " << drawn.first << " x " << drawn.second << " instead of "
                                    << atRasterScale.first << " x " << atRasterScale.second;
  }
  EXPECT_EQ(allocations, 0u) << "allocations while it rose";
}

// The score's dark rim and shadow are labels of their own over the white one: they draw its
// raster, tinted their colour, so a new score is rasterised once, not once a label, and the
// screen shows what their own rasters would. One that shows other text keeps its own.
TEST_F(ChangingLabelTest, AnOutlineDrawsTheRasterOfTheLabelItOutlines) {
  Text& label = Label("Label", 100, 300, 200, 60);
  Text& rim = Label("Outline", 101.5f, 298.5f, 200, 60);
  for (Text* t : {&label, &rim}) {
    t->SetFontSize(30);
    t->SetAlignment(TextAnchor::MiddleCenter);
    t->SetFontStyle(Text::FontStyle::Bold);
  }
  rim.SetColor({0.12f, 0.14f, 0.16f, 0.85f});
  rim.transform().SetAsFirstSibling();
  std::vector<uint32_t> shared, own;
  int w = 0, h = 0;
  for (bool sharing : {false, true}) {
    rim.ShareRasterOf(sharing ? &label : nullptr);
    int labelBefore = label.RasterCount(), rimBefore = rim.RasterCount();
    for (const char* score : {"845", "1,000", "1,005"}) {
      label.SetText(score);
      rim.SetText(score);
      StepFrame();
    }
    EXPECT_EQ(label.RasterCount() - labelBefore, 3);
    EXPECT_EQ(rim.RasterCount() - rimBefore, sharing ? 0 : 3);
    ASSERT_TRUE(Engine::Instance().GetRenderer()->ReadPixels(sharing ? &shared : &own, &w, &h));
  }
  EXPECT_TRUE(shared == own) << "the rim looks as it does with a raster of its own";

  rim.SetText("other");
  StepFrame();
  EXPECT_EQ(rim.RasterCount(), 4) << "a rim showing other text rasterises it itself";
}

}  // namespace
}  // namespace jk::testing
