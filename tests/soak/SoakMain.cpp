// The game under a seeded stream of random input (taps, drags, several fingers at once, the
// back key, pause and resume, window resizes) through the real input path, with the game's
// invariants checked after every frame. A failure names its seed and frame; the same seed
// replays it exactly, since headless frames are fixed and all input comes from the seed.
//   soak --seed S --frames N [--data-dir DIR]
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Options.h"
#include "debug/AutoPlayer.h"
#include "game/GameController.h"
#include "game/PoolController.h"
#include "game/SaveSeam.h"
#include "game/WorldController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/ScriptCommands.h"
#include "platform/device/Application.h"
#include "platform/device/Screen.h"
#include "platform/input/Input.h"
#include "progress/SaveGameController.h"
#include "progress/SaveGameData.h"
#include "ui/UIController.h"

using namespace jk;

namespace {

constexpr size_t kComponentBound = 20000;  // far above a busy round; a leak passes it quickly
constexpr int kDrawEvery = 600;            // the renderer still runs now and then
constexpr int kFileCheckEvery = 120;       // reading the save file every frame would dominate

struct Soak {
  uint64_t seed = 1;
  long frames = 100000;
  std::mt19937_64 rng;
  long frame = 0;
  bool failed = false;
  std::string dataDir;

  float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }
  int Below(int n) { return static_cast<int>(rng() % static_cast<uint64_t>(n)); }

  void Fail(const std::string& what) {
    if (failed) return;
    failed = true;
    std::fprintf(stderr, "soak: seed %llu frame %ld: %s\n", static_cast<unsigned long long>(seed), frame, what.c_str());
    std::fprintf(stderr, "soak: replay with: soak --seed %llu --frames %ld\n", static_cast<unsigned long long>(seed),
                 frame + 1);
    Engine::Instance().RequestQuit();
  }

  // One frame's worth of a restless user: most frames nothing, sometimes a gesture.
  void Input() {
    float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    int roll = Below(1000);
    if (roll < 25) {
      TouchPlayer::Instance().Tap(Uniform(0, w), Uniform(0, h), Uniform(0.0f, 0.3f));
    } else if (roll < 40) {
      TouchPlayer::Instance().Drag(Uniform(0, w), Uniform(0, h), Uniform(-20, w + 20), Uniform(-20, h + 20),
                                   Uniform(0.02f, 0.6f));
    } else if (roll < 46) {
      // Several fingers landing together, some lifted, some cancelled by the system.
      int fingers = 2 + Below(4);
      for (int f = 0; f < fingers; ++f) {
        int id = 500 + f;
        Vector2 p{Uniform(0, w), Uniform(0, h)};
        ::jk::Input::QueueTouch(::jk::Input::RawKind::Down, id, p);
        ::jk::Input::QueueTouch(::jk::Input::RawKind::Move, id, {p.x + Uniform(-40, 40), p.y + Uniform(-40, 40)});
        ::jk::Input::QueueTouch(Below(4) == 0 ? ::jk::Input::RawKind::Cancel : ::jk::Input::RawKind::Up, id, p);
      }
    } else if (roll < 49) {
      ::jk::Input::QueueKey(KeyCode::Escape, true);
      ::jk::Input::QueueKey(KeyCode::Escape, false);
    } else if (roll < 50) {
      // Sent to the background and back, as the system says it; a paused engine runs no
      // frame (and no hook of ours), so both arrive together and the next frame resumes.
      SDL_Event e{};
      e.type = SDL_APP_WILLENTERBACKGROUND;
      SDL_PushEvent(&e);
      e.type = SDL_APP_DIDENTERFOREGROUND;
      SDL_PushEvent(&e);
    } else if (roll < 51) {
      if (SDL_Window* win = SDL_GetWindowFromID(1)) {
        static const int sizes[][2] = {{540, 960}, {480, 854}, {960, 540}, {720, 1280}, {320, 480}};
        const int* s = sizes[Below(5)];
        SDL_SetWindowSize(win, s[0], s[1]);
      }
    }
  }

  void Check() {
    if (UIController* ui = UIController::Instance()) CheckScreens(*ui);
    if (WorldController* world = WorldController::Instance()) {
      auto s = static_cast<int32_t>(world->CurrentGameState());
      if (s < 0 || s > 8) Fail("round state out of range: " + std::to_string(s));
      if (world->VehicleList().size() > 200) Fail("vehicle list keeps growing");
    }
    if (GameController::Instance()) {
      if (Save::Data().Score < 0) Fail("negative score " + std::to_string(Save::Data().Score));
      if (Save::Data().Coin < 0) Fail("negative coins " + std::to_string(Save::Data().Coin));
    }
    if (PoolController* pools = PoolController::Instance()) CheckPools(*pools);
    if (Engine::Instance().ComponentCount() > kComponentBound)
      Fail("object count unbounded: " + std::to_string(Engine::Instance().ComponentCount()) + " components");
    if (SaveGameController* save = SaveGameController::Instance()) {
      if (save->Hacked()) Fail("the save is marked Hacked");
      if (frame % kFileCheckEvery == 0) CheckSaveFile();
    }
  }

