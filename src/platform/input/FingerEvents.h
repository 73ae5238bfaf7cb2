#pragma once
// Where a finger really touched the window. SDL's renderer rewrites every finger event it
// sees to a fraction of its current viewport, and ours changes within a frame (the whole
// window for the clear, the letterboxed game screen for the picture, the whole window
// again after a resize or a screenshot). The same spot on the glass then lands in
// different places, and buttons away from the middle of the screen miss their fingers.
// A watch installed ahead of the renderer's sees each event as SDL made it and keeps
// that position for the frame's event loop.
#include <SDL.h>

namespace jk {

class FingerEvents {
 public:
  // After SDL_Init and before any renderer is created (watches run in the order added).
  static void Install();
  static void Uninstall();
  // The event's position as fractions of the window (0..1 across and down), as SDL first
  // reported it; the event's own values for an event the watch did not see.
  static void WindowFraction(const SDL_TouchFingerEvent& e, float* x, float* y);
};

}  // namespace jk
