// A window keeps the frame it shows while nothing would draw differently: any change to
// what is drawn, in what order or where, draws and presents again.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/Screen.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "support/EngineFixture.h"
#include "support/OverlayDrawFixture.h"

namespace jk::testing {
namespace {

std::unique_ptr<Texture> SolidTexture(uint32_t argb) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, argb);
  auto t = Texture::FromSurface(s, "solid");
  SDL_FreeSurface(s);
  return t;
}

// Everything the test pass draws; each case changes one thing.
struct Picture {
  Texture* first = nullptr;
  Texture* second = nullptr;
  bool secondOnTop = true;
  Rect place{10, 10, 40, 40};
  float angle = 0;
  Color tint = Color::White();
  Color fill{0, 0.5f, 0, 1};
  Color cornerColour = Color::White();
  float cornerX = 200;
  Rect clip{0, 0, 300, 300};
};

class RendererTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    renderer = Engine::Instance().GetRenderer();
    renderer->SetSkipUnchangedFrames(true);
    red = SolidTexture(0xFFFF0000u);
    blue = SolidTexture(0xFF0000FFu);
    picture.first = red.get();
    picture.second = blue.get();
    passId = renderer->AddOverlayPass(0, [this](Renderer& r) { Draw(r); });
  }
  void TearDown() override {
    renderer->RemoveOverlayPass(passId);
    EngineFixture::TearDown();
  }
  void Draw(Renderer& r) {
    const Picture& p = picture;
    r.PushClip(p.clip);
    r.FillRect({0, 0, 100, 100}, p.fill);
    Texture* order[2] = {p.secondOnTop ? p.first : p.second, p.secondOnTop ? p.second : p.first};
    r.DrawTexture(order[0], {0, 0, 8, 8}, p.place, p.angle, {20, 20}, p.tint);
    r.DrawTexture(order[1], {0, 0, 8, 8}, {30, 30, 40, 40});
    r.PopClip();
    Renderer::Vertex v[3] = {{{p.cornerX, 200}, p.cornerColour, {0, 0}},
                             {{250, 200}, Color::White(), {1, 0}},
                             {{200, 250}, Color::White(), {0, 1}}};
    int indices[3] = {0, 1, 2};
    r.DrawGeometry(nullptr, v, 3, indices, 3);
  }
  // True when this frame drew (and would present) a new picture.
  bool FrameDrawn() {
    uint64_t before = renderer->FramesDrawn();
    StepFrame();
    return renderer->FramesDrawn() != before;
  }

  Renderer* renderer = nullptr;
  std::unique_ptr<Texture> red, blue;
  Picture picture;
  int passId = 0;
};

TEST_F(RendererTest, DrawsAgainOnlyWhenSomethingDrawnChanged) {
  struct Case {
    const char* name;
    std::function<void(Picture&)> change;
  };
  const Case cases[] = {
      {"moved", [](Picture& p) { p.place.x += 1; }},
      {"resized", [](Picture& p) { p.place.height = 41; }},
      {"turned", [](Picture& p) { p.angle = 15; }},
      {"tinted", [](Picture& p) { p.tint = {1, 1, 1, 0.5f}; }},
      {"another picture", [](Picture& p) { p.first = p.second; }},
      {"drawing order", [](Picture& p) { p.secondOnTop = false; }},
      {"filled in another colour", [](Picture& p) { p.fill = {0, 0.5f, 0.1f, 1}; }},
      {"a vertex moved", [](Picture& p) { p.cornerX = 199; }},
      {"a vertex coloured", [](Picture& p) { p.cornerColour = {1, 0, 0, 1}; }},
      {"clipped differently", [](Picture& p) { p.clip.width = 20; }},
  };
  ASSERT_TRUE(FrameDrawn()) << "the first frame";
  EXPECT_FALSE(FrameDrawn()) << "the same frame again";
  const Picture base = picture;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.change(picture);
    EXPECT_TRUE(FrameDrawn());
    EXPECT_FALSE(FrameDrawn()) << "unchanged since";
    picture = base;
    EXPECT_TRUE(FrameDrawn()) << "changed back";
  }
}

TEST_F(RendererTest, ANewTextureWhereAFreedOneWasIsANewPicture) {
  ASSERT_TRUE(FrameDrawn());
  // The allocator often hands the freed texture's address to the next one.
  red.reset();
  red = SolidTexture(0xFF00FF00u);
  picture.first = red.get();
  EXPECT_TRUE(FrameDrawn());
}

