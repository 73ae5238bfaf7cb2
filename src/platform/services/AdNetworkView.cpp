/*
 * Builds one canvas holding a banner and a full-screen panel, then switches and fills them each
 * frame to match what the ads report. Update polls the network first, so the back key, banner and
 * panel steps that follow see this frame's ad states. Apart from what it last showed, the view
 * holds no ad state: it reads the ads, adds playing time to the rewarded video, and sends both
 * ways of closing through MobileAds. Build must have run before the other steps, because they use
 * its objects without checking them.
 */
#include "platform/services/AdNetworkView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/device/Screen.h"
#include "platform/input/Input.h"
#include "platform/render/Texture.h"
#include "platform/services/AdNetwork.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace jk {

namespace {

constexpr int kSortingOrder = 1000;  // over every canvas of the game
constexpr float kArtScale = 2;

RectTransform& AdBox(const char* name, Transform& parent) {
  return GameObject::Create(name, &parent).AddComponent<RectTransform>();
}

// A positive inset shrinks the box on all four sides: 10 makes it 20 units narrower and 20 lower
// than its parent.
void AdStretch(RectTransform& r, float inset = 0) {
  r.SetAnchors({0, 0}, {1, 1});
  r.SetOffsetMin({inset, inset});
  r.SetOffsetMax({-inset, -inset});
}

// The anchor is also the pivot, so the box's own matching corner or edge is what gets placed. The
// close control uses anchor {1, 1} and offset {-10, -20}: its top right corner lies 10 units left
// of and 20 below the panel's.
void AdPlaceAt(RectTransform& r, Vector2 anchor, Vector2 size, Vector2 at) {
  r.SetAnchors(anchor, anchor);
  r.SetPivot(anchor);
  r.SetSizeDelta(size);
  r.SetAnchoredPosition(at);
}

// Without art this is a plain rectangle of the given colour, free to stretch; with art it keeps
// the picture's proportions unless the caller turns that off.
Image& AdPicture(RectTransform& r, const char* art, Color color = Color::White()) {
  Image& i = r.gameObject().AddComponent<Image>();
  if (art) i.SetSprite(AssetLibrary::Instance().GetSprite(art, kArtScale, 1));
  i.SetPreserveAspect(art != nullptr);
  i.SetColor(color);
  return i;
}

// The text fills its parent, so callers position the parent box instead. It takes no touches
// itself, which leaves them to whatever lies beneath.
Text& AdCaption(const char* name, Transform& parent, const char* text, float size, Color color, bool bold) {
  RectTransform& r = AdBox(name, parent);
  AdStretch(r);
  Text& t = r.gameObject().AddComponent<Text>();
  t.SetText(text);
  t.SetFontSize(size);
  t.SetAlignment(TextAnchor::MiddleCenter);
  t.SetColor(color);
  if (bold) t.SetFontStyle(Text::FontStyle::Bold);
  t.SetRaycastTarget(false);
  return t;
}

// Where a banner of the network sits: the anchor point of its position on the screen.
Vector2 AdAnchor(AdPosition p) {
  switch (p) {
    case AdPosition::Top: return {0.5f, 1};
    case AdPosition::Bottom: return {0.5f, 0};
    case AdPosition::TopLeft: return {0, 1};
    case AdPosition::TopRight: return {1, 1};
    case AdPosition::BottomLeft: return {0, 0};
    case AdPosition::BottomRight: return {1, 0};
    // Center shares the final return, which also answers for a value outside the enum.
    case AdPosition::Center: break;
  }
  return {0.5f, 0.5f};
}

}  // namespace

// Can be called repeatedly: it does nothing until the engine is initialised, and nothing again
// while a view is registered.
void AdNetworkView::Ensure() {
  if (_instance || !Engine::Instance().Initialised()) return;
  GameObject& g = GameObject::Create("AdNetwork");
  GameObject::DontDestroyOnLoad(g);
  Canvas& canvas = g.AddComponent<Canvas>();
  canvas.SetSortingOrder(kSortingOrder);
  g.AddComponent<CanvasScaler>();  // one canvas unit is one density-independent point
  // Added after the scaler, because Awake looks that up on the same object.
  g.AddComponent<AdNetworkView>();
}