  static bool ValidScreen(UIController::UIType t) {
    using T = UIController::UIType;
    for (T v : {T::Display, T::Game, T::Privacy, T::MainMenu, T::Options, T::Credits, T::Shop, T::Mission, T::Pause,
                T::GameContinue, T::GameOver, T::Tutorial, T::RateGame, T::Confirm, T::Info})
      if (t == v) return true;
    return false;
  }

  // A template, so the stack check compiles away until the screen manager has a stack.
  template <class UI>
  void CheckScreens(UI& ui) {
    if (!ValidScreen(ui.ActiveUI())) Fail("active screen out of range");
    if (!ValidScreen(ui.PreviousUI())) Fail("previous screen out of range");
    // The screen stack, once the screen manager exposes it.
    if constexpr (requires { ui.UIStack(); }) {
      const auto& stack = ui.UIStack();
      if (stack.empty()) return Fail("the screen stack is empty");
      if constexpr (requires { stack.begin(); }) {
        if (*stack.begin() != UI::UIType::Display) Fail("Display is not at the bottom of the screen stack");
        for (auto t : stack)
          if (!ValidScreen(t)) Fail("a screen on the stack is out of range");
      }
    }
  }

  void CheckPools(PoolController& pools) {
    using P = PoolController::PoolType;
    for (P t : {P::Text, P::Coin, P::Car, P::Truck, P::Police, P::Civilian, P::CarCoin}) {
      const PoolController::PoolData* pool = pools.Pool(t);
      if (!pool) continue;
      if (pool->PooledGameObjectList.size() > 500) Fail(std::string("pool keeps growing: ") + PoolController::Name(t));
      // Idle objects wait in their container, inactive; an active one there could be handed
      // out a second time while its first owner still drives it.
      if (!pool->ContainerTransform) continue;
      for (int i = 0; i < pool->ContainerTransform->ChildCount(); ++i)
        if (pool->ContainerTransform->GetChild(i)->gameObject().ActiveSelf())
          return Fail(std::string("an object is both idle and active in pool ") + PoolController::Name(t));
    }
  }

  void CheckSaveFile() {
    std::ifstream in(SaveGameController::SavePath(), std::ios::binary);
    if (!in) return;  // not written yet
    std::stringstream text;
    text << in.rdbuf();
    SaveGameData record;
    auto r = SaveGameFile::Read(text.str(), &record);
    if (r == SaveGameFile::ReadResult::Hacked) Fail("the save file fails its digest (would load as Hacked)");
    if (r == SaveGameFile::ReadResult::Unparsable) Fail("the save file does not load");
    if (r == SaveGameFile::ReadResult::Loaded && record.Coin < 0) Fail("negative coins in the save file");
  }

  void Step() {
    ++frame;
    Check();
    Input();
    // Drawn on the frame that follows, so every kDrawEvery-th frame is drawn whole.
    Engine::Instance().SetRenderEnabled(frame % kDrawEvery == 0);
  }
};

Soak soak;

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i], v = argv[i + 1];
    if (a == "--seed") soak.seed = std::strtoull(v.c_str(), nullptr, 10);
    else if (a == "--frames") soak.frames = std::strtol(v.c_str(), nullptr, 10);
    else if (a == "--data-dir") soak.dataDir = v;
    else {
      std::fprintf(stderr, "usage: soak --seed S --frames N [--data-dir DIR]\n");
      return 2;
    }
  }
  soak.rng.seed(soak.seed);
  if (soak.dataDir.empty()) soak.dataDir = "/tmp/jk-soak-" + std::to_string(soak.seed);
  std::error_code ec;
  std::filesystem::remove_all(soak.dataDir, ec);  // every run starts as a first launch

  AppOptions o;
  o.headless = true;
  o.noRender = true;
  o.autoplay = true;  // rounds keep ending and starting under the random fingers
  o.seed = soak.seed;
  o.frames = soak.frames;
  o.dataDir = soak.dataDir;
  // The shipped build opens with the age gate, where random fingers rarely get through; even
  // seeds play a debug build so the rounds get their share of the soak.
  if (soak.seed % 2 == 0) o.sets.push_back("GameController._buildType=DebugBuild");
  o.assetsDir = FindAssetsDir("", argv[0]);
  AddSceneRegistrar([] { Engine::Instance().AddStage(FrameStage::LateFrame, [] { soak.Step(); }); });
  // Random fingers answer YES to the exit question now and then; the run goes on regardless.
  Application::SetQuitRefused(true);
  int rc = RunApp(o);
  if (soak.failed) return 1;
  if (rc != 0) {
    std::fprintf(stderr, "soak: seed %llu: the game exited with %d\n", static_cast<unsigned long long>(soak.seed), rc);
    return 1;
  }
  if (soak.frame < soak.frames) {
    std::fprintf(stderr, "soak: seed %llu: the game ended after %ld of its %ld frames\n",
                 static_cast<unsigned long long>(soak.seed), soak.frame, soak.frames);
    return 1;
  }
  std::printf("soak: seed %llu, %ld frames, no invariant broken (%d quits refused)\n",
              static_cast<unsigned long long>(soak.seed), soak.frame, Application::RefusedQuits());
  return 0;
}
