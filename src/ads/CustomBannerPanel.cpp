/*
 * Builds the banner canvas as a child of the ad controller's object, with an empty container for
 * the custom banner and a tappable offline picture, then adds the web view and the feed to the
 * controller itself. The controller is switched off while this happens, its references and
 * settings are filled in, and switching it on again at the end lets the components wake fully
 * configured.
 */
#include "ads/CustomBannerPanel.h"

#include "ads/CustomBannerFeed.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/services/WebView.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "ui/UiBuilder.h"

namespace jk {

namespace {
// Above the screens and the round's overlays, below the age gate.
constexpr int kBannerSortingOrder = 900;
// Both the container and the offline banner take this size, so either fills the same space.
constexpr Vector2 kBannerSize{320, 50};
}  // namespace

CustomBannerFeed& BuildCustomBanner(GameObject& adController, Camera* camera) {
  GameObject& canvasObject = GameObject::Create("AdvertismentCanvas", &adController.transform());
  auto& canvas = canvasObject.AddComponent<Canvas>();
  canvas.SetSortingOrder(kBannerSortingOrder);
  canvas.SetWorldCamera(camera);
  auto& scaler = canvasObject.AddComponent<CanvasScaler>();
  scaler.SetUiScaleMode(CanvasScaler::ScaleMode::ConstantPixelSize);  // the feed sets it from the density

  // Built asleep: the feed must find its objects in place when it wakes.
  adController.SetActive(false);
  RectTransform& custom = UiBuilder::Ui("CustomBannerAdvertisementGameObject", canvasObject.transform());
  custom.SetSizeDelta(kBannerSize);

  // Bottom is both the starting value and the setting's default, so a missing setting raises no
  // warning.
  CustomBannerFeed::AdPosition position = CustomBannerFeed::AdPosition::Bottom;
  std::string positionName = Settings::GetString("AdController", "_adPosition", "Bottom");
  if (!CustomBannerFeed::ParseAdPosition(positionName, &position))
    Log::Warning("AdController: unknown banner position " + positionName + "; the banner sits at the bottom.");
  // The offline banner stands where the custom one would.
  RectTransform& offline = UiBuilder::Ui("NoWifiBannerAdvertisementGameObject", canvasObject.transform());
  // Anchors and pivot share one point, which pins the banner to the matching edge of the canvas.
  // With (0.5, 0), for instance, the middle of its lower edge sits on the middle of the canvas's
  // lower edge.
  Vector2 point = CustomBannerFeed::AnchorFor(position);
  offline.SetAnchors(point, point);
  offline.SetPivot(point);
  offline.SetSizeDelta(kBannerSize);
  UiBuilder kit;
  kit.svgScale = 2;  // sharp on dense screens, where the density scale reaches 2
  Image& picture = kit.Picture(offline, "offline_banner");
  picture.SetPreserveAspect(false);
  RectTransform& hit = UiBuilder::Ui("NoWifiBannerAdClicked", offline.transform());
  UiBuilder::Stretch(hit);
  Image& hitArea = hit.gameObject().AddComponent<Image>();
  // Fully transparent: the image is there to give the button an area to be tapped, not to be seen.
  hitArea.SetColor({1, 1, 1, 0});
  Button& button = hit.gameObject().AddComponent<Button>();
  button.SetTargetGraphic(&hitArea);
  button.SetTransition(Selectable::Transition::None);

  auto& view = adController.AddComponent<WebView>();
  auto& feed = adController.AddComponent<CustomBannerFeed>();
  // The listener holds a reference to the feed. The button lives under the controller's object,
  // which also carries the feed.
  button.OnClick().AddPersistentListener([&feed] { feed.NoWifiBannerAdClicked(); });
  feed._advertismentCanvasScaler = &scaler;
  feed._customBannerAdvertisementGameObject = &custom.gameObject();
  feed._noWifiBannerAdvertisementGameObject = &offline.gameObject();
  feed._customBannerAdvertisementWebView = &view;
  feed._adPosition = position;
  feed._aesKey = Settings::GetString("AdController", "_aesKey", "");
  feed._aesIvBase64 = Settings::GetString("AdController", "_aesIvBase64", "");
  feed._feedBaseURL = Settings::GetString("AdController", "_feedBaseURL", "");
  feed._androidBrightfeedId = Settings::GetInt("AdController", "_androidBrightfeedId", 0);
  feed._offlineBannerURL = Settings::GetString("Settings", "OfflineBannerURL", "");
  // Has to stay after the assignments above, since waking the feed earlier would run it without
  // its objects and settings.
  adController.SetActive(true);
  return feed;
}

}  // namespace jk