TEST_F(RendererTest, ARequestedRedrawDrawsTheSameFrameAgain) {
  ASSERT_TRUE(FrameDrawn());
  ASSERT_FALSE(FrameDrawn());
  renderer->RequestRedraw();  // what an expose, a resize or a resume asks for
  EXPECT_TRUE(FrameDrawn());
  EXPECT_FALSE(FrameDrawn());
  Engine::Instance().SetPaused(true);
  Engine::Instance().SetPaused(false);
  EXPECT_TRUE(FrameDrawn()) << "the first frame after a resume";
}

}  // namespace
}  // namespace jk::testing

namespace jk::testing {
namespace {

TEST_F(RendererTest, PicturesKnowWhetherTheyCoverWhatLiesBelow) {
  EXPECT_TRUE(red->Opaque());
  EXPECT_FALSE(SolidTexture(0xFEFF0000u)->Opaque()) << "one step of alpha lets the background through";
  SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 24, SDL_PIXELFORMAT_RGB24);
  EXPECT_TRUE(Texture::FromSurface(rgb, "rgb")->Opaque()) << "no alpha channel at all";
  SDL_FreeSurface(rgb);
  // Shipped art: the crossing is opaque, a car is not.
  EXPECT_TRUE(AssetLibrary::Instance().GetTexture("art/world/crossing.svg", 0.25f)->Opaque());
  EXPECT_FALSE(AssetLibrary::Instance().GetTexture("art/world/car_red.svg", 0.25f)->Opaque());
}

TEST_F(RendererTest, AReleasedPictureIsMadeAgainWhenAskedFor) {
  Sprite* a = AssetLibrary::Instance().GetSprite("brand/vestrel_logo.svg", 0.5f, 32);
  Sprite* b = AssetLibrary::Instance().GetSprite("brand/vestrel_logo.svg", 0.25f, 32);
  ASSERT_TRUE(a && b);
  uint64_t serial = a->texture->Serial();
  AssetLibrary::Instance().Release("brand/vestrel_logo.svg");
  Sprite* again = AssetLibrary::Instance().GetSprite("brand/vestrel_logo.svg", 0.5f, 32);
  ASSERT_TRUE(again);
  EXPECT_NE(again->texture->Serial(), serial) << "every scale was let go";
  // Another picture whose name starts the same stays.
  Texture* other = AssetLibrary::Instance().GetTexture("brand/game_icon.svg", 0.25f);
  AssetLibrary::Instance().Release("brand/game");
  EXPECT_EQ(AssetLibrary::Instance().GetTexture("brand/game_icon.svg", 0.25f), other);
}

// Art is sized when it is asked for and rasterised when it is first drawn, with the pixels
// an eager load gives; a missing file is still refused at once.
TEST_F(RendererTest, ArtIsRasterisedWhenFirstDrawnWithTheSamePixels) {
  AssetLibrary& lib = AssetLibrary::Instance();
  Texture* lazy = lib.GetTexture("art/world/car_red.svg", 0.5f);
  std::unique_ptr<Texture> eager = Texture::LoadSvg(lib.PathOf("art/world/car_red.svg"), 0.5f);
  ASSERT_TRUE(lazy && eager);
  EXPECT_EQ(lazy->Width(), eager->Width());
  EXPECT_EQ(lazy->Height(), eager->Height());
  uint64_t serial = lazy->Serial();
  std::vector<uint32_t> pixels[2];
  Texture* both[2] = {lazy, eager.get()};
  for (int i = 0; i < 2; ++i) {
    SDL_Renderer* r = renderer->Native();
    const int w = both[i]->Width(), h = both[i]->Height();
    SDL_Texture* target = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    SDL_Texture* previous = SDL_GetRenderTarget(r);
    SDL_SetRenderTarget(r, target);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
    SDL_RenderClear(r);
    SDL_SetTextureBlendMode(both[i]->Native(), SDL_BLENDMODE_NONE);
    SDL_RenderCopy(r, both[i]->Native(), nullptr, nullptr);
    pixels[i].resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    EXPECT_EQ(SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels[i].data(), w * 4), 0);
    SDL_SetTextureBlendMode(both[i]->Native(), SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(r, previous);
    SDL_DestroyTexture(target);
  }
  EXPECT_TRUE(pixels[0] == pixels[1]) << "the deferred raster differs from an eager one";
  EXPECT_EQ(lazy->Serial(), serial) << "the same picture, only made later";
  EXPECT_FALSE(lazy->Opaque());
  EXPECT_EQ(lib.GetTexture("art/world/no_such_picture.svg", 1), nullptr);

  // Screen art drawn once and then wanted sharper is made again, at the new size, when next drawn.
  lib.ScreenResized(960);
  Sprite* coin = lib.GetScreenSprite("art/world/coin.svg", 32, 32, 2.0f);
  ASSERT_TRUE(coin && coin->texture->Native());
  lib.ScreenResized(1920);
  int nativeW = 0, nativeH = 0;
  ASSERT_TRUE(coin->texture->Native());
  SDL_QueryTexture(coin->texture->Native(), nullptr, nullptr, &nativeW, &nativeH);
  EXPECT_EQ(nativeW, coin->texture->Width());
  EXPECT_EQ(nativeH, coin->texture->Height());
  EXPECT_EQ(static_cast<float>(nativeW), coin->rect.width);
  lib.ScreenResized(height);
}

}  // namespace
}  // namespace jk::testing

