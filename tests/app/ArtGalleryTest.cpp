// The art gallery at the smallest phone size: every file's name reads whole (broken only after
// an underscore, within its cell) and white art sits on the dark tile.
#include <gtest/gtest.h>

#include <string>

#include "app/ArtGallery.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

namespace jk::testing {
namespace {

// Loads the gallery scene into a 360 by 640 window and judges it by the live object tree, not by
// pixels. SetUp leaves the scene's canvas in a field that both tests work from: its children are
// the cells, named after their art, and a cell's child called Label holds the text. One test
// rebuilds the names from the laid-out lines, the other compares tile and ink colours.
class ArtGalleryTest : public EngineFixture {
 protected:
  void SetUp() override {
    // The size is in place before the base SetUp runs, since that is where the engine is brought
    // up.
    width = 360;
    height = 640;
    EngineFixture::SetUp();
    RegisterArtGalleryScene();
    SceneManager::Instance().LoadScene("art");
    SceneManager::Instance().EndFrame();
    StepFrame();
    canvas = GameObject::Find("Canvas");
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use canvas
    // without checking it again.
    ASSERT_NE(canvas, nullptr);
  }
  // Looks through the canvas's direct children and returns the first with this name, or null when
  // there is none, so callers must check the result.
  GameObject* Cell(const std::string& name) {
    for (Transform* c : canvas->transform().Children())
      if (c->gameObject().Name() == name) return &c->gameObject();
    return nullptr;
  }
  GameObject* canvas = nullptr;
};

TEST_F(ArtGalleryTest, NamesBreakOnlyAfterAnUnderscoreAndFitTheirCells) {
  int broken = 0;
  // Guards against an empty gallery, in which the loop below would pass without checking a thing.
  ASSERT_GT(canvas->transform().ChildCount(), 50);
  for (Transform* c : canvas->transform().Children()) {
    const std::string name = c->gameObject().Name();
    Text* label = c->Find("Label")->gameObject().GetComponent<Text>();
    ASSERT_NE(label, nullptr) << name;
    // The lines as drawn, whatever broke them.
    const TextLayout& layout = label->Layout();
    std::string whole;
    for (size_t l = 0; l < layout.lines.size(); ++l) {
      std::string line;
      // The pieces of all lines lie in one array, and a line is a run within it: first 2 and count
      // 3 means pieces 2, 3 and 4.
      for (int p = 0; p < layout.lines[l].count; ++p) line += layout.pieces[layout.lines[l].first + p].text;
      // The last line ends where the name ends, so just the lines before it count as breaks:
      // "button_" must end in an underscore, "secondary" need not.
      if (l + 1 < layout.lines.size()) {
        ++broken;
        EXPECT_TRUE(!line.empty() && line.back() == '_') << name << " breaks inside a word after \"" << line << "\"";
      }
      whole += line;
    }
    EXPECT_EQ(whole, name);
    float scale = canvas->GetComponent<Canvas>()->ScaleFactor();
    float room = label->rectTransform().GetRect().width;
    // Line widths are in scaled pixels and the label's rectangle in canvas units, so the width is
    // divided by the scale first: 60 pixels at scale 0.5 take 120 units. Half a unit is allowed
    // for rounding.
    for (const TextLayout::Line& line : layout.lines)
      EXPECT_LE(line.width / scale, room + 0.5f) << name << " is wider than its cell";
    EXPECT_LE(label->Layout().lines.size(), 2u) << name;
  }
  EXPECT_GT(broken, 0) << "the long names, such as button_secondary, take two lines";
}

TEST_F(ArtGalleryTest, WhiteArtSitsOnTheDarkTile) {
  struct Case { const char* name; bool dark; };
  // The flag speaks of the tile, not the art: panel_dark is expected on a light tile.
  const Case cases[] = {{"impact_spark", true}, {"page_dot", true}, {"ripple_circle", true},
                        {"car_red", false}, {"icon_play", false}, {"panel_dark", false}};
  for (const Case& c : cases) {
    GameObject* cell = Cell(c.name);
    ASSERT_NE(cell, nullptr) << c.name;
    Color tile = cell->GetComponent<Image>()->GetColor();
    // The red channel alone stands for brightness, split at 0.5. Tile and ink must fall on
    // opposite sides of it, so a dark tile needs a light label and the other way round.
    EXPECT_EQ(tile.r < 0.5f, c.dark) << c.name << " tile " << tile.r;
    Color ink = cell->transform().Find("Label")->gameObject().GetComponent<Text>()->GetColor();
    EXPECT_EQ(ink.r > 0.5f, c.dark) << c.name << ": the label reads on its tile";
  }
}

}  // namespace
}  // namespace jk::testing
