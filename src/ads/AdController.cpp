#include "ads/AdController.h"

#include "ads/CustomBannerFeed.h"
#include "game/SaveSeam.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/core/Trace.h"
#include "platform/device/Application.h"

namespace jk {

namespace {
int g_setupAdmob = 0;
int g_bannerCheck = 0;

bool BannerAdsEnabled() { return Settings::GetBool("AdController", "_admobBannerAd", true); }
}  // namespace

void AdController::SetupAdmob() {
  ++g_setupAdmob;
  Trace::Event("ads", {{"call", "SetupAdmob"}});
}

void AdController::CustomBannerPrivacyCheck() {
  ++g_bannerCheck;
  Trace::Event("ads", {{"call", "CustomBannerPrivacyCheck"}});
  if (CustomBannerFeed* feed = CustomBannerFeed::Instance()) feed->CustomBannerPrivacyCheck();
}

void AdController::DisplayBanner() {
  if (!BannerAdsEnabled()) {
    Log::Error("AdController Error - Must enable admob banner ad.");
    return;
  }
  if (!Save::Data().AdsEnabled) return;
  CustomBannerFeed* feed = CustomBannerFeed::Instance();
  if (!feed) return;
  if (Application::InternetReachability() == NetworkReachability::NotReachable) {
    feed->ShowOfflineBanner();
    return;
  }
  feed->HideOfflineBanner();
  if (feed->ShowCustomBanner()) return;
  if (feed->DisplayAdmobBannerAd()) return;  // the network's banner, once the ad network is in the game
  feed->ShowOfflineBanner();
}

void AdController::HideBanner() {
  if (!BannerAdsEnabled()) return;
  if (CustomBannerFeed* feed = CustomBannerFeed::Instance()) {
    feed->HideOfflineBanner();
    feed->HideCustomBanner(true);
  }
}

void AdController::HideAllAds() {
  if (CustomBannerFeed* feed = CustomBannerFeed::Instance()) {
    feed->HideOfflineBanner();
    feed->HideCustomBanner(false);
  }
}

bool AdController::CustomAdDisplaying() {
  CustomBannerFeed* feed = CustomBannerFeed::Instance();
  return feed && feed->CustomAdDisplaying();
}

int AdController::SetupAdmobCalls() { return g_setupAdmob; }
int AdController::CustomBannerPrivacyCheckCalls() { return g_bannerCheck; }
void AdController::ResetForTests() { g_setupAdmob = g_bannerCheck = 0; }

}  // namespace jk
