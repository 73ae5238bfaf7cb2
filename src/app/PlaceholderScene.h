#pragma once
namespace jk {
// A small scene that exercises the engine until the game's own scenes exist: a camera,
// a road-grey ground, a sprite moved by a component, a routine, two colliders that meet,
// and a marker that follows the first touch.
void RegisterPlaceholderScene();
}  // namespace jk
