/*
 * Registers the "art" scene, a single page showing every SVG under the assets' art folder with its
 * file name. When the scene is built, the files are listed and an eight-column grid is sized so
 * that all rows fit the 540 by 960 reference area. Each file then gets a tile, a picture and a
 * label, all placed by the same helper in coordinates that run down from the top left. The
 * picture's own lightness picks the tile and ink colours, and the label text is fitted last.
 */
#include "app/ArtGallery.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/UiBuilder.h"

namespace jk {

namespace {

constexpr Vector2 kReference{540, 960};
constexpr int kColumns = 8;
constexpr float kMargin = 6, kLabel = 20, kFontSize = 8, kSmallest = 5;
// Above this lightness a picture is drawn on the dark tile: white art vanishes on the light one.
constexpr float kPale = 0.85f;
const Color kLightTile{1, 1, 1, 1}, kDarkTile{0.23f, 0.25f, 0.28f, 1};
const Color kDarkInk{0.2f, 0.22f, 0.26f, 1}, kLightInk{0.92f, 0.93f, 0.95f, 1};

// Paths are kept relative to the asset root, the form the later library lookups are given. A
// missing art folder gives an empty list, and sorting keeps each picture's place stable.
std::vector<std::string> ArtFiles() {
  namespace fs = std::filesystem;
  std::vector<std::string> files;
  std::error_code ec;
  fs::path root = fs::path(AssetLibrary::Instance().Root());
  for (auto& e : fs::recursive_directory_iterator(root / "art", ec))
    if (e.is_regular_file() && e.path().extension() == ".svg") files.push_back(fs::relative(e.path(), root).string());
  std::sort(files.begin(), files.end());
  return files;
}

// Places a child by its top-left corner with y growing downwards. UI y grows upwards, hence the
// sign change: {10, 20} becomes {10, -20}. Both anchors sit on one point, so the size delta is the
// size itself.
RectTransform& Cell(const std::string& name, Transform& parent, Vector2 topLeft, Vector2 size) {
  GameObject& g = GameObject::Create(name, &parent);
  auto& rt = g.AddComponent<RectTransform>();
  rt.SetAnchors({0, 1}, {0, 1});
  rt.SetPivot({0, 1});
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition({topLeft.x, -topLeft.y});
  return rt;
}

// A file name on at most two lines of the cell's width: it breaks after an underscore, never
// inside a word, and shrinks only when a word alone is wider than the cell.
void FitName(Text& text, const std::string& name, float width) {
  std::vector<std::string> words;
  // Each piece keeps its underscore, so "btn_play_big" splits into "btn_", "play_" and "big", and
  // joining them gives the name back.
  for (size_t from = 0; from < name.size();) {
    size_t end = name.find('_', from);
    end = end == std::string::npos ? name.size() : end + 1;
    words.push_back(name.substr(from, end - from));
    from = end;
  }
  // Measuring overwrites the widget's text and uses its current font size, so the size must be set
  // first and the final text put back afterwards.
  auto widthOf = [&text](const std::string& s) {
    text.SetText(s);
    return text.PreferredWidth();
  };
  for (float size = kFontSize; size >= kSmallest; size -= 0.5f) {
    text.SetFontSize(size);
    std::vector<std::string> lines{""};
    bool fits = true;
    for (const std::string& w : words) {
      // A word goes onto an empty line even when too wide, which avoids a blank first line; the
      // width test below then marks this size as not fitting.
      if (!lines.back().empty() && widthOf(lines.back() + w) > width) lines.emplace_back();
      lines.back() += w;
      fits = fits && widthOf(lines.back()) <= width;
    }
    // Sizes run from 8 down to 5 in half steps. At 5 the next step would be too small, so that
    // layout is taken whatever its width or line count.
    if ((fits && lines.size() <= 2) || size - 0.5f < kSmallest) {
      std::string joined = lines[0];
      for (size_t i = 1; i < lines.size(); ++i) joined += "\n" + lines[i];
      text.SetText(joined);
      return;
    }
  }
}

}  // namespace

void RegisterArtGalleryScene() {
  SceneManager::Instance().Register("art", [](Scene&) {
    GameObject& cam = GameObject::Create("Main Camera");
    cam.AddComponent<Camera>().SetBackgroundColor({0.93f, 0.93f, 0.95f, 1});
    GameObject& canvasObject = GameObject::Create("Canvas");
    UiBuilder::ScaledCanvas(canvasObject, kReference).SetWorldCamera(cam.GetComponent<Camera>());
    // Reads the scaler from the canvas object, so the scaled canvas has to be set up first.
    float svgScale = UiBuilder::SvgScaleFor(*canvasObject.GetComponent<CanvasScaler>());

    std::vector<std::string> files = ArtFiles();
    // Rounds up, so 17 files need 3 rows. The minimum of 1 keeps the height division below from
    // dividing by zero when there are no files.
    int rows = std::max(1, static_cast<int>((files.size() + kColumns - 1) / kColumns));
    // One margin is taken off up front and each cell carries its own: (540 - 6) / 8 = 66.75 per
    // column, of which the tile fills 60.75.
    float cellW = (kReference.x - kMargin) / kColumns;
    float cellH = (kReference.y - kMargin) / static_cast<float>(rows);
    for (size_t i = 0; i < files.size(); ++i) {
      // Fills row by row: file 10 lands in column 2, row 1, with x = 6 + 2 * 66.75 = 139.5.
      Vector2 at{kMargin + static_cast<float>(i % kColumns) * cellW, kMargin + static_cast<float>(i / kColumns) * cellH};
      std::string name = std::filesystem::path(files[i]).stem().string();
      RectTransform& cell = Cell(name, canvasObject.transform(), at, {cellW - kMargin, cellH - kMargin});
      bool pale = MeanLightnessOf(AssetLibrary::Instance().PathOf(files[i])) > kPale;
      cell.gameObject().AddComponent<Image>().SetColor(pale ? kDarkTile : kLightTile);
      // The picture, kept to its own shape above the label; world art is drawn at 32 px per unit.
      RectTransform& pic = Cell("Picture", cell.transform(), {2, 2}, {cellW - kMargin - 4, cellH - kMargin - kLabel - 4});
      Image& image = pic.gameObject().AddComponent<Image>();
      image.SetSprite(AssetLibrary::Instance().GetSprite(files[i], svgScale, 1));
      image.SetPreserveAspect(true);
      RectTransform& label = Cell("Label", cell.transform(), {1, cellH - kMargin - kLabel - 1}, {cellW - kMargin - 2, kLabel});
      Text& text = label.gameObject().AddComponent<Text>();
      // Wrapping stays off because FitName puts in the line breaks itself.
      text.SetWordWrap(false);
      text.SetAlignment(TextAnchor::MiddleCenter);
      text.SetColor(pale ? kLightInk : kDarkInk);
      FitName(text, name, cellW - kMargin - 2);
    }
  });
}

}  // namespace jk
