#pragma once
// The one way screens show or hide advertisements: the network's banner, interstitial and
// rewarded video, the custom and offline banners, and what a watched video grants. Every
// request is tagged for the player's age range; the show operations check the enable flags,
// the player's ad setting and the network.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace jk {

class BannerView;
class InterstitialAd;
class RewardBasedVideoAd;
class AdRequest;
class CanvasScaler;
class GameObject;
class RectTransform;

class AdController : public ComponentOf<AdController> {
 public:
  enum class RewardBasedVideoAdType : int32_t { Currency = 0, GameContinue = 1, AdsTemporarilyDisabled = 2 };
  enum class AdPositionType : int32_t { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };

  static AdController* Instance() { return _instance; }
  static const char* Name(RewardBasedVideoAdType t);

  static constexpr const char* kBannerDisabled = "AdController Error - Must enable admob banner ad.";
  static constexpr const char* kInterstitialDisabled = "AdController Error - Must enable admob interstitial ad.";
  static constexpr const char* kRewardBasedVideoDisabled = "AdController Error - Must enable admob reward based video ad.";
  // The ads-free hour's length, read by the in-game screen's watch as well.
  static constexpr int kAdsFreeMinutes = 60;

  void SetupAdmob();
  void DisplayBanner();
  void HideBanner();
  void HideAllAds();
  void DisplayInterstitial();
  void HideInterstitial();
  void DisplayRewardBasedVideo(RewardBasedVideoAdType type);
  bool IsRewardBasedVideoAdLoaded() const;
  void CheckInternetConnectionAndRequest();
  // The ads-free hour granted without a video (the editor's path); the video's grant does the same.
  void AdsTemporarilyDisabled();
  void CustomBannerPrivacyCheck();
  void NoWifiBannerAdClicked();
  void UpdateAdCanvasScalar();
  void SetAndroidBrightfeedId(int id) { _androidBrightfeedId = id; }
  void SetAdmobRewardBasedVideoRewardAmount(int amount) { _admobRewardBasedVideoRewardAmount = amount; }

  bool CustomAdDisplaying() const { return _customAdDisplaying; }
  int AndroidBrightfeedId() const { return _androidBrightfeedId; }
  int IOSBrightfeedId() const { return _iOSBrightfeedId; }
  const std::string& AndroidAdmobAppId() const { return _androidAdmobAppId; }
  const std::string& IOSAdmobAppId() const { return _iOSAdmobAppId; }
  bool AdmobBannerAd() const { return _admobBannerAd; }
  const std::string& AndroidAdmobBannerId() const { return _androidAdmobBannerId; }
  const std::string& IOSAdmobBannerId() const { return _iOSAdmobBannerId; }
  bool AdmobInterstitialAd() const { return _admobInterstitialAd; }
  const std::string& AndroidAdmobInterstitialId() const { return _androidAdmobInterstitialId; }
  const std::string& IOSAdmobInterstitialId() const { return _iOSAdmobInterstitialId; }
  bool AdmobRewardBasedVideoAd() const { return _admobRewardBasedVideoAd; }
  const std::string& AndroidAdmobRewardBasedVideoId() const { return _androidAdmobRewardBasedVideoId; }
  const std::string& IOSAdmobRewardBasedVideoId() const { return _iOSAdmobRewardBasedVideoId; }
  int AdmobRewardBasedVideoRewardAmount() const { return _admobRewardBasedVideoRewardAmount; }

  // State for tests, the dump and the screens.
  bool InterstitialReady() const { return _interstitialReady; }
  double CoolDownSecondsLeft() const;
  bool AdsFreeHourRunning() const;
  bool OfflineBannerShown() const;
  const BannerView* Banner() const { return _ads.banner.get(); }
  const InterstitialAd* Interstitial() const { return _ads.interstitial.get(); }
  RewardBasedVideoAdType LastRewardBasedVideoAdType() const { return _rewardBasedVideoAdType; }

  // Editor-set, in declaration order.
  RewardBasedVideoAdType _rewardBasedVideoAdType = RewardBasedVideoAdType::Currency;
  bool _rewardBasedVideoAdGameContinueRewarded = false;
  CanvasScaler* _advertismentCanvasScaler = nullptr;
  AdPositionType _adPosition = AdPositionType::Bottom;
  GameObject* _customBannerAdvertisementGameObject = nullptr;
  RectTransform* _customBannerAdvertisementRectTransform = nullptr;
  GameObject* _noWifiBannerAdvertisementGameObject = nullptr;
  std::string _aesKey, _aesIvBase64, _feedBaseURL, _feedURL;
  bool _customAdInitialized = false;
  bool _customAdDisplaying = false;
  bool _displayAdmobBannerAd = false;
  int _androidBrightfeedId = 0;
  int _iOSBrightfeedId = 0;
  std::string _androidAdmobAppId, _iOSAdmobAppId;
  bool _admobBannerAd = true;
  std::string _androidAdmobBannerId, _iOSAdmobBannerId;
  bool _admobInterstitialAd = true;
  bool _interstitialReady = true;
  float _secondsUntilNextInterstitial = 120;
  std::string _androidAdmobInterstitialId, _iOSAdmobInterstitialId;
  bool _admobRewardBasedVideoAd = true;
  std::string _androidAdmobRewardBasedVideoId, _iOSAdmobRewardBasedVideoId;
  int _admobRewardBasedVideoRewardAmount = 20;
  std::string _noWifiBannerURL;  // the web page the offline banner opens

  // Copies cleaned ids (white space and special characters removed), as an edit in the editor does.
  void CleanIds();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  AdRequest Request() const;
  bool Reachable() const;
  const std::string& AppId() const;
  const std::string& BannerId() const;
  const std::string& InterstitialId() const;
  const std::string& RewardBasedVideoId() const;
  void RequestBanner();
  void RequestInterstitial();
  void RequestRewardBasedVideo();
  void ShowOfflineBanner(bool shown);
  bool InterstitialWouldBreakTrust() const;
  Routine InterstitialCoolDown();
  void StartAdsFreeHour();

  void HandleBannerLoaded();
  void HandleBannerOpened() {}
  void HandleBannerClosed() {}
  void HandleInterstitialClosed();
  void HandleOnAdLeftApplication() {}
  void HandleRewardBasedVideoRewarded();
  void HandleRewardBasedVideoClosed();
  void HandleRewardBasedVideoLeftApplication() {}
  void HandleRewardBasedVideoFailedToLoad();

  void RegisterDump();

  static inline AdController* _instance = nullptr;
  // The network's ads belong to the controller that requested them; a copy starts without.
  struct NetworkAds {
    std::unique_ptr<BannerView> banner;
    std::unique_ptr<InterstitialAd> interstitial;
    NetworkAds();
    NetworkAds(const NetworkAds&);
    NetworkAds& operator=(const NetworkAds&) = delete;
    ~NetworkAds();
  };
  NetworkAds _ads;

  RewardBasedVideoAd* _rewardBasedVideoAd = nullptr;
  bool _bannerViewIsLoaded = false;
  int64_t _coolDownEndsGameTicks = 0;
};

}  // namespace jk
