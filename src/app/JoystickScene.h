#pragma once
namespace jk {
// `--scene joystick`: the virtual stick on a canvas of its own, a readout of its axes and
// direction, a marker where the finger is, and a button that steps through the twelve kinds.
void RegisterJoystickScene();
}  // namespace jk
