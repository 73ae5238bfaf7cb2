/*
 * Sends each request to the browser or to a haptic device opened on first use, then traces whether
 * it was accepted; headless runs skip the hardware. The device handle and the flag for having
 * searched last until Shutdown, after which the next request searches again.
 */
#include "platform/device/Vibration.h"

#include <SDL.h>

#include "platform/core/Engine.h"
#include "platform/core/Trace.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
EM_JS(int, jk_vibrate, (int ms), {
  if (typeof navigator === 'undefined' || !navigator.vibrate) return 0;
  return navigator.vibrate(ms) ? 1 : 0;
});
#endif

namespace jk {

namespace {
SDL_Haptic* g_haptic = nullptr;
bool g_looked = false;

#ifndef __EMSCRIPTEN__

// The first haptic device that can rumble, opened once for the run.
SDL_Haptic* Device() {
  if (g_looked) return g_haptic;
  // Set before the attempt, so a failed search is not repeated on every request.
  g_looked = true;
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return nullptr;
  for (int i = 0; i < SDL_NumHaptics() && !g_haptic; ++i) {
    SDL_Haptic* h = SDL_HapticOpen(i);
    if (!h) continue;
    if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) g_haptic = h;
    else SDL_HapticClose(h);
  }
  return g_haptic;
}
#endif
}  // namespace

bool Vibration::Vibrate() {
  bool done = false;
  if (!Engine::Instance().Headless()) {
#ifdef __EMSCRIPTEN__
    done = jk_vibrate(kMilliseconds) != 0;
#else
    if (SDL_Haptic* h = Device()) done = SDL_HapticRumblePlay(h, 0.75f, kMilliseconds) == 0;
#endif
  }
  Trace::Event("vibrate", {{"device", done}});
  return done;
}

void Vibration::Shutdown() {
  // The device has to be closed while the haptic subsystem is still running.
  if (g_haptic) SDL_HapticClose(g_haptic);
  g_haptic = nullptr;
  if (g_looked) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  g_looked = false;
}

}  // namespace jk
