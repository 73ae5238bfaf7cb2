#include "platform/core/Engine.h"

#include <SDL.h>

#include <cxxabi.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <optional>
#include <typeinfo>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/ScriptCommands.h"
#include "platform/core/SdlMemory.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/device/Application.h"
#include "platform/device/BackgroundFileWriter.h"
#include "platform/device/Vibration.h"
#include "platform/input/FingerEvents.h"
#include "platform/net/HttpClient.h"
#include "platform/input/Input.h"
#include "platform/physics/ContactWorld.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/render/WindowPlacement.h"

namespace jk {

void ProcessDestroyQueue();  // GameObject.cpp

namespace {
std::string Demangled(const char* name) {
  int status = 0;
  char* plain = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  std::string out = status == 0 && plain ? plain : name;
  std::free(plain);
  if (out.rfind("jk::", 0) == 0) out.erase(0, 4);
  return out;
}

// An exception that reached the frame loop goes to the log with a trace of where it was
// caught, innermost first, and the frame goes on: one faulty component must not end the game.
void ReportException(const char* where, const Component* c) {
  std::string message = "Unknown exception";
  try {
    throw;
  } catch (const std::exception& e) {
    message = Demangled(typeid(e).name()) + ": " + e.what();
  } catch (...) {
  }
  std::string trace;
  if (c) trace = Demangled(typeid(*c).name()) + "." + where + " () [" + c->gameObject().Name() + "]\n";
  else trace = std::string(where) + " ()\n";
  trace += "Engine.Tick ()";
  Log::Exception(message, trace);
}

bool IsFullscreenKey(const SDL_Keysym& k) {
  bool enter = k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER;
  return k.sym == SDLK_F11 || (enter && (k.mod & KMOD_ALT));
}
std::string WindowPlacementPath() {
  return Application::PersistentDataPath() + "/" + WindowPlacementFile::kName;
}
}  // namespace

Engine& Engine::Instance() {
  static Engine engine;
  return engine;
}

Engine::Engine() = default;
Engine::~Engine() = default;

int64_t Engine::MonotonicMicros() const {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count() - _startMicros;
}

bool Engine::Init(const EngineConfig& config, std::string* error) {
  _config = config;
  _startMicros = 0;
  _startMicros = MonotonicMicros();
  SdlMemory::Install();  // before SDL's first allocation: the hints below make some
  if (config.headless) {
    // No window and no sound card: the software renderer draws into memory.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  }
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");   // a finger is a finger, not also a mouse
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    if (error) *error = std::string("SDL could not start: ") + SDL_GetError();
    return false;
  }
  Time::Reset();
  Random::InitState(config.seed);
  Input::Reset();
  AssetLibrary::Instance().SetRoot(config.assetsDir);
  Application::Init(config.dataDir);
  FingerEvents::Install();  // ahead of the renderer's own watch, which moves fingers about
  _renderer = std::make_unique<Renderer>();
  std::optional<WindowPlacement> placement;
  if (!config.headless && config.placeWindow) placement = WindowPlacementFile::Read(WindowPlacementPath());
  bool ok = config.headless ? _renderer->InitOffscreen(config.windowWidth, config.windowHeight, error)
                            : _renderer->InitWindow(config.title, config.windowWidth, config.windowHeight,
                                                    config.placeWindow, placement ? &*placement : nullptr, error);
  if (!ok) return false;
  _initialised = true;
  _frame = 0;
  _focused = true;
  return true;
}

void Engine::Shutdown() {
  if (!_initialised) return;
  SceneManager::Instance().Shutdown();
  ProcessDestroyQueue();
  RoutineRunner::Instance().Clear();
  ContactWorld::Instance().Clear();
  AssetLibrary::Instance().Clear();
  BackgroundFileWriter::Shared().Wait();  // quitting never loses the last save
  // Stages stay: subsystems install themselves once per process.
  if (_renderer->Window() && _config.placeWindow)
    WindowPlacementFile::Write(WindowPlacementPath(), _renderer->Placement());
  _renderer.reset();
  Vibration::Shutdown();
  _initialised = false;
  FingerEvents::Uninstall();
  SDL_Quit();
}

int Engine::AddStage(FrameStage stage, StageFn fn) {
  _stages.push_back({_nextStageId, stage, std::move(fn)});
  return _nextStageId++;
}

void Engine::RemoveStage(int id) {
  _stages.erase(std::remove_if(_stages.begin(), _stages.end(), [&](auto& s) { return s.id == id; }), _stages.end());
}

void Engine::RunStage(FrameStage stage) {
  for (size_t i = 0; i < _stages.size(); ++i) {
    if (_stages[i].stage != stage) continue;
    try {
      _stages[i].fn();
    } catch (...) {
      ReportException(stage == FrameStage::Tweens ? "Tweens" : stage == FrameStage::UIEvents ? "UIEvents" : "LateFrame",
                      nullptr);
    }
  }
}

// The whole frame, in the order every component can rely on.
void Engine::Tick() {
  if (!_initialised) return;
  PollEvents();                        // window, quit, pause; raw touches and keys queued
  if (_paused) return;                 // a backgrounded app runs no frames
  ++_frame;
  int64_t now = _config.headless ? Time::SecondsToTicks(static_cast<double>(_frame) * _config.fixedDeltaTime)
                                 : MonotonicMicros();
  Time::AdvanceTo(now);
  TouchPlayer::Instance().Step(Time::UnscaledDeltaTime());
  Input::BeginFrame(Time::UnscaledDeltaTime());  // touch phases for this frame
  SceneManager::Instance().Step();     // background scene loads make progress
  StartNewComponents();                // Start() once, before the first Update
  UpdateComponents();                  // Update() in creation order
  HttpClient::Instance().Poll();       // network answers, before the routines waiting on them
  RoutineRunner::Instance().Step();    // timed routines whose wait is over
  RunStage(FrameStage::Tweens);        // tweens (game time and real time)
  StepContacts();                      // collision and trigger enter / stay / exit
  RunStage(FrameStage::UIEvents);      // pointer events on the UI
  RunStage(FrameStage::LateFrame);
  ProcessDestroyQueue();               // objects marked for destruction this frame
  SceneManager::Instance().EndFrame(); // a requested scene switches in
  CompactComponents();
  if (!_renderEnabled) return;
  _renderer->Render();                 // world through the main camera, then overlays
  _renderer->Present();
}

void Engine::PollEvents() {
  SDL_Event e;
  bool windowChanged = false;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: _quitRequested = true; break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN ||
            e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN)
          windowChanged = true;
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) _renderer->UpdateViewport();
        if (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          _renderer->NoteWindowGeometry();
        if (e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) {  // the density may differ there
          _renderer->UpdateDpi();
          _renderer->UpdateViewport();
        }
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) SetFocused(false);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) SetFocused(true);
        // The window system may have dropped what the window showed: draw it again.
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
            e.window.event == SDL_WINDOWEVENT_RESTORED)
          _renderer->RequestRedraw();
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET: _renderer->TargetsLost(); break;
      case SDL_APP_WILLENTERBACKGROUND: SetPaused(true); break;
      case SDL_APP_DIDENTERFOREGROUND: SetPaused(false); break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
      case SDL_MOUSEMOTION: {
        // Touch screens also send synthetic mouse events; the finger events carry the truth.
        if ((e.type == SDL_MOUSEMOTION ? e.motion.which : e.button.which) == SDL_TOUCH_MOUSEID) break;
        if (e.type != SDL_MOUSEMOTION && e.button.button != SDL_BUTTON_LEFT) break;
        float sx, sy;
        int wx = e.type == SDL_MOUSEMOTION ? e.motion.x : e.button.x;
        int wy = e.type == SDL_MOUSEMOTION ? e.motion.y : e.button.y;
        _renderer->WindowPointToScreen(static_cast<float>(wx), static_cast<float>(wy), &sx, &sy);
        Vector2 p{sx, static_cast<float>(_renderer->ScreenHeight()) - sy};
        if (e.type == SDL_MOUSEBUTTONDOWN) Input::QueueTouch(Input::RawKind::Down, 0, p);
        else if (e.type == SDL_MOUSEBUTTONUP) Input::QueueTouch(Input::RawKind::Up, 0, p);
        else if (e.motion.state & SDL_BUTTON_LMASK) Input::QueueTouch(Input::RawKind::Move, 0, p);
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: {
        int w = 0, h = 0;
        SDL_GetWindowSize(_renderer->Window(), &w, &h);
        float fx, fy, sx, sy;
        FingerEvents::WindowFraction(e.tfinger, &fx, &fy);
        _renderer->WindowPointToScreen(fx * static_cast<float>(w), fy * static_cast<float>(h), &sx, &sy);
        Vector2 p{sx, static_cast<float>(_renderer->ScreenHeight()) - sy};
        int id = static_cast<int>(e.tfinger.fingerId % 1000) + 1;
        auto kind = e.type == SDL_FINGERDOWN ? Input::RawKind::Down
                    : e.type == SDL_FINGERUP ? Input::RawKind::Up : Input::RawKind::Move;
        Input::QueueTouch(kind, id, p);
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        if (e.key.repeat) break;
        if (IsFullscreenKey(e.key.keysym)) {
          if (e.type == SDL_KEYDOWN) _renderer->ToggleFullscreen();
          break;
        }
        KeyCode k = KeyCode::None;
        switch (e.key.keysym.sym) {
          case SDLK_ESCAPE: case SDLK_AC_BACK: k = KeyCode::Escape; break;
          case SDLK_SPACE: k = KeyCode::Space; break;
          case SDLK_RETURN: case SDLK_KP_ENTER: k = KeyCode::Return; break;
          case SDLK_BACKSPACE: k = KeyCode::Backspace; break;
          case SDLK_F3: k = KeyCode::F3; break;
          default: break;
        }
        if (k != KeyCode::None) Input::QueueKey(k, e.type == SDL_KEYDOWN);
        break;
      }
      case SDL_TEXTINPUT: Input::QueueText(e.text.text); break;
      default: break;
    }
  }
  // Judge by the window's state once the queue is drained: start-up sends a burst of
  // hide / show events that must not look like a trip to the background.
  if (windowChanged && _renderer && _renderer->Window()) {
    Uint32 flags = SDL_GetWindowFlags(_renderer->Window());
    SetPaused((flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0);
  }
}

