// Drawing the same frame again allocates nothing: pictures drawn at another size than their
// own are scaled once, not through temporary surfaces on every frame, and look the same.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "AllocCounter.h"
#include "platform/core/SdlMemory.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "support/OverlayDrawFixture.h"

namespace jk::testing {
namespace {

// Soft-edged art: a gradient with a fading alpha, so a filter that differs would show.
std::unique_ptr<Texture> Gradient(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t a = 255 - static_cast<uint32_t>(x * 200 / w), r = static_cast<uint32_t>(x * 255 / w);
      uint32_t g = static_cast<uint32_t>(y * 255 / h), b = static_cast<uint32_t>((x ^ y) & 1 ? 255 : 40);
      static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] = a << 24 | r << 16 | g << 8 | b;
    }
  auto t = Texture::FromSurface(s, "gradient");
  SDL_FreeSurface(s);
  return t;
}

// How far two frames' pixels are apart, channel by channel (alpha too).
struct Difference {
  int largest = 0;
  double mean = 0;
};
Difference ChannelDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  Difference d;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    for (int shift = 0; shift < 32; shift += 8) {
      int v = std::abs(static_cast<int>((a[i] >> shift) & 0xFF) - static_cast<int>((b[i] >> shift) & 0xFF));
      d.largest = std::max(d.largest, v);
      d.mean += v;
    }
  d.mean /= 4.0 * static_cast<double>(std::max<size_t>(1, a.size()));
  return d;
}

class SteadyDrawingTest : public OverlayDrawFixture {
 protected:
  std::vector<uint32_t> Frame() {
    StepFrame();
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    EXPECT_TRUE(renderer->ReadPixels(&pixels, &w, &h));
    return pixels;
  }
  // Heap calls while this many more frames are drawn.
  uint64_t AllocationsIn(int frames) {
    uint64_t before = bench::AllocationCount();
    StepFrames(frames);
    return bench::AllocationCount() - before;
  }
};