namespace jk::testing {
namespace {

// What a frame's drawing puts on the software target, pixel by pixel.
class DrawingTest : public OverlayDrawFixture {
 protected:
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)]; }
  void Frame(std::function<void(Renderer&)> fn) {
    draw = std::move(fn);
    StepFrame();
    ASSERT_TRUE(renderer->ReadPixels(&pixels, &w, &h));
  }
  std::vector<uint32_t> pixels;
  int w = 0, h = 0;
};

// Cars driving along the four roads are drawn from pictures turned once; each must land
// where, and face the way, the rotation itself would put it.
TEST_F(DrawingTest, QuarterTurnedPicturesFaceAndSitWhereTheRotationPutsThem) {
  constexpr uint32_t kRed = 0xFFFF0000u, kBlue = 0xFF0000FFu;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 32, SDL_PIXELFORMAT_ARGB8888);
  static_cast<uint32_t*>(s->pixels)[0] = kRed;  // the nose on the left, the tail on the right
  static_cast<uint32_t*>(s->pixels)[1] = kBlue;
  auto car = Texture::FromSurface(s, "car");
  SDL_FreeSurface(s);
  struct Case {
    float angle;
    bool flipX;
    int noseX, noseY, tailX, tailY;  // sample points on screen
  };
  // A 40 x 20 picture about the centre (100, 100): turned a quarter it spans 90..110 x 80..120.
  const Case cases[] = {
      {0, false, 85, 100, 115, 100},  {90, false, 100, 85, 100, 115},  {180, false, 115, 100, 85, 100},
      {270, false, 100, 115, 100, 85}, {-90, false, 100, 115, 100, 85}, {90, true, 100, 115, 100, 85},
      {0, true, 115, 100, 85, 100},
  };
  for (const Case& c : cases) {
    Frame([&](Renderer& r) {
      r.FillRect({0, 0, 540, 960}, Color::Black());
      r.DrawTexture(car.get(), {0, 0, 2, 1}, {80, 90, 40, 20}, c.angle, {20, 10}, Color::White(), c.flipX);
    });
    SCOPED_TRACE(::testing::Message() << "angle " << c.angle << (c.flipX ? ", flipped" : ""));
    EXPECT_EQ(At(c.noseX, c.noseY), kRed);
    EXPECT_EQ(At(c.tailX, c.tailY), kBlue);
    bool sideways = static_cast<int>(std::lround(c.angle / 90)) % 2 != 0;
    // Just outside the turned box nothing is drawn.
    EXPECT_EQ(At(sideways ? 88 : 78, 100), 0xFF000000u);
    EXPECT_EQ(At(100, sideways ? 122 : 112), 0xFF000000u);
  }
}

