/*
 * Passes the screens' requests on to the ad, cross-promotion, analytics and tutorial code. A
 * request that does something is first counted by name and then handed to the controller's
 * singleton if there is one, so the count rises even when nothing is shown. Questions that only
 * return a value are not counted. The counts and the platform override are shared by the whole
 * program until ResetForTests clears them.
 */
#include "ui/ScreenCalls.h"

#include <map>

#include "platform/services/AdNetwork.h"
#include "ads/AnalyticsController.h"
#include "ads/UIMarketingController.h"
#include "game/GameController.h"
#include "ui/UITutorial.h"

namespace jk::ScreenCalls {

namespace {

// Being a local static, the map is built on first use, so a count made during static
// initialisation still finds it. std::less<> lets Calls search with a string_view without making a
// string.
std::map<std::string, int, std::less<>>& Counts() {
  static std::map<std::string, int, std::less<>> counts;
  return counts;
}
// A name seen for the first time starts at 0 through operator[], so its first call leaves 1.
void Count(std::string_view name) { ++Counts()[std::string(name)]; }

bool g_platformSet = false;
RuntimePlatform g_platform = RuntimePlatform::Desktop;
bool g_inEditor = false;

}  // namespace

// Screens built without the ad controller (tests of a screen alone) show no ads.
void DisplayBanner() {
  Count("DisplayBanner");
  if (AdController* ads = AdController::Instance()) ads->DisplayBanner();
}
void HideBanner() {
  Count("HideBanner");
  if (AdController* ads = AdController::Instance()) ads->HideBanner();
}
void DisplayInterstitial() {
  Count("DisplayInterstitial");
  if (AdController* ads = AdController::Instance()) ads->DisplayInterstitial();
}
void CheckInternetConnectionAndRequest() {
  Count("CheckInternetConnectionAndRequest");
  if (AdController* ads = AdController::Instance()) ads->CheckInternetConnectionAndRequest();
}
bool IsRewardBasedVideoAdLoaded() {
  AdController* ads = AdController::Instance();
  return ads && ads->IsRewardBasedVideoAdLoaded();
}
void DisplayRewardBasedVideo(RewardBasedVideoAdType type) {
  Count("DisplayRewardBasedVideo");
  if (AdController* ads = AdController::Instance()) ads->DisplayRewardBasedVideo(type);
}
void AdsTemporarilyDisabled() {
  Count("AdsTemporarilyDisabled");
  if (AdController* ads = AdController::Instance()) ads->AdsTemporarilyDisabled();
}
// The controller's amount comes first, then the game's setting, then 20 when neither object
// exists.
int AdmobRewardBasedVideoRewardAmount() {
  if (AdController* ads = AdController::Instance()) return ads->AdmobRewardBasedVideoRewardAmount();
  GameController* gc = GameController::Instance();
  return gc ? gc->CurrencyRewardVideoAdRewardAmount() : 20;
}
bool CustomAdDisplaying() {
  AdController* ads = AdController::Instance();
  return ads && ads->CustomAdDisplaying();
}
bool FullScreenAdShowing() { return MobileAds::TakesBackKey(); }

// Screens built without the promotion (tests of a screen alone) show none.
bool CrossPromotionGameLoaded() {
  UIMarketingController* marketing = UIMarketingController::Instance();
  return marketing && marketing->CrossPromotionGameLoaded();
}
void DisplayCrossPromotion() {
  Count("DisplayCrossPromotion");
  if (UIMarketingController* marketing = UIMarketingController::Instance()) marketing->DisplayCrossPromotion();
}
void HideCrossPromotion() {
  Count("HideCrossPromotion");
  if (UIMarketingController* marketing = UIMarketingController::Instance()) marketing->HideCrossPromotion();
}
void UpdateCrossPromotionGame() {
  Count("UpdateCrossPromotionGame");
  if (UIMarketingController* marketing = UIMarketingController::Instance()) marketing->UpdateCrossPromotionGame();
}

// Event names share the map with the function names above, so an event named "HideBanner" would
// raise that count too.
void CustomEvent(std::string_view name) {
  Count(name);
  AnalyticsController::CustomEvent(name);
}

void DisplayTutorial() {
  Count("DisplayTutorial");
  if (UITutorial* tutorial = UITutorial::Instance()) tutorial->DisplayTutorial();
}

RuntimePlatform Platform() { return g_platformSet ? g_platform : Application::Platform(); }
// False unless a test has set a platform; the real platform is never asked.
bool InEditor() { return g_platformSet && g_inEditor; }
void SetPlatformForTests(RuntimePlatform platform, bool inEditor) {
  g_platformSet = true;
  g_platform = platform;
  g_inEditor = inEditor;
}
// g_platform keeps its last value, which Platform ignores once g_platformSet is false.
void ResetForTests() {
  g_platformSet = false;
  g_inEditor = false;
  Counts().clear();
}

// Uses find, because operator[] would add an entry for each name asked about.
int Calls(std::string_view name) {
  auto it = Counts().find(name);
  return it == Counts().end() ? 0 : it->second;
}

}  // namespace jk::ScreenCalls