TEST_F(SteadyDrawingTest, ScaledPicturesDrawWithoutAllocatingAndLookAsScaledByTheRenderer) {
  auto art = Gradient(16, 12);
  struct Case {
    const char* what;
    Rect src, dst;
    Color tint;
  };
  const Case cases[] = {
      {"shrunk, faded", {0, 0, 16, 12}, {10.3f, 20.7f, 11, 9}, {1, 1, 1, 0.8f}},
      {"grown, tinted", {2, 1, 12, 10}, {40, 60, 97.6f, 41.2f}, {1, 0.5f, 0.25f, 1}},
      {"past the screen's edges", {0, 0, 16, 12}, {-30.5f, -20, 620, 1010}, Color::White()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    draw = [&](Renderer& r) {
      r.FillRect({0, 0, 540, 960}, {0.1f, 0.3f, 0.2f, 1});
      r.DrawTexture(art.get(), c.src, c.dst, 0, {0, 0}, c.tint);
    };
    std::vector<uint32_t> scaledByRenderer = Frame();  // a size seen once is drawn as it comes
    StepFrames(5);                                     // one that stays is a picture at rest
    EXPECT_EQ(AllocationsIn(100), 0u) << "allocations in 100 drawn frames";
    std::vector<uint32_t> steady = Frame();
    ASSERT_EQ(steady.size(), scaledByRenderer.size());
    EXPECT_LE(ChannelDifference(steady, scaledByRenderer).largest, 3)
        << "largest difference of a channel from the renderer's own scaling";
  }
}

// A screen full of pictures at rest, each at its own size (a menu's pieces, the HUD, the
// cars): every one gets its copy, however their scalings fall in the renderer's tables. They
// reach past the screen's foot, where a scaling the software renderer does itself goes
// through a temporary picture, so one left without its copy shows as allocations.
TEST_F(SteadyDrawingTest, HundredsOfPicturesAtRestAllDrawWithoutAllocating) {
  auto art = Gradient(16, 12);
  draw = [&](Renderer& r) {
    r.FillRect({0, 0, 540, 960}, {0.1f, 0.3f, 0.2f, 1});
    for (int i = 0; i < 300; ++i)
      r.DrawTexture(art.get(), {0, 0, 16, 12}, {i * 1.75f, 950.0f, 17.0f + i % 20, 13.0f + i / 20});
  };
  StepFrames(5);
  EXPECT_EQ(AllocationsIn(100), 0u) << "allocations in 100 drawn frames";
}

// A car of one colour turns up again after seconds off the road: its scaled picture is still
// there, so drawing it again allocates nothing.
TEST_F(SteadyDrawingTest, ASpriteBackAfterAPauseIsDrawnFromTheCopyItHadAlready) {
  auto sprite = Gradient(26, 26);
  bool shown = true;
  draw = [&](Renderer& r) {
    r.FillRect({0, 0, 540, 960}, {0.1f, 0.3f, 0.2f, 1});
    if (shown) r.DrawTexture(sprite.get(), {0, 0, 26, 26}, {100, 200, 37, 37}, 0, {0, 0}, {1, 0.6f, 0.6f, 1});
  };
  StepFrames(5);
  shown = false;
  StepFrames(600);  // ten seconds without it
  shown = true;
  uint64_t before = bench::AllocationCount();
  StepFrames(3);
  EXPECT_EQ(bench::AllocationCount() - before, 0u) << "allocations drawing the sprite again";
}

// A pooled car's damage picture rides along faded out on the roads cars of its colour take;
// the crash that fades it in, on any of them, then allocates nothing.
TEST_F(SteadyDrawingTest, AHiddenWorldPictureIsReadyWhicheverWayItFacesWhenItFadesIn) {
  AssetLibrary::Instance().SetRoot(JK_SOURCE_ASSETS);
  Sprite* damage = AssetLibrary::Instance().GetScreenSprite("art/world/car_red_damage.svg", 32, 32, 2.0f);
  ASSERT_TRUE(damage && damage->texture);
  float angle = 0, alpha = 0;
  const Rect dst{200.4f, 300.7f, 43.2f, 23.1f};
  const Vector2 pivot{21.6f, 11.55f};
  draw = [&](Renderer& r) {
    r.FillRect({0, 0, 540, 960}, {0.1f, 0.3f, 0.2f, 1});
    if (alpha <= 0) r.PrepareTexture(damage->texture, damage->rect, dst, angle, pivot);
    else r.DrawTexture(damage->texture, damage->rect, dst, angle, pivot, {1, 1, 1, alpha});
  };
  for (float a : {0, 90, 180, 270, 0}) {  // cars of the colour come on every road, overlay hidden
    angle = a;
    StepFrames(3);
  }
  uint64_t before = bench::AllocationCount();
  for (float a : {0.0f, 90.0f, 180.0f, 270.0f, -90.0f}) {
    angle = a;
    alpha = 0;
    StepFrame();
    for (float flash : {0.75f, 0.2f, 0.75f, 0.2f}) {
      alpha = flash;
      StepFrame();
    }
  }
  EXPECT_EQ(bench::AllocationCount() - before, 0u) << "allocations fading in the damage on every road";
}

// A pop-up rises at full strength and fades, a note punches between its size and a larger
// one: the software renderer rebuilds a picture's blit each time it switches between plain
// and faded, or scaled and not, and that makes SDL allocate. Its small blocks come back from
// a pool, so pictures that keep switching allocate nothing.
TEST_F(SteadyDrawingTest, PicturesSwitchingBetweenFadedAndFullOrScaledAndPlainAllocateNothing) {
  ASSERT_TRUE(SdlMemory::Installed()) << "test processes hand SDL its pool as the game does";
  auto popup = Gradient(24, 20);
  int frame = 0;
  draw = [&](Renderer& r) {
    r.FillRect({0, 0, 540, 960}, {0.1f, 0.3f, 0.2f, 1});
    bool odd = frame % 2 == 1;
    r.DrawTexture(popup.get(), {0, 0, 24, 20}, {50, 80, 24, 20}, 0, {0, 0}, {1, 1, 1, odd ? 0.4f : 1.0f});
    r.DrawTexture(popup.get(), {0, 0, 24, 20}, {150, 80, odd ? 24.0f + frame % 7 : 24.0f, 20}, 0, {0, 0});
    ++frame;
  };
  StepFrames(30);
  EXPECT_EQ(AllocationsIn(100), 0u) << "allocations in 100 drawn frames";
}

// Copies at a size come and go all through play (a car's colour at a new size, a walker back
// after a pause): once some have been made and dropped, the next one, at a size of its own,
// takes nothing from the heap.
TEST_F(SteadyDrawingTest, ACopyMadeAfterOthersWereDroppedTakesNothingFromTheHeap) {
  auto art = Gradient(26, 26);
  const int src[4] = {0, 0, 26, 26};
  for (int size = 30; size < 34; ++size) {
    auto turned = Texture::Turned(*art, src, 1, SDL_FLIP_HORIZONTAL, size, size + 2);
    auto stretched = Texture::Stretched(*art, src, size + 2, size);
    ASSERT_TRUE(turned && stretched);
  }
  uint64_t before = bench::AllocationCount();
  auto turned = Texture::Turned(*art, src, 3, 0, 35, 34);
  auto stretched = Texture::Stretched(*art, src, 34, 35);
  EXPECT_EQ(bench::AllocationCount() - before, 0u) << "allocations making two copies";
  ASSERT_TRUE(turned && stretched);
  EXPECT_EQ(turned->Width(), 34);
  EXPECT_EQ(stretched->Height(), 35);
}

// The ground, wider than the screen and drawn smaller than its file's size, is rasterised
// again at the size it is drawn: no scaled copy of its size kept beside it, no scaling on any
// frame, still opaque to its edges (so drawn without blending), and it looks as it did.
TEST_F(SteadyDrawingTest, AScreenSizedWorldPictureTakesTheSizeItIsDrawnAt) {
  AssetLibrary::Instance().SetRoot(JK_SOURCE_ASSETS);
  Sprite* ground = AssetLibrary::Instance().GetScreenSprite("art/world/crossing.svg", 32, 32, 2.0f);
  ASSERT_TRUE(ground && ground->texture);
  const Rect dst{-29.6f, -19.4f, 599.4f, 999.2f};
  draw = [&](Renderer& r) { r.DrawTexture(ground->texture, ground->rect, dst); };
  std::vector<uint32_t> scaled = Frame();
  StepFrames(2);
  EXPECT_EQ(ground->texture->RasterWidth(), 599);
  EXPECT_EQ(ground->texture->RasterHeight(), 999);
  EXPECT_EQ(ground->texture->Width(), static_cast<int>(ground->rect.width)) << "sprites keep measuring it as before";
  EXPECT_TRUE(ground->texture->Opaque());
  EXPECT_EQ(AllocationsIn(100), 0u) << "allocations in 100 drawn frames";
  std::vector<uint32_t> exact = Frame();
  ASSERT_EQ(exact.size(), scaled.size());
  EXPECT_LT(ChannelDifference(exact, scaled).mean, 2.0) << "mean difference of a channel from the scaled picture";
}

}  // namespace
}  // namespace jk::testing