// A frame with more turned copies than the renderer keeps (cars, walkers, each at its own
// size): every picture is still drawn, facing its way. A copy the frame still holds must never
// be dropped while it is drawn (the sanitizer build would see it).
TEST_F(DrawingTest, AFrameFullOfTurnedPicturesDrawsEveryOne) {
  constexpr uint32_t kRed = 0xFFFF0000u, kBlue = 0xFF0000FFu;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 32, SDL_PIXELFORMAT_ARGB8888);
  static_cast<uint32_t*>(s->pixels)[0] = kRed;
  static_cast<uint32_t*>(s->pixels)[1] = kBlue;
  auto car = Texture::FromSurface(s, "car");
  SDL_FreeSurface(s);
  // A hundred sizes, each turned a quarter; the copies come by the set of every turn, many
  // more than are kept.
  auto where = [](int i) { return Vector2{static_cast<float>(20 + i % 10 * 50), static_cast<float>(10 + i / 10 * 60)}; };
  auto length = [](int i) { return 8.0f + static_cast<float>(i % 10 * 4); };
  auto width = [](int i) { return 4.0f + static_cast<float>(i / 10); };
  Frame([&](Renderer& r) {
    r.FillRect({0, 0, 540, 960}, Color::Black());
    for (int i = 0; i < 100; ++i) {
      Vector2 at = where(i);
      r.DrawTexture(car.get(), {0, 0, 2, 1}, {at.x, at.y, length(i), width(i)}, 90, {0, 0});
    }
  });
  // Turned a quarter clockwise about its corner, a car spans x - width .. x and y .. y + length:
  // the nose above, the tail below.
  for (int i = 0; i < 100; ++i) {
    Vector2 at = where(i);
    SCOPED_TRACE(i);
    int x = static_cast<int>(at.x - width(i) / 2), y = static_cast<int>(at.y);
    EXPECT_EQ(At(x, y + 1), kRed);
    EXPECT_EQ(At(x, y + static_cast<int>(length(i)) - 2), kBlue);
  }
}

