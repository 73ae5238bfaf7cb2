#include "ui/ScreenCalls.h"

#include <map>

#include "platform/core/Trace.h"
#include "ads/AdController.h"
#include "ads/AnalyticsController.h"
#include "game/GameController.h"

namespace jk::ScreenCalls {

namespace {

std::map<std::string, int, std::less<>>& Counts() {
  static std::map<std::string, int, std::less<>> counts;
  return counts;
}
void Count(std::string_view name) { ++Counts()[std::string(name)]; }

bool g_platformSet = false;
RuntimePlatform g_platform = RuntimePlatform::Desktop;
bool g_inEditor = false;

}  // namespace

// Ads come with their own issue; until then there is never a video to show.
void DisplayBanner() {
  Count("DisplayBanner");
  AdController::DisplayBanner();
}
void HideBanner() {
  Count("HideBanner");
  AdController::HideBanner();
}
void DisplayInterstitial() {
  Count("DisplayInterstitial");
  Trace::Event("ad", {{"kind", "interstitial"}});
}
void CheckInternetConnectionAndRequest() { Count("CheckInternetConnectionAndRequest"); }
bool IsRewardBasedVideoAdLoaded() { return false; }
void DisplayRewardBasedVideo(RewardBasedVideoAdType type) {
  Count("DisplayRewardBasedVideo");
  Trace::Event("ad", {{"kind", "rewarded"}, {"type", static_cast<int>(type)}});
}
void AdsTemporarilyDisabled() { Count("AdsTemporarilyDisabled"); }
int AdmobRewardBasedVideoRewardAmount() {
  GameController* gc = GameController::Instance();
  return gc ? gc->CurrencyRewardVideoAdRewardAmount() : 20;
}
bool CustomAdDisplaying() { return AdController::CustomAdDisplaying(); }

bool CrossPromotionGameLoaded() { return false; }
void DisplayCrossPromotion() { Count("DisplayCrossPromotion"); }
void HideCrossPromotion() { Count("HideCrossPromotion"); }
void UpdateCrossPromotionGame() { Count("UpdateCrossPromotionGame"); }

void CustomEvent(std::string_view name) {
  Count(name);
  AnalyticsController::CustomEvent(name);
}

void DisplayTutorial() { Count("DisplayTutorial"); }

RuntimePlatform Platform() { return g_platformSet ? g_platform : Application::Platform(); }
bool InEditor() { return g_platformSet && g_inEditor; }
void SetPlatformForTests(RuntimePlatform platform, bool inEditor) {
  g_platformSet = true;
  g_platform = platform;
  g_inEditor = inEditor;
}
void ResetForTests() {
  g_platformSet = false;
  g_inEditor = false;
  Counts().clear();
}

int Calls(std::string_view name) {
  auto it = Counts().find(name);
  return it == Counts().end() ? 0 : it->second;
}

}  // namespace jk::ScreenCalls
