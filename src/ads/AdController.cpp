/*
 * Requests, shows and hides the game's banner, interstitial and rewarded video ads, and decides
 * when each may appear. SetupAdmob makes the first requests. After that, closing an interstitial
 * or a video asks for the next one, and CheckInternetConnectionAndRequest retries loads that did
 * not succeed. The Display methods check the save record, the ads-free hour and the network before
 * showing anything, while the network's callbacks hand out rewards, restore the sound and end a
 * round whose continue video gave no reward. Awake must run before the requests, because it claims
 * the single instance and cleans the ids they use.
 */
#include "ads/AdController.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <nlohmann/json.hpp>

#include "ads/CustomBannerFeed.h"
#include "ads/UIPrivacyController.h"
#include "audio/AudioController.h"
#include "game/GameController.h"
#include "game/SaveSeam.h"
#include "game/WorldController.h"
#include "platform/core/Dump.h"
#include "platform/core/GameObject.h"
#include "debug/Debug.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/device/Application.h"
#include "platform/device/Screen.h"
#include "platform/services/AdNetwork.h"
#include "platform/ui/CanvasScaler.h"
#include "ui/LocalTime.h"
#include "ui/ScreenCalls.h"
#include "ui/UIController.h"
#include "ui/UIGameContinue.h"
#include "ui/UIInfo.h"
#include "util/StringExtension.h"