void Engine::SetPaused(bool paused) {
  if (_paused == paused) return;
  _paused = paused;
  if (!paused && _renderer) _renderer->RequestRedraw();  // a phone may have thrown the surface away
  Trace::Event(paused ? "app_pause" : "app_resume");
  Log::Info(paused ? "Application paused" : "Application resumed");
  BroadcastPause(paused);
}

void Engine::BroadcastPause(bool paused) {
  size_t n = _components.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = _components[i];
    if (c && c->IsActiveAndEnabled()) c->OnApplicationPause(paused);
  }
}

void Engine::SetFocused(bool focused) {
  if (_focused == focused) return;
  _focused = focused;
  Trace::Event(focused ? "app_focus" : "app_blur");
  BroadcastFocus(focused);
}

void Engine::BroadcastFocus(bool focused) {
  size_t n = _components.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = _components[i];
    if (c && c->IsActiveAndEnabled()) c->OnApplicationFocus(focused);
  }
}

void Engine::RegisterComponent(Component* c) {
  if (c->_updateSlot >= 0) {
    _pendingStart.push_back(c);
    return;
  }
  c->_updateSlot = static_cast<int>(_components.size());
  _components.push_back(c);
  _pendingStart.push_back(c);
  ++_liveComponents;
}

void Engine::UnregisterComponent(Component* c) {
  if (c->_updateSlot >= 0 && static_cast<size_t>(c->_updateSlot) < _components.size() &&
      _components[static_cast<size_t>(c->_updateSlot)] == c) {
    _components[static_cast<size_t>(c->_updateSlot)] = nullptr;
    --_liveComponents;
    _needsCompact = true;
  }
  c->_updateSlot = -1;
  std::replace(_pendingStart.begin(), _pendingStart.end(), c, static_cast<Component*>(nullptr));
}

