#pragma once
// Builds the screen manager with every screen and dialog panel of the game, in code, as a
// designer would lay them out in the editor, and binds their buttons.
namespace jk {

class UIController;

// Under a new root object "UIController"; its canvas draws over the round's own canvas.
UIController& BuildScreens();

}  // namespace jk
