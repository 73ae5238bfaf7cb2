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
constexpr float kMargin = 6, kLabel = 11;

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

RectTransform& Cell(const std::string& name, Transform& parent, Vector2 topLeft, Vector2 size) {
  GameObject& g = GameObject::Create(name, &parent);
  auto& rt = g.AddComponent<RectTransform>();
  rt.SetAnchors({0, 1}, {0, 1});
  rt.SetPivot({0, 1});
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition({topLeft.x, -topLeft.y});
  return rt;
}

}  // namespace

void RegisterArtGalleryScene() {
  SceneManager::Instance().Register("art", [](Scene&) {
    GameObject& cam = GameObject::Create("Main Camera");
    cam.AddComponent<Camera>().SetBackgroundColor({0.93f, 0.93f, 0.95f, 1});
    GameObject& canvasObject = GameObject::Create("Canvas");
    UiBuilder::ScaledCanvas(canvasObject, kReference).SetWorldCamera(cam.GetComponent<Camera>());
    float svgScale = UiBuilder::SvgScaleFor(*canvasObject.GetComponent<CanvasScaler>());

    std::vector<std::string> files = ArtFiles();
    int rows = std::max(1, static_cast<int>((files.size() + kColumns - 1) / kColumns));
    float cellW = (kReference.x - kMargin) / kColumns;
    float cellH = (kReference.y - kMargin) / static_cast<float>(rows);
    for (size_t i = 0; i < files.size(); ++i) {
      Vector2 at{kMargin + static_cast<float>(i % kColumns) * cellW, kMargin + static_cast<float>(i / kColumns) * cellH};
      std::string name = std::filesystem::path(files[i]).stem().string();
      RectTransform& cell = Cell(name, canvasObject.transform(), at, {cellW - kMargin, cellH - kMargin});
      cell.gameObject().AddComponent<Image>().SetColor({1, 1, 1, 1});
      // The picture, kept to its own shape above the label; world art is drawn at 32 px per unit.
      RectTransform& pic = Cell("Picture", cell.transform(), {2, 2}, {cellW - kMargin - 4, cellH - kMargin - kLabel - 4});
      Image& image = pic.gameObject().AddComponent<Image>();
      image.SetSprite(AssetLibrary::Instance().GetSprite(files[i], svgScale, 1));
      image.SetPreserveAspect(true);
      RectTransform& label = Cell("Label", cell.transform(), {1, cellH - kMargin - kLabel - 1}, {cellW - kMargin - 2, kLabel});
      Text& text = label.gameObject().AddComponent<Text>();
      text.SetText(name);
      text.SetFontSize(8);
      text.SetAlignment(TextAnchor::MiddleCenter);
      text.SetColor({0.2f, 0.22f, 0.26f, 1});
    }
  });
}

}  // namespace jk