void Engine::StartNewComponents() {
  // Start may create more components; those start on the next frame.
  size_t n = _pendingStart.size();
  for (size_t i = 0; i < n && i < _pendingStart.size(); ++i) {
    Component* c = _pendingStart[i];
    if (!c || c->_started || !c->IsActiveAndEnabled()) continue;
    c->_started = true;
    try {
      c->Start();
    } catch (...) {
      ReportException("Start", c);
    }
  }
  _pendingStart.erase(_pendingStart.begin(), _pendingStart.begin() + static_cast<long>(std::min(n, _pendingStart.size())));
}

void Engine::UpdateComponents() {
  size_t n = _components.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = _components[i];
    if (!c || !c->_started || !c->IsActiveAndEnabled()) continue;
    try {
      c->Update();
    } catch (...) {
      ReportException("Update", c);
    }
  }
}

void Engine::StepContacts() {
  try {
    ContactWorld::Instance().Step();
  } catch (...) {
    ReportException("ContactWorld.Step", nullptr);
  }
}

void Engine::CompactComponents() {
  if (!_needsCompact) return;
  size_t w = 0;
  for (size_t r = 0; r < _components.size(); ++r) {
    if (!_components[r]) continue;
    _components[w] = _components[r];
    _components[w]->_updateSlot = static_cast<int>(w);
    ++w;
  }
  _components.resize(w);
  _needsCompact = false;
}

}  // namespace jk
