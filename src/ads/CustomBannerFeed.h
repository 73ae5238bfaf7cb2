#pragma once
// The custom banner: once per run the maker's ad server is sent an encrypted description of
// the device and answers with a banner page, or with the word to use the ad network's
// banner. The page is shown in a web view over the banner rectangle; without it the
// built-in offline banner stands in. When the banners show is the ad controller's call.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/net/HostLookup.h"
#include "platform/net/HttpClient.h"

namespace jk {

class CanvasScaler;
class GameObject;
class RectTransform;
class WebView;

// The parsed answer; both empty when the answer lacks them.
struct CustomAdData {
  std::string Action;
  std::string Body;
};

class CustomBannerFeed : public ComponentOf<CustomBannerFeed> {
 public:
  // The ad network's banner positions; any number past BottomRight means the centre.
  enum class AdPosition : int32_t { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };
  // Where the one request of the run stands.
  enum class FeedState : int32_t { NotStarted, Withheld, NoDataObject, Requesting, Loaded, Admob, NoBanner, Failed };

  static CustomBannerFeed* Instance() { return _instance; }
  static const char* Name(FeedState s);
  static bool ParseAdPosition(std::string_view name, AdPosition* out);

  // Operations of the ad controller.
  std::string GetFeedURL();
  std::string GetQueryStringParameter();
  std::string EncryptAes(const std::string& queryString) const;
  void CustomBannerPrivacyCheck();
  void SetCustomAdPosition();
  void UpdateAdCanvasScalar();
  void NoWifiBannerAdClicked();
  bool CustomAdDisplaying() const { return _customAdDisplaying; }
  bool CustomAdInitialized() const { return _customAdInitialized; }
  bool DisplayAdmobBannerAd() const { return _displayAdmobBannerAd; }
  FeedState State() const { return _state; }
  const std::string& ReceivedAction() const { return _receivedAction; }

  // The custom and offline banners' share of showing and hiding the banner.
  void ShowOfflineBanner();
  void HideOfflineBanner();
  // Shows the loaded page; false (and nothing shown) when none is loaded.
  bool ShowCustomBanner();
  // clearDisplaying false keeps the flag as it was (hiding every ad at once).
  void HideCustomBanner(bool clearDisplaying);

  // The pure steps, for tests and the fuzzer.
  static std::string DataObject(int32_t brightfeedId, std::string_view productName, std::string_view ipv4,
                                std::string_view model, std::string_view identifier);
  // The member names written as the server may write them are taken in either case.
  static std::string RewriteMemberNames(std::string text);
  // False when the text is not a JSON object.
  static bool ParseAnswer(const std::string& text, CustomAdData* out);
  static Vector2 AnchorFor(AdPosition position);

  // Editor-set (the data files, overridable with --set).
  CanvasScaler* _advertismentCanvasScaler = nullptr;
  AdPosition _adPosition = AdPosition::Bottom;
  GameObject* _customBannerAdvertisementGameObject = nullptr;
  RectTransform* _customBannerAdvertisementRectTransform = nullptr;
  GameObject* _noWifiBannerAdvertisementGameObject = nullptr;
  WebView* _customBannerAdvertisementWebView = nullptr;
  std::string _aesKey;
  std::string _aesIvBase64;
  std::string _feedBaseURL;
  std::string _feedURL;
  int32_t _androidBrightfeedId = 0;
  std::string _offlineBannerURL;

  // The anchor table.
  static constexpr Vector2 _bannerAnchorPivotTop{0.5f, 1};
  static constexpr Vector2 _bannerAnchorPivotBottom{0.5f, 0};
  static constexpr Vector2 _bannerAnchorPivotTopLeft{0, 1};
  static constexpr Vector2 _bannerAnchorPivotTopRight{1, 1};
  static constexpr Vector2 _bannerAnchorPivotBottomLeft{0, 0};
  static constexpr Vector2 _bannerAnchorPivotBottomRight{1, 0};
  static constexpr Vector2 _bannerAnchorPivotCenter{0.5f, 0.5f};

  // Tests replace the host lookup; the real one asks the system.
  struct HostAddressLookup {
    std::optional<std::string> (*hostName)() = &HostLookup::HostName;
    std::optional<std::vector<HostLookup::Address>> (*addresses)(const std::string&) = &HostLookup::Addresses;
  };
  HostAddressLookup _hostLookup;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  Routine RequestFeed(HttpClient::RequestId request);
  void HandleAnswer(const HttpResult& result);
  bool WithheldByPrivacy() const;
  void ApplyWebViewOptions();
  void Fail(FeedState state, std::string_view reason);

  static inline CustomBannerFeed* _instance = nullptr;
  bool _customAdInitialized = false;
  bool _customAdDisplaying = false;
  bool _displayAdmobBannerAd = false;
  bool _dataObjectFailed = false;
  FeedState _state = FeedState::NotStarted;
  std::string _receivedAction;
  HttpClient::RequestId _request = 0;
};

}  // namespace jk
