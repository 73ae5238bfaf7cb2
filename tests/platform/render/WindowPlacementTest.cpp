// The desktop window opens where the player left it, survives a damaged placement file and
// switches full screen on F11 and Alt+Enter.
#include "platform/render/WindowPlacement.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Engine.h"
#include "platform/device/Application.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"

namespace jk {
namespace {

// Whatever an earlier run left is deleted first, so a test that expects no placement file really
// starts without one. Callers pass different names to keep their folders apart.
std::string TempFolder(const std::string& name) {
  std::string dir = ::testing::TempDir() + "jk-test-data/WindowPlacement." + name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// The stream is a temporary, so the file is flushed and closed when the statement ends and can be
// read straight away. Opening it also truncates, so no tail of a longer earlier text remains.
void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST(WindowPlacementFile, KeepsWhatItWrote) {
  std::string path = TempFolder("RoundTrip") + "/Window.json";
  EXPECT_FALSE(WindowPlacementFile::Read(path)) << "no file, no placement";
  // A negative x is legitimate, as a display can lie to the left of the main one. The second value
  // carries the full-screen flag through the file.
  for (WindowPlacement p : {WindowPlacement{-1900, 40, 450, 800, false}, WindowPlacement{10, 20, 1280, 720, true}}) {
    ASSERT_TRUE(WindowPlacementFile::Write(path, p));
    auto back = WindowPlacementFile::Read(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, p);
  }
  WriteText(path, R"({"x": 5, "y": 6, "width": 450, "height": 800})");
  auto older = WindowPlacementFile::Read(path);
  ASSERT_TRUE(older) << "a file without the full-screen flag is a plain window";
  EXPECT_EQ(*older, (WindowPlacement{5, 6, 450, 800, false}));
}

TEST(WindowPlacementFile, ADamagedFileIsNoFile) {
  std::string path = TempFolder("Damaged") + "/Window.json";
  // Besides broken JSON, the rows cover a missing field, wrong types, a fraction, sizes of zero or
  // less, and numbers too large for an int. The full-screen flag may be absent, but one of the
  // wrong type refuses the whole file.
  const char* damaged[] = {
      "",
      "not json",
      R"({"x": 5, "y": 6, "width": 450, "height": 8)",  // cut short by a crash
      R"([5, 6, 450, 800])",
      R"({"x": 5, "y": 6, "width": 450})",
      R"({"x": 5, "y": 6, "width": "450", "height": 800})",
      R"({"x": 5, "y": 6, "width": 450.5, "height": 800})",
      R"({"x": 5, "y": 6, "width": 0, "height": 800})",
      R"({"x": 5, "y": 6, "width": -450, "height": 800})",
      R"({"x": 5, "y": 6, "width": 450, "height": 99999999999})",
      R"({"x": 1e300, "y": 6, "width": 450, "height": 800})",
      R"({"x": 5, "y": 6, "width": 450, "height": 800, "fullscreen": "yes"})",
  };
  for (const char* text : damaged) {
    WriteText(path, text);
    EXPECT_FALSE(WindowPlacementFile::Read(path)) << text;
  }
}

TEST(WindowPlacement, FitsOnlyWhereADisplayStillIs) {
  // The second display spans x from -1280 to 0 and y from 200 to 1184. A window at x 1800, 450
  // wide, still has 120 pixels on the first display, which is enough; a height of 1200 exceeds
  // both displays.
  const std::vector<DisplayBounds> displays = {{0, 0, 1920, 1040}, {-1280, 200, 1280, 984}};
  struct Case { const char* what; WindowPlacement p; bool fits; };
  const Case cases[] = {
      {"on the main display", {100, 100, 450, 800, false}, true},
      {"on the display to the left", {-1000, 250, 450, 800, false}, true},
      {"partly off the right edge, title bar still on", {1800, 100, 450, 800, false}, true},
      {"on a display since unplugged", {2500, 100, 450, 800, false}, false},
      {"above every display", {100, -900, 450, 800, false}, false},
      {"taller than any display", {100, 0, 450, 1200, false}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(FitsOnDisplays(c.p, displays), c.fits) << c.what;
}

// A real window on SDL's dummy display (1024 x 768).
class DesktopWindow : public ::testing::Test {
 protected:
  // The hints must be in place before Start, because SDL consults them when it starts video and
  // creates the renderer. The engine gets the same folder that path points into, so a test can
  // plant a placement before starting and read it after shutdown.
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    dataDir = TempFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    path = dataDir + "/" + WindowPlacementFile::kName;
  }
  // This also runs after tests that have already shut the engine down, so a second Shutdown must
  // do no harm. The hints are cleared last, once the window no longer needs them, so they do not
  // carry over to other tests.
  void TearDown() override {
    Engine::Instance().Shutdown();
    SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, nullptr);
  }
  // Can be called again after a Shutdown within one test; the window pointer is fetched anew each
  // time because the old window is gone.
  void Start() {
    EngineConfig config;
    config.windowWidth = 450;
    config.windowHeight = 800;
    config.placeWindow = true;
    config.dataDir = dataDir;
    std::string error;
    ASSERT_TRUE(Engine::Instance().Init(config, &error)) << error;
    window = Engine::Instance().GetRenderer()->Window();
  }
  // Asks SDL for the real window state rather than the engine's record of it. The desktop
  // full-screen flag contains the SDL_WINDOW_FULLSCREEN bit, so either kind of full screen counts.
  WindowPlacement Now() const {
    WindowPlacement p;
    SDL_GetWindowPosition(window, &p.x, &p.y);
    SDL_GetWindowSize(window, &p.width, &p.height);
    p.fullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
    return p;
  }
  // Only queues the events; nothing reacts until the next Tick. Press and release arrive in the
  // same Tick, so GetKeyDown has to report a key that is already up again. The modifier travels
  // inside the event, with no Alt key press of its own.
  void PressKey(SDL_Keycode key, Uint16 mod) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event e{};
      e.type = type;
      e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.sym = key;
      e.key.keysym.mod = mod;
      SDL_PushEvent(&e);
    }
  }
  std::string dataDir, path;
  SDL_Window* window = nullptr;
};

TEST_F(DesktopWindow, OpensWhereItWasLeft) {
  ASSERT_TRUE(WindowPlacementFile::Write(path, {40, 30, 360, 640, false}));
  Start();
  EXPECT_EQ(Now(), (WindowPlacement{40, 30, 360, 640, false}));
  SDL_SetWindowPosition(window, 70, 20);
  // Differs from both the saved size and the 450 x 800 default, so the file can only match if the
  // change was followed. It keeps the 9:16 shape: 378 / 672 = 0.5625.
  SDL_SetWindowSize(window, 378, 672);
  Engine::Instance().Tick();  // the move and the resize arrive as window events
  Engine::Instance().Shutdown();
  auto kept = WindowPlacementFile::Read(path);
  ASSERT_TRUE(kept);
  EXPECT_EQ(*kept, (WindowPlacement{70, 20, 378, 672, false}));
}

TEST_F(DesktopWindow, ADamagedOrStrandedPlacementOpensAsTheFirstTime) {
  // The first text is cut short; the second is well formed, but x 5000 lies far beyond the
  // 1024-wide display.
  for (const char* text : {"{\"x\": 40, \"y\"", R"({"x": 5000, "y": 30, "width": 360, "height": 640})"}) {
    WriteText(path, text);
    Start();
    WindowPlacement p = Now();
    // Centred; the 800-point default does not fit the 768-point display, so it shrinks, upright.
    EXPECT_LT(p.height, 768) << text;
    // The tolerance leaves room for rounding to whole pixels: a height of 700 would give a width
    // of 394 and a ratio of 0.5629 instead of 0.5625.
    EXPECT_NEAR(static_cast<double>(p.width) / p.height, 450.0 / 800.0, 0.01) << text;
    EXPECT_EQ(p.x, (1024 - p.width) / 2) << text;
    EXPECT_FALSE(p.fullscreen);
    // Ends this window before the file is read and before the next text is planted for a fresh
    // start.
    Engine::Instance().Shutdown();
    EXPECT_TRUE(WindowPlacementFile::Read(path)) << "the damaged file is replaced by a sound one";
  }
}

TEST_F(DesktopWindow, F11AndAltEnterSwitchFullScreen) {
  ASSERT_TRUE(WindowPlacementFile::Write(path, {40, 30, 360, 640, false}));
  Start();
  PressKey(SDLK_F11, KMOD_NONE);
  Engine::Instance().Tick();
  EXPECT_TRUE(Now().fullscreen) << "F11";
  PressKey(SDLK_RETURN, KMOD_LALT);
  Engine::Instance().Tick();
  EXPECT_FALSE(Now().fullscreen) << "Alt+Enter";
  EXPECT_EQ(Now(), (WindowPlacement{40, 30, 360, 640, false})) << "back to the window it was";
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Return)) << "Alt+Enter is the window's, not the game's";
  // The same key without Alt, to show that the modifier alone decides who receives it.
  PressKey(SDLK_RETURN, KMOD_NONE);
  Engine::Instance().Tick();
  EXPECT_FALSE(Now().fullscreen);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return)) << "a plain Enter is the game's";

  // Full screen at the end: the next start is full screen again, over the plain window's place.
  PressKey(SDLK_F11, KMOD_NONE);
  Engine::Instance().Tick();
  Engine::Instance().Shutdown();
  auto kept = WindowPlacementFile::Read(path);
  ASSERT_TRUE(kept);
  // The position and size are those of the plain window, not of the full screen, so leaving full
  // screen in a later session still has a window to return to.
  EXPECT_EQ(*kept, (WindowPlacement{40, 30, 360, 640, true}));
  Start();
  EXPECT_TRUE(Now().fullscreen);
}

}  // namespace
}  // namespace jk
