#pragma once
// The dump's "hud" section: the screen rectangles of what the game screen lays over the
// crossing (buttons, counters, the mission line, banners) and, for every car the lesson asks
// the player to tap, the HUD pieces it lies under, so a scenario can check the road is clear.
namespace jk {

void RegisterHudDump();

}  // namespace jk
