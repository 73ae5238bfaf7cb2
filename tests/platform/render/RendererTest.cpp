// A window keeps the frame it shows while nothing would draw differently: any change to
// what is drawn, in what order or where, draws and presents again.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <memory>

#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "support/EngineFixture.h"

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

}  // namespace
}  // namespace jk::testing
