#pragma once
// The frame loop. A driver (desktop, headless or browser) calls Tick() once per frame;
// Tick never blocks and never waits.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace jk {

class Renderer;
class ContactWorld;
class Component;

struct EngineConfig {
  bool headless = false;
  double fixedDeltaTime = 1.0 / 60.0;  // headless: every frame advances by exactly this
  uint64_t seed = 1;
  int windowWidth = 450;
  int windowHeight = 800;
  // The player's desktop window opens where it was last time (the placement kept in the
  // data folder at shutdown) or, the first time, centred and no larger than the display.
  // Otherwise it is simply windowWidth x windowHeight, centred (the browser's canvas, a size
  // asked for on the command line, tests).
  bool placeWindow = false;
  std::string assetsDir;   // folder holding art/, data/, fonts/, sounds/
  std::string dataDir;     // the player's data folder; empty = the per-user folder
  std::string title = "Junction Keeper";
};

// Parts of the engine outside core (tweens, UI events, audio) plug into fixed stages
// of the frame, so the order stays written down in Engine::Tick alone.
enum class FrameStage { Tweens, UIEvents, LateFrame, Count };

class Engine {
 public:
  static Engine& Instance();

  bool Init(const EngineConfig& config, std::string* error);
  void Shutdown();
  void Tick();

  using StageFn = std::function<void()>;
  int AddStage(FrameStage stage, StageFn fn);
  void RemoveStage(int id);

  // App sent to the background / brought back (minimised window, phone home button).
  void SetPaused(bool paused);
  bool Paused() const { return _paused; }
  // The window lost the keyboard to another (frames go on), or got it back.
  void SetFocused(bool focused);
  bool Focused() const { return _focused; }
  // Benchmarks switch drawing off to measure the game's own work per frame.
  void SetRenderEnabled(bool enabled) { _renderEnabled = enabled; }
  bool RenderEnabled() const { return _renderEnabled; }
  void RequestQuit() { _quitRequested = true; }
  bool QuitRequested() const { return _quitRequested; }

  const EngineConfig& Config() const { return _config; }
  bool Headless() const { return _config.headless; }
  bool Initialised() const { return _initialised; }
  uint64_t Frame() const { return _frame; }
  Renderer* GetRenderer() { return _renderer.get(); }  // null before Init and in pure unit tests

  // Component bookkeeping, used by GameObject.
  void RegisterComponent(Component* c);
  void UnregisterComponent(Component* c);
  size_t ComponentCount() const { return _liveComponents; }

  // Microseconds since Init on the monotonic clock (real machines only).
  int64_t MonotonicMicros() const;

 private:
  Engine();
  ~Engine();
  void PollEvents();
  void StartNewComponents();
  void UpdateComponents();
  void StepContacts();
  void RunStage(FrameStage stage);
  void CompactComponents();
  void BroadcastPause(bool paused);
  void BroadcastFocus(bool focused);

  EngineConfig _config;
  bool _initialised = false;
  bool _paused = false;
  bool _focused = true;
  bool _renderEnabled = true;
  bool _quitRequested = false;
  int64_t _startMicros = 0;
  uint64_t _frame = 0;
  std::unique_ptr<Renderer> _renderer;
  std::vector<Component*> _components;  // creation order; null slots are compacted each frame
  std::vector<Component*> _pendingStart;
  size_t _liveComponents = 0;
  bool _needsCompact = false;
  struct StageEntry { int id; FrameStage stage; StageFn fn; };
  std::vector<StageEntry> _stages;
  int _nextStageId = 1;
};

}  // namespace jk