namespace jk {

namespace {

using UI = UIController::UIType;
using Range = UIPrivacyController::AgeRangeType;

UIController* AdScreens() { return UIController::Instance(); }

// Without a UIController the answer is Display, a screen that none of the checks in this file look
// for, so a missing UI neither holds an interstitial back nor ends a round.
UI ActiveScreenForAds() {
  UIController* ui = AdScreens();
  return ui ? ui->ActiveUI() : UI::Display;
}

// Paired with UnmuteAfterAd: the sound is stopped just before an ad is shown and comes back from
// the ad's callbacks, so a new way of showing an ad needs both halves.
void MuteForAd() {
  if (AudioController* audio = AudioController::Instance()) audio->StopAudio();
}
void UnmuteAfterAd() {
  if (AudioController* audio = AudioController::Instance()) audio->SetAudioToNormalValue();
}

// The live gate is asked first; the saved number is used when no gate exists. It is range-checked
// before the cast, so a stored 2 is taken as it is while 7 or -1 becomes None.
Range AdAgeRange() {
  if (UIPrivacyController* gate = UIPrivacyController::Instance()) return gate->AgeRange();
  int stored = Save::Data().AgeRangeType;
  return stored >= 0 && stored <= 3 ? static_cast<Range>(stored) : Range::None;
}

// Everything except an iPhone takes the Android ids, so a desktop build does too.
bool UsesAndroidAdIds() { return ScreenCalls::Platform() != RuntimePlatform::IPhonePlayer; }

// A continue that cannot go on ends the round: the round's own game-over state shows the
// game-over screen, so the round and the screen agree on where the player is.
void EndRoundAtGameOver() {
  // The open screen is hidden before the world is told, since its game-over state brings up a
  // screen of its own that a later hide would take away. With no world to do that, the screen is
  // opened directly.
  if (UIController* ui = AdScreens()) ui->UIHide();
  if (WorldController* world = WorldController::Instance()) world->UIGameContinueFailed();
  else if (UIController* ui = AdScreens()) ui->DisplayUIGameOver();
}

void TraceOfflineBanner(bool shown) {
  Trace::Event("ad", {{"format", "offline-banner"}, {"action", shown ? "show" : "hidden"}});
}

}  // namespace

AdController::NetworkAds::NetworkAds() = default;
// The argument is deliberately not read: a copy starts without ads, because the banner and the
// interstitial are held by unique pointers and stay with the original.
AdController::NetworkAds::NetworkAds(const NetworkAds&) {}
AdController::NetworkAds::~NetworkAds() = default;

const char* AdController::Name(RewardBasedVideoAdType t) {
  switch (t) {
    case RewardBasedVideoAdType::Currency: return "Currency";
    case RewardBasedVideoAdType::GameContinue: return "GameContinue";
    case RewardBasedVideoAdType::AdsTemporarilyDisabled: return "AdsTemporarilyDisabled";
  }
  // Reached only by a value outside the enumeration, which is then reported as Currency.
  return "Currency";
}

// ---- creation ------------------------------------------------------------------------

void AdController::Awake() {
  // A second controller destroys its whole game object and stops here, before it touches the ids,
  // the network or the dump section. Its OnDestroy then sees that it is not the instance and
  // leaves the first one's registrations alone.
  if (_instance && _instance != this) {
    GameObject::Destroy(&gameObject());
    return;
  }
  _instance = this;
  // Must come before MobileAds::Initialize below, which is given one of the ids cleaned here.
  CleanIds();
  if (_customBannerAdvertisementGameObject) _customBannerAdvertisementGameObject->SetActive(false);
  if (_noWifiBannerAdvertisementGameObject) _noWifiBannerAdvertisementGameObject->SetActive(false);
  // The editor has no ad network; every device build starts it. No ad is asked for before
  // the age gate has answered.
  if (!ScreenCalls::InEditor()) MobileAds::Initialize(AppId());
  UpdateAdCanvasScalar();
  RegisterDump();
}

void AdController::OnDestroy() {
  if (_instance != this) return;
  _instance = nullptr;
  // The section's callback captures this controller, so it has to go before the object does.
  Dump::UnregisterSection("ads");
  // The network's rewarded video outlives this controller: it must not call back into it.
  if (_rewardBasedVideoAd) {
    _rewardBasedVideoAd->OnAdLoaded = _rewardBasedVideoAd->OnAdFailedToLoad = {};
    _rewardBasedVideoAd->OnAdOpening = _rewardBasedVideoAd->OnAdClosed = {};
    _rewardBasedVideoAd->OnAdLeavingApplication = _rewardBasedVideoAd->OnAdStarted = {};
    _rewardBasedVideoAd->OnAdRewarded = {};
  }
}

void AdController::CleanIds() {
  // The list holds pointers to the members, so each id is rewritten in place and later reads get
  // the cleaned text.
  for (std::string* id : {&_androidAdmobAppId, &_iOSAdmobAppId, &_androidAdmobBannerId, &_iOSAdmobBannerId,
                          &_androidAdmobInterstitialId, &_iOSAdmobInterstitialId, &_androidAdmobRewardBasedVideoId,
                          &_iOSAdmobRewardBasedVideoId})
    *id = StringExtension::RemoveSpecialCharacters(StringExtension::RemoveWhiteSpaces(*id));
}

// One canvas unit is one density-independent point, so a 320 x 50 banner has its real size.
void AdController::UpdateAdCanvasScalar() {
  if (!_advertismentCanvasScaler) _advertismentCanvasScaler = gameObject().GetComponentInChildren<CanvasScaler>(true);
  if (!_advertismentCanvasScaler) return;
  _advertismentCanvasScaler->SetUiScaleMode(CanvasScaler::ScaleMode::ConstantPixelSize);
  // 160 dots per inch is the density at which one point equals one pixel. At 320 dpi the factor is
  // 2 and a 320 x 50 banner covers 640 x 100 pixels; at 480 dpi it is 3, giving 960 x 150.
  _advertismentCanvasScaler->SetScaleFactor(Screen::Dpi() / 160.0f);
}

const std::string& AdController::AppId() const { return UsesAndroidAdIds() ? _androidAdmobAppId : _iOSAdmobAppId; }
const std::string& AdController::BannerId() const { return UsesAndroidAdIds() ? _androidAdmobBannerId : _iOSAdmobBannerId; }
const std::string& AdController::InterstitialId() const {
  return UsesAndroidAdIds() ? _androidAdmobInterstitialId : _iOSAdmobInterstitialId;
}
const std::string& AdController::RewardBasedVideoId() const {
  return UsesAndroidAdIds() ? _androidAdmobRewardBasedVideoId : _iOSAdmobRewardBasedVideoId;
}

bool AdController::Reachable() const {
  return Application::InternetReachability() != NetworkReachability::NotReachable;
}

// ---- requests ------------------------------------------------------------------------

void AdController::SetupAdmob() {
  // Each format has its own switch, and one that is off gets no network object here. The later
  // code therefore tests the pointers for null as well as the switches.
  if (_admobBannerAd) {
    RequestBanner();
    HideBanner();
  }
  if (_admobInterstitialAd) {
    RequestInterstitial();
    HideInterstitial();
  }
  if (_admobRewardBasedVideoAd) RequestRewardBasedVideo();
}

// Built afresh for each load, so the tags follow the age range known at that moment. An ad that is
// already loaded keeps the tags it was requested with.
AdRequest AdController::Request() const {
  AdRequest request;
  switch (AdAgeRange()) {
    case Range::YoungerThanThirteen:
      request.TagForChildDirectedTreatment(true).AddExtra("max_ad_content_rating", "PG");
      break;
    case Range::ThirteenToSeventeen:
      request.AddExtra("tag_for_under_age_of_consent", "true").AddExtra("max_ad_content_rating", "T");
      break;
    case Range::None:
    case Range::EighteenAndOlder: break;
  }
  return request;
}

void AdController::RequestBanner() {
  // The new view has loaded nothing yet, so the flag left by the previous one must not survive.
  _bannerViewIsLoaded = false;
  int p = static_cast<int>(_adPosition);  // any value past the named corners is the centre
  // Positions 0 to 5 pass through unchanged; 6 or -1, for example, becomes Center.
  AdPosition position = p >= 0 && p <= 5 ? static_cast<AdPosition>(p) : AdPosition::Center;
  _ads.banner = std::make_unique<BannerView>(BannerId(), AdSize::Banner(), position);
  _ads.banner->OnAdLoaded = [this] { HandleBannerLoaded(); };
  _ads.banner->OnAdOpening = [this] { HandleBannerOpened(); };
  _ads.banner->OnAdClosed = [this] { HandleBannerClosed(); };
  _ads.banner->LoadAd(Request());
  // Loading must not put the banner on screen by itself: it stays hidden until DisplayBanner finds
  // that it may be shown.
  _ads.banner->Hide();
}

void AdController::RequestInterstitial() {
  _ads.interstitial = std::make_unique<InterstitialAd>(InterstitialId());
  _ads.interstitial->OnAdClosed = [this] { HandleInterstitialClosed(); };
  _ads.interstitial->OnAdLeavingApplication = [this] { HandleOnAdLeftApplication(); };
  _ads.interstitial->LoadAd(Request());
}

void AdController::RequestRewardBasedVideo() {
  // The rewarded video is one shared object, not one per request, so the handlers are attached the
  // first time only and later calls just load again. A null pointer is what marks the first time.
  if (!_rewardBasedVideoAd) {
    _rewardBasedVideoAd = &RewardBasedVideoAd::Instance();
    _rewardBasedVideoAd->OnAdRewarded = [this](const AdReward&) { HandleRewardBasedVideoRewarded(); };
    _rewardBasedVideoAd->OnAdClosed = [this] { HandleRewardBasedVideoClosed(); };
    _rewardBasedVideoAd->OnAdLeavingApplication = [this] { HandleRewardBasedVideoLeftApplication(); };
    _rewardBasedVideoAd->OnAdFailedToLoad = [this] { HandleRewardBasedVideoFailedToLoad(); };
  }
  _rewardBasedVideoAd->LoadAd(Request(), RewardBasedVideoId());
}

void AdController::CheckInternetConnectionAndRequest() {
  // Retries only what an earlier request created: before SetupAdmob both pointers are null and
  // nothing is asked for. An ad that is still loading is left to finish instead of being started
  // over.
  if (ScreenCalls::InEditor() || !Reachable()) return;
  if (_admobInterstitialAd && _ads.interstitial && !_ads.interstitial->IsLoaded() &&
      _ads.interstitial->GetState() != AdObject::State::Loading)
    RequestInterstitial();
  // A video on screen is also left alone, because its closing handler makes the next request
  // itself.
  if (_admobRewardBasedVideoAd && _rewardBasedVideoAd && !_rewardBasedVideoAd->IsLoaded() &&
      _rewardBasedVideoAd->GetState() != AdObject::State::Loading &&
      _rewardBasedVideoAd->GetState() != AdObject::State::Showing)
    RequestRewardBasedVideo();
}

// ---- banners -------------------------------------------------------------------------

void AdController::DisplayBanner() {
  // The order of the checks sets the priority: ads switched off or an ads-free hour show nothing,
  // no network shows the offline banner, then the custom page wins over the network's banner. The
  // offline banner is also the last resort when neither of those two is available.
  if (!_admobBannerAd) return Debug::LogError(kBannerDisabled);
  if (!Save::Data().AdsEnabled) return;
  if (AdsFreeHourRunning()) return;
  if (!Reachable()) return ShowOfflineBanner(true);
  // The connection may have come back since the last call, so the offline banner is cleared before
  // another banner takes its place.
  ShowOfflineBanner(false);
  if (_customAdInitialized) {
    if (_customBannerAdvertisementGameObject) _customBannerAdvertisementGameObject->SetActive(true);
    if (CustomBannerFeed* feed = GetComponent<CustomBannerFeed>()) feed->ShowWebView();
    _customAdDisplaying = true;
    return;
  }
  if (_displayAdmobBannerAd) {
    if (_ads.banner) _ads.banner->Show();
    return;
  }
  ShowOfflineBanner(true);
}

void AdController::HideBanner() {
  if (!_admobBannerAd) return;
  // Hides all three kinds without asking which one is up, so it can be called when no banner is
  // showing.
  HideAllAds();
  _customAdDisplaying = false;
}

void AdController::HideAllAds() {
  ShowOfflineBanner(false);
  if (_customAdInitialized) {
    if (CustomBannerFeed* feed = GetComponent<CustomBannerFeed>()) feed->HideWebView();
    if (_customBannerAdvertisementGameObject) _customBannerAdvertisementGameObject->SetActive(false);
  }
  if (_ads.banner) _ads.banner->Hide();
}

void AdController::ShowOfflineBanner(bool shown) {
  GameObject* banner = _noWifiBannerAdvertisementGameObject;
  // Acts on a change only. DisplayBanner may run many times while offline, and this keeps the
  // trace to one event for each real appearance or disappearance.
  if (!banner || banner->ActiveSelf() == shown) return;
  banner->SetActive(shown);
  TraceOfflineBanner(shown);
}

bool AdController::OfflineBannerShown() const {
  return _noWifiBannerAdvertisementGameObject && _noWifiBannerAdvertisementGameObject->ActiveSelf();
}

void AdController::NoWifiBannerAdClicked() {
  if (_noWifiBannerURL.empty()) return Debug::LogWarning("AdController: no address set for the offline banner.");
  Application::OpenURL(_noWifiBannerURL);
}

void AdController::CustomBannerPrivacyCheck() {
  Range range = AdAgeRange();
  // Returns early, leaving the custom page available, only when the range is neither of the two
  // under eighteen and the CCPA setting is off. Either condition alone is enough to withdraw the
  // page.
  if (range != Range::YoungerThanThirteen && range != Range::ThirteenToSeventeen && !Save::Data().CCPAComplianceEnabled)
    return;
  // Should the page be on screen at that moment, it leaves the screen too.
  if (_customAdDisplaying) HideBanner();
  // Cleared after HideBanner, since HideAllAds skips the custom page once this flag is false and
  // the page would stay on screen. From here on DisplayBanner falls through to the network's
  // banner.
  _customAdInitialized = false;
}

// ---- interstitial --------------------------------------------------------------------

// Players' trust: never over a question the player is answering, and never at the end of a
// new player's very first round.
bool AdController::InterstitialWouldBreakTrust() const {
  UI active = ActiveScreenForAds();
  if (active == UI::Confirm || active == UI::Info || active == UI::RateGame) return true;
  GameController* gc = GameController::Instance();
  // Both counters must be at most 1 to hold the ad back. With GameOverCounter at 1 and
  // GamePlayCounter at 12 the player is not new, and the ad may show.
  return gc && gc->GameOverCounter() <= 1 && Save::Data().GamePlayCounter <= 1;
}

void AdController::DisplayInterstitial() {
  if (!_admobInterstitialAd) return Debug::LogError(kInterstitialDisabled);
  if (!Save::Data().AdsEnabled || !_interstitialReady) return;
  if (AdsFreeHourRunning() || InterstitialWouldBreakTrust()) return;
  // The cool-down starts whether or not an ad shows. Ready drops here, not in the routine's
  // first step, so a second call in the same frame cannot start a second one.
  _interstitialReady = false;
  // Kept only to report the time left; it is the routine, not this number, that makes the
  // interstitial ready again.
  _coolDownEndsGameTicks = Time::GameTicks() + Time::SecondsToTicks(_secondsUntilNextInterstitial);
  StartRoutine(InterstitialCoolDown());
  if (_ads.interstitial && Reachable() && _ads.interstitial->IsLoaded()) {
    MuteForAd();
    _ads.interstitial->Show();
  }
}

Routine AdController::InterstitialCoolDown() {
  _interstitialReady = false;
  co_await WaitSeconds{_secondsUntilNextInterstitial};  // game time: a paused game does not count
  _interstitialReady = true;
}

void AdController::HideInterstitial() {
  if (!_admobInterstitialAd) Debug::LogError(kInterstitialDisabled);
}

double AdController::CoolDownSecondsLeft() const {
  if (_interstitialReady) return 0;
  // Clamped at zero because the end can pass slightly before the routine resumes, and the
  // difference would then be negative.
  return std::max<double>(0, static_cast<double>(_coolDownEndsGameTicks - Time::GameTicks()) / Time::kTicksPerSecond);
}

void AdController::HandleInterstitialClosed() {
  RequestInterstitial();
  UnmuteAfterAd();
}

// ---- rewarded video ------------------------------------------------------------------

bool AdController::IsRewardBasedVideoAdLoaded() const { return _rewardBasedVideoAd && _rewardBasedVideoAd->IsLoaded(); }

void AdController::DisplayRewardBasedVideo(RewardBasedVideoAdType type) {
  if (!_admobRewardBasedVideoAd) return Debug::LogError(kRewardBasedVideoDisabled);
  // A video that cannot play now is, for a continue, a video that failed: the continue screen
  // has stopped its timer for it and would otherwise wait for ever.
  bool playable = IsRewardBasedVideoAdLoaded() && Reachable();
  if (playable) {
    // Remembered for the callbacks, which carry no type of their own. It is set only when a video
    // really starts, so a refused request does not change what the last one was for.
    _rewardBasedVideoAdType = type;
    MuteForAd();
    _rewardBasedVideoAd->Show();
    return;
  }
  if (type != RewardBasedVideoAdType::GameContinue) return;
  EndRoundAtGameOver();
  // Comes after the round has ended, because EndRoundAtGameOver hides the open screen and would
  // take this message with it.
  if (UIController* ui = AdScreens())
    if (UIInfo* info = ui->GetUIInfo()) info->FailedToLoadRewardBasedVideoAd();
}

void AdController::HandleRewardBasedVideoRewarded() {
  switch (_rewardBasedVideoAdType) {
    case RewardBasedVideoAdType::GameContinue:
      // Tells the closing handler that the round goes on; without it, closing the video would end
      // the round that was just continued.
      _rewardBasedVideoAdGameContinueRewarded = true;
      if (UIController* ui = AdScreens()) {
        ui->UIHide();
        if (UIGameContinue* cont = ui->GetUIGameContinue()) cont->GameContinue();
      }
      break;
    case RewardBasedVideoAdType::Currency:
      if (GameController* gc = GameController::Instance()) gc->AddCoin(_admobRewardBasedVideoRewardAmount, 0.25f);
      break;
    case RewardBasedVideoAdType::AdsTemporarilyDisabled: StartAdsFreeHour(); break;
  }
}

void AdController::HandleRewardBasedVideoClosed() {
  UI active = ActiveScreenForAds();
  // On the game-over and continue screens the sound is left as it is, so closing a video there
  // does not bring it back.
  if (active != UI::GameOver && active != UI::GameContinue) UnmuteAfterAd();
  RequestRewardBasedVideo();
  // A continue video closed before its reward counts as a failed continue. The flag is cleared
  // afterwards, so the next continue has to earn its own reward.
  if (_rewardBasedVideoAdType == RewardBasedVideoAdType::GameContinue && !_rewardBasedVideoAdGameContinueRewarded)
    EndRoundAtGameOver();
  _rewardBasedVideoAdGameContinueRewarded = false;
}

void AdController::HandleRewardBasedVideoFailedToLoad() {
  // Without a network nothing is done here; DisplayRewardBasedVideo deals with that case when the
  // player asks for a video.
  if (!Reachable()) return;
  // The type stays set after a video has closed, so the active screen is checked too. A load that
  // fails in the background on another screen ends no round.
  if (_rewardBasedVideoAdType == RewardBasedVideoAdType::GameContinue && ActiveScreenForAds() == UI::GameContinue)
    EndRoundAtGameOver();
  UnmuteAfterAd();
}

// Only records the load; whether the banner is visible stays with DisplayBanner and HideBanner.
void AdController::HandleBannerLoaded() { _bannerViewIsLoaded = true; }

// ---- the ads-free hour ---------------------------------------------------------------

void AdController::AdsTemporarilyDisabled() { StartAdsFreeHour(); }

void AdController::StartAdsFreeHour() {
  SaveGameData& r = Save::Data();
  r.AdsTemporarilyDisabled = true;
  // The start is stored as text, and AdsFreeHourRunning parses it back. Starting again during a
  // running hour overwrites it, so the hour counts from the latest start and is not added to the
  // old one.
  r.AdsTemporarilyDisabledTimeLeft = LocalTime::Format(LocalTime::NowTicks());
  Save::SaveGame();
  HideBanner();
  Trace::Event("ads-free-hour", {{"since", r.AdsTemporarilyDisabledTimeLeft}});
}

// The in-game watch clears the flag after the hour; until it has run, an hour that is over by
// the clock no longer keeps ads away (a build without the watch would otherwise never show one).
bool AdController::AdsFreeHourRunning() const {
  const SaveGameData& r = Save::Data();
  if (!r.AdsTemporarilyDisabled) return false;
  std::optional<int64_t> start = LocalTime::Parse(r.AdsTemporarilyDisabledTimeLeft);
  // The present goes through the same format and parse as the saved start, so whatever the text
  // form drops is dropped from both sides of the subtraction.
  std::optional<int64_t> now = LocalTime::Parse(LocalTime::Format(LocalTime::NowTicks()));
  // If either time cannot be read, the flag alone decides and ads stay away.
  if (!start || !now) return true;
  float minutes = static_cast<float>(static_cast<double>(*now - *start) / LocalTime::kTicksPerMinute);
  // Rounded to the nearest whole minute before comparing, so the period can end up to half a
  // minute early: 59.4 minutes counts as 59, but 59.6 already counts as 60.
  return std::nearbyint(minutes) < kAdsFreeMinutes;
}

// ---- dump ----------------------------------------------------------------------------

void AdController::RegisterDump() {
  Dump::RegisterSection("ads", [this](nlohmann::ordered_json& out) {
    // Takes the base class pointer so that one helper serves all three formats; null, meaning
    // never requested, reads as "none".
    auto state = [](const AdObject* ad) -> const char* {
      if (!ad) return "none";
      switch (ad->GetState()) {
        case AdObject::State::Idle: return "idle";
        case AdObject::State::Loading: return "loading";
        case AdObject::State::Loaded: return "loaded";
        case AdObject::State::Failed: return "failed";
        case AdObject::State::Showing: return "showing";
      }
      return "none";
    };
    nlohmann::ordered_json a;
    a["initialized"] = MobileAds::Initialized();
    a["reachable"] = Reachable();
    // The "shown" value needs a loaded banner as well as a visible one, because Show may have been
    // called on a view whose ad has not arrived.
    a["banner"] = {{"state", state(_ads.banner.get())},
                   {"loaded", _bannerViewIsLoaded},
                   {"shown", _ads.banner && _ads.banner->IsLoaded() && _ads.banner->Visible()},
                   {"position", static_cast<int>(_adPosition)}};
    a["offlineBanner"] = {{"shown", OfflineBannerShown()}};
    a["customBanner"] = {{"initialized", _customAdInitialized}, {"displaying", _customAdDisplaying},
                         {"admobAnswer", _displayAdmobBannerAd}};
    a["interstitial"] = {{"state", state(_ads.interstitial.get())},
                         {"ready", _interstitialReady},
                         {"coolDownSecondsLeft", CoolDownSecondsLeft()}};
    a["rewardedVideo"] = {{"state", state(_rewardBasedVideoAd)},
                          {"type", Name(_rewardBasedVideoAdType)},
                          {"continueRewarded", _rewardBasedVideoAdGameContinueRewarded}};
    const SaveGameData& r = Save::Data();
    // Both values are given because they can differ: the flag may still be set when the time is
    // already over.
    a["adsFreeHour"] = {{"running", AdsFreeHourRunning()}, {"flag", r.AdsTemporarilyDisabled},
                        {"since", r.AdsTemporarilyDisabledTimeLeft}};
    a["adsEnabled"] = r.AdsEnabled;
    out["ads"] = a;
  });
}

}  // namespace jk
