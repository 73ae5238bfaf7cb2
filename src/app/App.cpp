/*
 * Runs the whole program from parsed options to an exit code. Settings and data files are checked
 * first, then scenes and script commands are registered, and only then do the script, the engine,
 * the audio and the first scene start, since each step relies on the ones before it. The loop then
 * alternates due script commands with one engine tick, and in a window it waits between frames as
 * the pacer decides. When the loop ends, leftover commands run, failures are gathered, and the
 * dump and screenshot are written while the engine is still up.
 */
#include "app/App.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "app/ArtGallery.h"
#include "app/DataCheck.h"
#include "app/FramePacer.h"
#include "app/Gallery.h"
#include "app/JoystickScene.h"
#include "app/GameScene.h"
#include "app/PlaceholderScene.h"
#include "app/Script.h"
#include "debug/AutoPlayer.h"
#include "platform/audio/AudioOutput.h"
#include "platform/core/Dump.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/ScriptCommands.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/device/Application.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/tween/TweenRunner.h"

#ifndef JK_SOURCE_ASSETS
// Used when the build defines no path of its own; being relative, it resolves against the working
// directory.
#define JK_SOURCE_ASSETS "assets"
#endif

namespace jk {

namespace {
// A function-local static is built on first use, so a registrar can be added even from another
// file's static initialiser.
std::vector<SceneRegistrar>& Registrars() {
  static std::vector<SceneRegistrar> r;
  return r;
}

// Every scene's editor-set values, so --set can check its keys before anything runs.
bool LoadSettings(const std::string& assetsDir, std::string* error) {
  namespace fs = std::filesystem;
  // With the error code, a folder that cannot be opened yields no entries instead of throwing, and
  // the function then succeeds with nothing loaded.
  std::error_code ec;
  std::vector<fs::path> files;
  for (auto& entry : fs::directory_iterator(assetsDir + "/data", ec)) {
    std::string name = entry.path().filename().string();
    if (name.rfind("scene_", 0) == 0 && entry.path().extension() == ".json") files.push_back(entry.path());
  }
  // Directory order is unspecified. Sorting makes the load order, and which file's error is
  // reported first, the same on every machine.
  std::sort(files.begin(), files.end());
  for (auto& f : files)
    if (!Settings::LoadFile(f.string(), error)) return false;
  return true;
}
}  // namespace

// Only stores the registrar; RunApp calls it after the built-in registrations, so it has to be
// added before RunApp gets that far.
void AddSceneRegistrar(SceneRegistrar registrar) { Registrars().push_back(std::move(registrar)); }

std::string FindAssetsDir(const std::string& requested, const char* argv0) {
  namespace fs = std::filesystem;
  // An explicit folder is returned unchecked, so a wrong one shows up later as a load error and
  // not as a silent fallback to other assets.
  if (!requested.empty()) return requested;
  std::error_code ec;
  // A candidate counts only if it holds a data folder. For an executable in /opt/jk/bin the tries
  // are /opt/jk/bin/assets, /opt/jk/assets and /opt/jk/share/junction-keeper.
  fs::path exe = Application::ExecutableFolder(argv0);
  // Beside a copied binary, a build folder's parent, then an installed tree (bin/ and
  // share/junction-keeper/ under one prefix).
  if (!exe.empty())
    for (fs::path candidate : {exe / "assets", exe.parent_path() / "assets",
                               exe.parent_path() / "share" / "junction-keeper"})
      if (fs::exists(candidate / "data", ec)) return candidate.string();
  return JK_SOURCE_ASSETS;
}

// Exit codes: 2 when the options, data, script, trace file or audio cannot be used, 1 when the
// engine fails to start or a closing dump or screenshot cannot be written, 3 when script commands
// failed, otherwise 0.
int RunApp(const AppOptions& o) {
  Log::SetEchoToStderr(o.verbose);
  if (o.verbose) std::fprintf(stderr, "junction-keeper %s: assets from %s\n", Application::Version().c_str(),
                              o.assetsDir.c_str());
  std::string error;

  Settings::Clear();
  if (!LoadSettings(o.assetsDir, &error)) {
    std::fprintf(stderr, "junction-keeper: %s\n", error.c_str());
    return 2;
  }
  // A game built from broken data would start half-configured: refuse, naming every fault.
  if (auto problems = CheckDataFiles(o.assetsDir); !problems.empty()) {
    for (const std::string& p : problems) std::fprintf(stderr, "junction-keeper: %s\n", p.c_str());
    return 2;
  }
  // Overrides go on top of the loaded files and before any scene is built; the first bad one ends
  // the run.
  for (const std::string& s : o.sets) {
    if (!Settings::ApplyOverride(s, &error)) {
      std::fprintf(stderr, "junction-keeper: %s\n", error.c_str());
      return 2;
    }
  }

  RegisterBuiltinScriptCommands();
  RegisterPlaceholderScene();
  RegisterGameScenes();
  RegisterGalleryScene();
  RegisterArtGalleryScene();
  RegisterJoystickScene();
  RegisterUiScriptCommands();
  RegisterScreenScriptCommands();
  // Added registrars run after the built-in ones and before the scene name is checked, so a scene
  // they register can be the first scene.
  for (auto& r : Registrars()) r();

  Script script;
  bool haveScript = !o.scriptPath.empty();
  if (haveScript && !script.Load(o.scriptPath, &error)) {
    std::fprintf(stderr, "junction-keeper: %s\n", error.c_str());
    return 2;
  }

  std::string first = o.scene;
  if (first.empty()) first = SceneManager::Instance().Has("Boot") ? "Boot" : "Placeholder";
  // Checked before the engine starts, so a mistyped scene name costs no window.
  if (!SceneManager::Instance().Has(first)) {
    std::fprintf(stderr, "junction-keeper: unknown scene '%s'\n", first.c_str());
    return 2;
  }

  if (!o.tracePath.empty() && !Trace::Open(o.tracePath)) {
    std::fprintf(stderr, "junction-keeper: cannot write %s\n", o.tracePath.c_str());
    return 2;
  }

  EngineConfig config;
  config.headless = o.headless;
  config.fixedDeltaTime = o.fixedDt;
  config.seed = o.seed;
  config.assetsDir = o.assetsDir;
  config.dataDir = o.dataDir;
  // Width and height fall back separately, zero or less meaning unset: a window given only width
  // 600 becomes 600 by 800. Both default pairs are 9:16.
  config.windowWidth = o.windowWidth > 0 ? o.windowWidth : (o.headless ? 540 : 450);
  config.windowHeight = o.windowHeight > 0 ? o.windowHeight : (o.headless ? 960 : 800);
#ifdef __EMSCRIPTEN__
  config.placeWindow = false;  // the page sizes the canvas
#else
  config.placeWindow = o.windowWidth == 0;  // --window WxH asks for that size, centred
#endif
  Engine& engine = Engine::Instance();
  if (!engine.Init(config, &error)) {
    std::fprintf(stderr, "junction-keeper: %s\n", error.c_str());
    return 1;
  }
  // Said once, whatever --verbose says: the game still runs, but nothing it saves will last.
  if (std::string why = Application::DataFolderProblem(); !why.empty())
    std::fprintf(stderr, "junction-keeper: the data folder %s %s; playing without saving\n",
                 Application::PersistentDataPath().c_str(), why.c_str());
  else if (!Application::OwnsDataFolder())
    std::fprintf(stderr, "junction-keeper: another copy of the game is using %s; this copy plays without saving\n",
                 Application::PersistentDataPath().c_str());
  InstallTweenRunner();
  AudioOutputConfig audio;
  audio.useDevice = !o.headless;
  audio.recordPath = o.audioOutPath;
  // The engine is running from here on, so this failure has to shut it down before returning.
  if (!AudioOutput::Instance().Start(audio, &error)) {
    std::fprintf(stderr, "junction-keeper: %s\n", error.c_str());
    engine.Shutdown();
    return 2;
  }
  SceneManager::Instance().LoadScene(first);
  SceneManager::Instance().EndFrame();  // the first scene is in place before frame one
  if (o.autoplay) AutoPlayer::Instance().Install();
  if (o.noRender) {
    engine.SetRenderEnabled(false);
    // A script's screenshot of a frame that was never drawn would be stale: draw it first.
    ScriptCommands::Register(
        "screenshot",
        [](auto& a, std::string* e) {
          if (a.size() == 1) return true;
          *e = "expected a file name";
          return false;
        },
        [](auto& a, ScriptContext& ctx) {
          // The renderer is fetched when the command runs; having none is reported like a failed
          // write.
          Renderer* r = Engine::Instance().GetRenderer();
          if (r) r->Render();
          if (r && r->SaveScreenshot(a[0])) return true;
          ctx.error = "cannot write " + a[0];
          return false;
        });
  }

  // A frame count wins over seconds, and a negative limit means run until quit. Seconds are
  // rounded, not truncated, because a division can land just under a whole number: 2 s at 0.02 s a
  // frame is 100 frames.
  long frameLimit = o.frames;
  if (frameLimit < 0 && o.seconds >= 0) frameLimit = static_cast<long>(std::llround(o.seconds / o.fixedDt));
  // A headless run has nobody to close it, so it always gets a limit: a script ending at 4 s with
  // 0.02 s frames runs 250 frames.
  if (frameLimit < 0 && o.headless) {
    double end = haveScript ? script.EndTime() + 1.0 : 5.0;  // room for the last command to play out
    frameLimit = static_cast<long>(std::llround(end / o.fixedDt));
  }

#ifdef __EMSCRIPTEN__
  // The browser owns the loop: one frame per animation frame, and this call never returns.
  if (!o.headless) emscripten_set_main_loop([] { Engine::Instance().Tick(); }, 0, 1);
#endif
  std::vector<std::string> failures;
  FramePacer pacer;
  long frames = 0;
  using Clock = std::chrono::steady_clock;
  auto started = Clock::now();
  while (!engine.QuitRequested() && (frameLimit < 0 || frames < frameLimit)) {
    // Headless time is counted in frames, so a command falls on the same frame however fast the
    // machine is. In a window it is wall time, which keeps running while the game is paused.
    double elapsed = o.headless ? static_cast<double>(frames) * o.fixedDt
                                : std::chrono::duration<double>(Clock::now() - started).count();
    // Due commands run before the tick, so that same frame already works with their effects.
    if (haveScript) script.RunDue(elapsed, &failures);
    // Only the last frame is drawn, for the closing screenshot: with a limit of 100, drawing turns
    // on when 99 frames are done.
    if (o.noRender && !o.screenshotPath.empty()) engine.SetRenderEnabled(frames + 1 == frameLimit);
    Renderer* renderer = engine.GetRenderer();
    // Compared after the tick to tell whether this frame was really drawn, since a tick may draw
    // nothing.
    uint64_t drawnBefore = renderer ? renderer->FramesDrawn() : 0;
    engine.Tick();
    ++frames;
    if (o.headless) continue;  // as fast as the machine allows
    // Passing null leaves the event in SDL's queue for the next tick to read. Paused passes still
    // count towards the frame limit.
    if (engine.Paused()) {
      SDL_WaitEventTimeout(nullptr, 100);  // a hidden window sleeps until something happens
      continue;
    }
    FramePacer::Frame f;
    f.time = Time::RealTicks();
    f.targetFrameRate = Time::TargetFrameRate();
    f.vsync = Time::VSyncCount() > 0;
    f.presented = renderer && renderer->FramesDrawn() != drawnBefore && renderer->LastPresentShowedFrame();
    // Without drawing there is no telling whether the screen would have changed.
    f.busy = !engine.RenderEnabled() || !Input::Quiet() || TweenRunner::Instance().ActiveCount() > 0 ||
             SceneManager::Instance().Loading() || TouchPlayer::Instance().Busy() ||
             (haveScript && !script.Finished()) || AutoPlayer::Instance().Installed();
    f.nextWake = RoutineRunner::Instance().NextWakeRealTicks();
    FramePacer::Wait wait = pacer.Next(f);
    // Microseconds left; a late frame skips the wait. The idle wait rounds up to whole
    // milliseconds, so 1 µs becomes 1 ms, where rounding down would give 0 and spin.
    int64_t left = wait.until - engine.MonotonicMicros();
    if (left <= 0) continue;
    // Idle, a touch or a key must not wait for the slow beat: any event ends the wait.
    if (wait.idle) SDL_WaitEventTimeout(nullptr, static_cast<int>((left + 999) / 1000));
    else std::this_thread::sleep_for(std::chrono::microseconds(left));
  }
  // Commands the loop never reached run now, at a time past any script's end, so their failures
  // still count. No tick follows them.
  if (haveScript && !script.Finished()) script.RunDue(1e18, &failures);
  if (haveScript) script.CollectLateFailures(&failures);
  if (AutoPlayer::Instance().Installed()) {
    const AutoPlayStats& s = AutoPlayer::Instance().Stats();
    std::printf("autoplay: rounds %d, best score %d, last score %d, lesson %s, taps %d, swipes %d\n", s.rounds,
                s.bestScore, s.lastScore, s.lessonDone ? "done" : "not done", s.taps, s.swipes);
    AutoPlayer::Instance().Uninstall();
  }

  // A later failure replaces an earlier code: failed commands give 3, but an unwritable dump or
  // screenshot then makes it 1.
  int rc = 0;
  for (auto& f : failures) {
    std::fprintf(stderr, "junction-keeper: %s\n", f.c_str());
    rc = 3;
  }
  if (!o.dumpPath.empty() && !Dump::WriteFile(o.dumpPath, &error)) {
    std::fprintf(stderr, "junction-keeper: %s\n", error.c_str());
    rc = 1;
  }
  if (!o.screenshotPath.empty()) {
    // A missing renderer counts as a failed screenshot. This has to come before the engine shuts
    // down.
    Renderer* r = engine.GetRenderer();
    if (!r || !r->SaveScreenshot(o.screenshotPath)) {
      std::fprintf(stderr, "junction-keeper: cannot write %s\n", o.screenshotPath.c_str());
      rc = 1;
    }
  }
  AudioOutput::Instance().Shutdown();  // finishes the WAV before SDL goes away
  engine.Shutdown();
  Trace::Close();
  return rc;
}

}  // namespace jk
