#pragma once
// One short buzz of the device: the browser's vibration call in a page, a haptic device
// through SDL elsewhere (a phone's motor, a game pad's rumble). Devices without either stay
// still; every request is traced either way, so a headless run can see it.
namespace jk {

class Vibration {
 public:
  static constexpr int kMilliseconds = 400;
  // True when something was asked to vibrate.
  static bool Vibrate();
  static void Shutdown();
};

}  // namespace jk
