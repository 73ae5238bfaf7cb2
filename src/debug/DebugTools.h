#pragma once
// The debug tools' object for a scene: the log file and exception capture always, and the
// overlay (its canvas, the on-screen log and the frame-rate panel) when asked for. Values
// come from the scene's settings (DebugController, DebugScreen, DebugFPS, DebugFile).
namespace jk {

class GameObject;

GameObject& BuildDebugTools(bool withOverlay);

}  // namespace jk