void AdNetworkView::Awake() {
  // A second view gives up its whole object before building anything. Its child pointers stay
  // null, which is why Update also checks that it is the registered one.
  if (_instance && _instance != this) {
    GameObject::Destroy(&gameObject());
    return;
  }
  _instance = this;
  _scaler = gameObject().GetComponent<CanvasScaler>();
  Build();
}

void AdNetworkView::OnDestroy() {
  // A discarded duplicate must not unregister the view that is in use.
  if (_instance == this) _instance = nullptr;
}

void AdNetworkView::Build() {
  Transform& root = transform();

  RectTransform& banner = AdBox("AdNetworkBanner", root);
  AdPlaceAt(banner, {0.5f, 0}, {320, 50}, {0, 0});
  AdPicture(banner, "art/ads/test_banner.svg").SetPreserveAspect(false);  // takes the touch, as a banner does
  RectTransform& bannerText = AdBox("Label", banner.transform());
  AdStretch(bannerText);
  // Keeps the caption clear of both ends of the art: a 320-unit banner leaves 320 - 48 - 52 = 220
  // units for text.
  bannerText.SetOffsetMin({48, 0});
  bannerText.SetOffsetMax({-52, 0});
  AdCaption("Text", bannerText.transform(), "Test Ad: banner", 14, {0.16f, 0.2f, 0.25f, 1}, true);
  _banner = &banner.gameObject();
  _bannerRect = &banner;
  _banner->SetActive(false);

  RectTransform& full = AdBox("AdNetworkFullScreen", root);
  AdStretch(full);
  AdPicture(full, nullptr, {0.07f, 0.09f, 0.12f, 1});  // covers the game and keeps its touches
  RectTransform& label = AdBox("TestAdLabel", full.transform());
  AdPlaceAt(label, {0.5f, 1}, {220, 40}, {0, -28});
  AdCaption("Text", label.transform(), "Test Ad", 24, {1, 0.84f, 0.25f, 1}, true);

  RectTransform& still = AdBox("InterstitialArt", full.transform());
  AdPlaceAt(still, {0.5f, 0.5f}, {280, 280}, {0, 10});
  AdPicture(still, "art/ads/test_interstitial.svg").SetRaycastTarget(false);
  RectTransform& stillText = AdBox("Caption", still.transform());
  AdPlaceAt(stillText, {0.5f, 0}, {280, 40}, {0, -50});
  AdCaption("Text", stillText.transform(), "Interstitial test ad", 16, Color::White(), false);
  _interstitialArt = &still.gameObject();

  RectTransform& video = AdBox("VideoArt", full.transform());
  AdPlaceAt(video, {0.5f, 0.5f}, {300, 200}, {0, 30});
  AdPicture(video, "art/ads/test_video.svg").SetRaycastTarget(false);
  RectTransform& bar = AdBox("VideoProgressBar", video.transform());
  AdPlaceAt(bar, {0.5f, 0}, {280, 8}, {0, -22});
  AdPicture(bar, nullptr, {1, 1, 1, 0.25f}).SetRaycastTarget(false);
  RectTransform& fill = AdBox("VideoProgress", bar.transform());
  AdStretch(fill);
  _videoProgress = &AdPicture(fill, nullptr, {1, 0.84f, 0.25f, 1});
  // A filled image lets ShowFullScreen draw progress by setting one fraction, without resizing the
  // bar.
  _videoProgress->SetType(Image::Type::Filled);
  _videoProgress->SetFillMethod(Image::FillMethod::Horizontal);
  _videoProgress->SetRaycastTarget(false);
  RectTransform& caption = AdBox("VideoCaption", video.transform());
  AdPlaceAt(caption, {0.5f, 0}, {300, 40}, {0, -70});
  _videoCaption = &AdCaption("Text", caption.transform(), "", 16, Color::White(), false);
  _videoArt = &video.gameObject();

  RectTransform& close = AdBox("CloseAd", full.transform());
  AdPlaceAt(close, {1, 1}, {44, 44}, {-10, -20});
  Image& closeImage = AdPicture(close, "art/ui/icon_close.svg");
  _closeButton = &close.gameObject().AddComponent<Button>();
  _closeButton->SetTargetGraphic(&closeImage);
  _closeButton->OnClick().AddPersistentListener([this] { CloseFullScreen(); });
  _fullScreen = &full.gameObject();
  _fullScreen->SetActive(false);
}

