#pragma once
// Builds the tutorial pages screen in code from data/tutorial_pages.json: a card with the
// pager of pages (title, picture with its animations, a few words), the dot row, the
// previous and next buttons and the play button.
#include <string>

namespace jk {

class Transform;
class UITutorial;

namespace TutorialPanel {

// Under parent (a canvas), with the UITutorial values of the scene data; the pages file is
// relative to the assets folder unless absolute.
UITutorial& Build(Transform& parent, float svgScale = 2, const std::string& pagesFile = "data/tutorial_pages.json");

}  // namespace TutorialPanel
}  // namespace jk