// Upright quads of one colour are drawn as plain fills and copies; the quads of a panel
// meet on whole pixels, so no seam of what lies below shows between them.
TEST_F(DrawingTest, QuadsThatShareAnEdgeLeaveNoSeam) {
  Frame([&](Renderer& r) {
    r.FillRect({0, 0, 540, 960}, Color::Black());
    Color c{0.2f, 0.6f, 1, 0.5f};
    Renderer::Vertex v[8];
    int indices[12];
    float edges[3] = {10.4f, 20.6f, 33.5f};
    for (int q = 0; q < 2; ++q) {
      float x0 = edges[q], x1 = edges[q + 1];
      v[q * 4 + 0] = {{x0, 40.3f}, c, {0, 1}};
      v[q * 4 + 1] = {{x0, 10.7f}, c, {0, 0}};
      v[q * 4 + 2] = {{x1, 10.7f}, c, {1, 0}};
      v[q * 4 + 3] = {{x1, 40.3f}, c, {1, 1}};
      int b = q * 4;
      int ix[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
      std::copy(ix, ix + 6, indices + q * 6);
    }
    r.DrawGeometry(nullptr, v, 8, indices, 12);
  });
  uint32_t inside = At(15, 25);
  EXPECT_NE(inside, 0xFF000000u);
  for (int x = 11; x < 33; ++x) EXPECT_EQ(At(x, 25), inside) << "column " << x << ": a seam or a double edge";
  EXPECT_EQ(At(9, 25), 0xFF000000u);
  EXPECT_EQ(At(34, 25), 0xFF000000u);
}

// A plain colour stretched past the screen (a dim grown by its screen's animation) covers
// exactly the pixels it covered when drawn whole: every one on screen, none beside an edge.
TEST_F(DrawingTest, APlainColourPastTheScreenCoversWhatItDid) {
  Color dim{0, 0, 0.5f, 0.6f};
  struct Case {
    Rect place;
    int insideX, insideY, outsideX, outsideY;  // outside: -1 when it covers the screen
  };
  const Case cases[] = {
      {{-367.5f, -367.5f, 1274.6f, 1695.2f}, 0, 0, -1, -1},
      {{-100.7f, 200.2f, 300.9f, 50.5f}, 199, 200, 200, 200},  // truncated as the renderer does
      {{400.3f, -20, 400, 100}, 400, 79, 399, 10},
  };
  for (const Case& c : cases) {
    Frame([&](Renderer& r) {
      r.FillRect({0, 0, 540, 960}, Color::White());
      r.DrawTexture(Texture::White(), {0, 0, 4, 4}, c.place, 0, {0, 0}, dim);
    });
    SCOPED_TRACE(::testing::Message() << "at " << c.place.x << ", " << c.place.y);
    uint32_t inside = At(c.insideX, c.insideY);
    EXPECT_NE(inside, 0xFFFFFFFFu);
    if (c.outsideX < 0) {
      for (int y = 0; y < h; y += 7)
        for (int x = 0; x < w; x += 7) ASSERT_EQ(At(x, y), inside) << x << ", " << y;
      EXPECT_EQ(At(w - 1, h - 1), inside);
    } else {
      EXPECT_EQ(At(c.outsideX, c.outsideY), 0xFFFFFFFFu);
    }
  }
  Frame([&](Renderer& r) {  // wholly off screen: nothing
    r.FillRect({0, 0, 540, 960}, Color::White());
    r.DrawTexture(Texture::White(), {0, 0, 4, 4}, {-500, 10, 400, 400}, 0, {0, 0}, dim);
  });
  EXPECT_EQ(At(0, 10), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace jk::testing

namespace jk::testing {
namespace {

// World art holds the screen's pixels per unit: a bigger screen makes it again, sharper, in
// the same sprite and texture that everything draws; a smaller one keeps what it has.
TEST_F(RendererTest, ScreenArtFollowsTheScreenUpButNotDown) {
  AssetLibrary& lib = AssetLibrary::Instance();
  lib.ScreenResized(960);
  Sprite* s = lib.GetScreenSprite("art/world/coin.svg", 32, 32, 2.0f);  // 30 px per unit: scale 15/16
  ASSERT_TRUE(s);
  Texture* t = s->texture;
  const Vector2 size = s->WorldSize();
  const float ppu = s->pixelsPerUnit;
  EXPECT_FLOAT_EQ(ppu, 30.0f);
  EXPECT_EQ(lib.GetScreenSprite("art/world/coin.svg", 32, 32, 2.0f), s) << "one per picture";
  lib.ScreenResized(1920);
  EXPECT_EQ(s->texture, t);
  EXPECT_FLOAT_EQ(s->pixelsPerUnit, 60.0f);
  EXPECT_NEAR(s->WorldSize().x, size.x, 0.05f) << "as big in the world as before";
  EXPECT_EQ(static_cast<float>(t->Width()), s->rect.width);
  lib.ScreenResized(480);
  EXPECT_FLOAT_EQ(s->pixelsPerUnit, 60.0f);
  lib.ScreenResized(8000);
  EXPECT_FLOAT_EQ(s->pixelsPerUnit, 64.0f) << "twice the art's own size at most";
  lib.ScreenResized(height);
}

// The game's screen is the whole window from a phone's shape to a tablet's; past either it is
// the largest such rectangle, centred. The interface is scaled for the phone-shaped part of it.
// Bars beside a wide window take the world's ground colour (here the renderer's own, with no
// camera); bars above and below a tall phone stay black.
TEST_F(RendererTest, TheScreenSpansWindowsFromPhoneToTabletShape) {
  struct Case {
    int w, h;
    int screenW, screenH, layoutW;
    const char* what;
  };
  const Case cases[] = {
      {540, 960, 540, 960, 540, "a phone, 9:16"},
      {1200, 1600, 1200, 1600, 900, "a tablet, 3:4"},
      {600, 800, 600, 800, 450, "a small 3:4 window"},
      {720, 1080, 720, 1080, 608, "2:3, between the two"},
      {1280, 720, 540, 720, 405, "a landscape window: a 3:4 screen with bars at the sides"},
      {800, 800, 600, 800, 450, "a square window"},
      {360, 780, 360, 640, 360, "a tall phone: bars above and below"},
  };
  for (const Case& c : cases) {
    Renderer r;
    std::string error;
    ASSERT_TRUE(r.InitOffscreen(c.w, c.h, &error)) << error;
    EXPECT_EQ(r.ScreenWidth(), c.screenW) << c.what;
    EXPECT_EQ(r.ScreenHeight(), c.screenH) << c.what;
    EXPECT_EQ(Screen::Width(), c.screenW) << c.what;
    EXPECT_EQ(Screen::LayoutWidth(), c.layoutW) << c.what;
    float sx = 0, sy = 0;
    r.WindowPointToScreen(static_cast<float>(c.w) / 2, static_cast<float>(c.h) / 2, &sx, &sy);
    EXPECT_NEAR(sx, c.screenW / 2.0f, 1) << c.what << ": centred";
    EXPECT_NEAR(sy, c.screenH / 2.0f, 1) << c.what << ": centred";

    r.Render();
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(r.ReadPixels(&pixels, &w, &h));
    const uint32_t ground = 0xFF333338u;  // the renderer's background without a camera
    EXPECT_EQ(pixels[static_cast<size_t>(h / 2) * w + w / 2], ground) << c.what << ": the screen";
    if (c.screenW < c.w) {
      EXPECT_EQ(pixels[static_cast<size_t>(h / 2) * w], ground) << c.what << ": a side bar";
    }
    if (c.screenH < c.h) {
      EXPECT_EQ(pixels[w / 2], 0xFF000000u) << c.what << ": the bar above";
    }
  }
  Engine::Instance().GetRenderer()->UpdateViewport();  // the fixture's screen again
}

}  // namespace
}  // namespace jk::testing