void AdNetworkView::Update() {
  if (_instance != this) return;
  MobileAds::Poll();
  // The back key closes a full-screen ad, as on a phone; the game does not see it then.
  if (MobileAds::FullScreenAdShowing() && Input::GetKeyDown(KeyCode::Back)) MobileAds::CloseFullScreenAd();
  // One point is one pixel at 160 dpi, so a 320 dpi screen gets a factor of 2. Setting it every
  // frame follows a change of screen.
  if (_scaler) _scaler->SetScaleFactor(Screen::Dpi() / 160.0f);
  ShowBanner();
  ShowFullScreen();
}

void AdNetworkView::ShowBanner() {
  BannerView* b = MobileAds::NewestBanner();
  bool visible = b && b->IsLoaded() && b->Visible();
  if (_banner->ActiveSelf() != visible) _banner->SetActive(visible);
  if (!visible) return;
  int position = static_cast<int>(b->Position());
  // The stored position starts at -1, which is no AdPosition, so the first visible banner is
  // placed.
  if (position == _bannerPosition) return;
  _bannerPosition = position;
  Vector2 anchor = AdAnchor(b->Position());
  AdPlaceAt(*_bannerRect, anchor, {static_cast<float>(b->Size().width), static_cast<float>(b->Size().height)}, {0, 0});
}

void AdNetworkView::ShowFullScreen() {
  RewardBasedVideoAd& video = RewardBasedVideoAd::Instance();
  bool showing = MobileAds::FullScreenAdShowing();
  // A full-screen ad that is not the rewarded video is taken to be an interstitial.
  bool isVideo = showing && video.GetState() == AdObject::State::Showing;
  if (_fullScreen->ActiveSelf() != showing) _fullScreen->SetActive(showing);
  if (!showing) {
    // Forgetting the countdown makes the next video write its caption even if it starts at the
    // number last shown.
    _shownCountdown = -1;
    return;
  }
  if (_videoArt->ActiveSelf() != isVideo) _videoArt->SetActive(isVideo);
  // The still art should be active exactly when this is no video, so equal flags mean that it has
  // to change.
  if (_interstitialArt->ActiveSelf() == isVideo) _interstitialArt->SetActive(!isVideo);
  if (!isVideo) return;
  // The video plays in real time: the game beneath is paused.
  video._secondsWatched += Time::UnscaledDeltaTime();
  // The lower limit keeps the division below valid when the configured length is zero.
  double length = std::max(MobileAds::Config().videoSeconds, 0.001);
  _videoProgress->SetFillAmount(static_cast<float>(std::min(1.0, video._secondsWatched / length)));
  // Rounding up keeps the promise honest: 1.2 s into a 5 s video leaves 3.8 s and shows 4, and 0
  // appears only once the full length has been watched. The caption is rewritten only when this
  // number changes.
  int left = static_cast<int>(std::ceil(std::max(0.0, length - video._secondsWatched)));
  if (left == _shownCountdown) return;
  _shownCountdown = left;
  _videoCaption->SetText(left > 0 ? "Reward in " + std::to_string(left) + " s. Closing now gives no reward."
                                  : "Reward earned. Close the ad to collect it.");
}

void AdNetworkView::CloseFullScreen() {
  MobileAds::CloseFullScreenAd();
}

}  // namespace jk
