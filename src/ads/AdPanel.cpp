/*
 * Assembles the ad controller and its banner objects from the settings store. BuildAdController
 * first fills the ad network's shared configuration, then creates an inactive root with its
 * canvas, copies the settings into the controller's fields, and hangs two boxes at the chosen ad
 * position: an empty one for the custom banner and a clickable picture for the offline one.
 * Activating the root is the last step, so the controller finds its fields and both boxes in
 * place.
 */
#include "ads/AdPanel.h"

#include <string>

#include "ads/AdController.h"
#include "ads/CustomBannerFeed.h"
#include "platform/core/GameObject.h"
#include "platform/core/Settings.h"
#include "platform/render/Texture.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/WebView.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace jk {

namespace {

using Position = AdController::AdPositionType;

constexpr int kAdCanvasOrder = 500;  // over the game's screens and dialogs, as a banner view is

// The array order must match AdPositionType's numbers, because the index is cast straight to the
// enum: "TopRight" is found at 3, which is TopRight. "Center" is not listed, so it and any unknown
// or misspelled name fall through to Center.
Position ParseAdPosition(const std::string& name) {
  const char* names[] = {"Top", "Bottom", "TopLeft", "TopRight", "BottomLeft", "BottomRight"};
  for (int i = 0; i < 6; ++i)
    if (name == names[i]) return static_cast<Position>(i);
  return Position::Center;
}

// The result is a fraction of the parent's size, with y counted from the bottom edge: 0 is the
// bottom, 1 the top.
Vector2 AdAnchorOf(Position p) {
  switch (p) {
    case Position::Top: return {0.5f, 1};
    case Position::Bottom: return {0.5f, 0};
    case Position::TopLeft: return {0, 1};
    case Position::TopRight: return {1, 1};
    case Position::BottomLeft: return {0, 0};
    case Position::BottomRight: return {1, 0};
    case Position::Center: break;
  }
  return {0.5f, 0.5f};
}

// Using one point for both anchors and the pivot keeps the box against its parent's edge at zero
// offset, and makes the size delta the box's actual size. With Bottom the point is (0.5, 0), so
// the 320 by 50 box reaches 160 to each side of the centre and rises 50 from the bottom edge.
RectTransform& AdBannerBox(const char* name, Transform& parent, Position p) {
  RectTransform& r = GameObject::Create(name, &parent).AddComponent<RectTransform>();
  Vector2 a = AdAnchorOf(p);
  r.SetAnchors(a, a);
  r.SetPivot(a);
  r.SetSizeDelta({320, 50});
  r.SetAnchoredPosition({0, 0});
  return r;
}

void ReadNetworkSettings() {
  AdNetworkConfig& c = MobileAds::Config();
  c.loadSeconds = Settings::GetFloat("AdNetwork", "_loadSeconds", 0.5f);
  c.videoSeconds = Settings::GetFloat("AdNetwork", "_videoSeconds", 5);
  std::string fill = Settings::GetString("AdNetwork", "_fill", "Always");
  // The match is exact and case-sensitive: any other text, a misspelling included, means Always.
  c.fill = fill == "Never" ? AdNetworkConfig::Fill::Never
           : fill == "Fraction" ? AdNetworkConfig::Fill::Fraction
                                : AdNetworkConfig::Fill::Always;
  c.fillFraction = Settings::GetFloat("AdNetwork", "_fillFraction", 1);
  c.fillSeed = static_cast<uint64_t>(Settings::GetInt("AdNetwork", "_fillSeed", 1));
}

}  // namespace

AdController& BuildAdController() {
  ReadNetworkSettings();
  GameObject& root = GameObject::Create("AdController");
  root.SetActive(false);  // the references are set before the controller wakes
  Canvas& canvas = root.AddComponent<Canvas>();
  canvas.SetSortingOrder(kAdCanvasOrder);
  root.AddComponent<CanvasScaler>();
  AdController& ads = root.AddComponent<AdController>();
  // The custom banner's page and the feed that asks the ad server for it.
  root.AddComponent<WebView>();
  root.AddComponent<CustomBannerFeed>();

  // An id or key with no setting becomes an empty string.
  auto text = [](const char* field) { return Settings::GetString("AdController", field, ""); };
  ads._adPosition = ParseAdPosition(Settings::GetString("AdController", "_adPosition", "Bottom"));
  ads._androidBrightfeedId = Settings::GetInt("AdController", "_androidBrightfeedId", 0);
  ads._iOSBrightfeedId = Settings::GetInt("AdController", "_iOSBrightfeedId", 0);
  ads._androidAdmobAppId = text("_androidAdmobAppId");
  ads._iOSAdmobAppId = text("_iOSAdmobAppId");
  ads._admobBannerAd = Settings::GetBool("AdController", "_admobBannerAd", true);
  ads._androidAdmobBannerId = text("_androidAdmobBannerId");
  ads._iOSAdmobBannerId = text("_iOSAdmobBannerId");
  ads._admobInterstitialAd = Settings::GetBool("AdController", "_admobInterstitialAd", true);
  ads._secondsUntilNextInterstitial = Settings::GetFloat("AdController", "_secondsUntilNextInterstitial", 120);
  ads._androidAdmobInterstitialId = text("_androidAdmobInterstitialId");
  ads._iOSAdmobInterstitialId = text("_iOSAdmobInterstitialId");
  ads._admobRewardBasedVideoAd = Settings::GetBool("AdController", "_admobRewardBasedVideoAd", true);
  ads._androidAdmobRewardBasedVideoId = text("_androidAdmobRewardBasedVideoId");
  ads._iOSAdmobRewardBasedVideoId = text("_iOSAdmobRewardBasedVideoId");
  ads._admobRewardBasedVideoRewardAmount = Settings::GetInt("AdController", "_admobRewardBasedVideoRewardAmount", 20);
  ads._displayAdmobBannerAd = Settings::GetBool("AdController", "_displayAdmobBannerAd", false);
  ads._aesKey = text("_aesKey");
  ads._aesIvBase64 = text("_aesIvBase64");
  ads._feedBaseURL = text("_feedBaseURL");
  // Unlike the fields above, this one is read from the "Settings" section and under a different
  // name.
  ads._noWifiBannerURL = Settings::GetString("Settings", "OfflineBannerURL", "");

  RectTransform& custom = AdBannerBox("CustomBannerAdvertisementGameObject", root.transform(), ads._adPosition);
  ads._customBannerAdvertisementGameObject = &custom.gameObject();
  ads._customBannerAdvertisementRectTransform = &custom;

  RectTransform& offline = AdBannerBox("NoWifiBannerAdvertisementGameObject", root.transform(), ads._adPosition);
  Image& picture = offline.gameObject().AddComponent<Image>();
  picture.SetSprite(AssetLibrary::Instance().GetSprite("art/ui/offline_banner.svg", 2, 1));
  Button& open = offline.gameObject().AddComponent<Button>();
  open.SetTargetGraphic(&picture);
  // The capture refers to the controller itself, not to a local, so it stays valid after this
  // function returns, for as long as the controller lives.
  open.OnClick().AddPersistentListener([&ads] { ads.NoWifiBannerAdClicked(); });
  ads._noWifiBannerAdvertisementGameObject = &offline.gameObject();

  root.SetActive(true);
  return ads;
}

}  // namespace jk
