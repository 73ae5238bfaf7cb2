// Fingers through SDL into the UI, in a real window whose game screen is letterboxed or
// pillarboxed: SDL's renderer moves finger events about by its viewport, and a finger must
// still press the button under it wherever that button is.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/device/Screen.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace jk {
namespace {

struct WindowCase {
  const char* name;
  int width, height;   // window; the game screen is the largest 9:16 rectangle in it
  bool screenshotFirst;  // reading the pixels resets SDL's viewport to the whole window
};

class FingerWindow : public ::testing::TestWithParam<WindowCase> {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    EngineConfig config;
    config.windowWidth = GetParam().width;
    config.windowHeight = GetParam().height;
    config.assetsDir = JK_SOURCE_ASSETS;
    config.dataDir = ::testing::TempDir() + "jk-test-data/FingerWindow";
    std::filesystem::remove_all(config.dataDir);
    std::string error;
    ASSERT_TRUE(Engine::Instance().Init(config, &error)) << error;
    SceneManager::Instance().Register("Test", [](Scene&) {});
    SceneManager::Instance().LoadScene("Test");
    SceneManager::Instance().EndFrame();
    GameObject::Create("EventSystem").AddComponent<EventSystem>();
    canvas = &GameObject::Create("Canvas").AddComponent<Canvas>();
    Engine::Instance().Tick();  // one picture drawn: SDL's viewport is the game screen now
  }
  void TearDown() override {
    Engine::Instance().Shutdown();
    SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, nullptr);
  }

  // A 60 x 60 button centred on a game-screen point (pixels, origin bottom-left).
  Button& ButtonAt(const std::string& name, float x, float y) {
    auto& rt = GameObject::Create(name, &canvas->transform()).AddComponent<RectTransform>();
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0.5f, 0.5f});
    rt.SetSizeDelta({60, 60});
    rt.SetAnchoredPosition({x, y});
    rt.gameObject().AddComponent<Image>();
    return rt.gameObject().AddComponent<Button>();
  }

  // Where a game-screen point is in the window, in fractions of it, as SDL reports fingers.
  SDL_FPoint WindowFraction(float x, float y) const {
    const WindowCase& c = GetParam();
    float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    return {(x + (static_cast<float>(c.width) - w) / 2) / static_cast<float>(c.width),
            (h - y + (static_cast<float>(c.height) - h) / 2) / static_cast<float>(c.height)};
  }

  // A finger down and up between two frames, as a quick tap on a slow page arrives.
  void TapBetweenFrames(SDL_FPoint at) {
    for (Uint32 type : {static_cast<Uint32>(SDL_FINGERDOWN), static_cast<Uint32>(SDL_FINGERUP)}) {
      SDL_Event e{};
      e.tfinger.type = type;
      e.tfinger.timestamp = SDL_GetTicks();
      e.tfinger.touchId = 1;
      e.tfinger.fingerId = 4;
      e.tfinger.x = at.x;
      e.tfinger.y = at.y;
      e.tfinger.pressure = 1;
      ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    for (int i = 0; i < 3; ++i) Engine::Instance().Tick();
  }

  Canvas* canvas = nullptr;
};

TEST_P(FingerWindow, AFingerPressesTheButtonUnderItAnywhereOnTheScreen) {
  const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
  struct Spot { const char* name; float x, y; };
  const Spot spots[] = {{"TopLeft", 40, h - 40}, {"TopRight", w - 40, h - 40}, {"Middle", w / 2, h / 2},
                        {"BottomLeft", 40, 40}, {"BottomRight", w - 40, 40}};
  int clicks[5] = {};
  for (int i = 0; i < 5; ++i) ButtonAt(spots[i].name, spots[i].x, spots[i].y).OnClick().AddListener([&clicks, i] { ++clicks[i]; });
  Engine::Instance().Tick();

  for (int i = 0; i < 5; ++i) {
    if (GetParam().screenshotFirst) {
      std::vector<uint32_t> pixels;
      int pw = 0, ph = 0;
      ASSERT_TRUE(Engine::Instance().GetRenderer()->ReadPixels(&pixels, &pw, &ph));
    }
    TapBetweenFrames(WindowFraction(spots[i].x, spots[i].y));
    for (int j = 0; j < 5; ++j)
      EXPECT_EQ(clicks[j], j <= i ? 1 : 0) << "after a tap on " << spots[i].name << ", clicks of " << spots[j].name;
  }

  // A finger in the black bar beside or above the screen presses nothing at the screen's edge.
  if (Screen::Height() < GetParam().height) TapBetweenFrames({40.0f / static_cast<float>(GetParam().width), 0.0f});
  if (Screen::Width() < GetParam().width) TapBetweenFrames({0.0f, 0.5f});
  EXPECT_EQ(clicks[0] + clicks[1] + clicks[2] + clicks[3] + clicks[4], 5);
}

INSTANTIATE_TEST_SUITE_P(Windows, FingerWindow,
                         ::testing::Values(WindowCase{"Letterboxed", 450, 960, false},
                                           WindowCase{"Pillarboxed", 700, 800, false},
                                           WindowCase{"LetterboxedAfterAScreenshot", 450, 960, true},
                                           WindowCase{"ExactFit", 450, 800, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace jk
