#pragma once
// The screens' calls into the advertisements and the cross-promotion, counted for the
// screens' tests (analytics goes straight to its controller; the tutorial pages' offer passes
// through, counted). Each call sits where its screen step puts it. Also the few device facts
// the screens branch on, which tests may set.
#include <cstdint>
#include <string>
#include <string_view>

#include "ads/AdController.h"
#include "platform/device/Application.h"

namespace jk::ScreenCalls {

using RewardBasedVideoAdType = AdController::RewardBasedVideoAdType;

// Advertisements, through the ad controller when there is one.
void DisplayBanner();
void HideBanner();
void DisplayInterstitial();
void CheckInternetConnectionAndRequest();
bool IsRewardBasedVideoAdLoaded();
void DisplayRewardBasedVideo(RewardBasedVideoAdType type);
void AdsTemporarilyDisabled();
int AdmobRewardBasedVideoRewardAmount();
bool CustomAdDisplaying();
// A full-screen ad covers the game, or has just been closed by this frame's back key.
bool FullScreenAdShowing();

// Cross-promotion.
bool CrossPromotionGameLoaded();
void DisplayCrossPromotion();
void HideCrossPromotion();
void UpdateCrossPromotionGame();

// Analytics, counted here too for the screens' tests.
void CustomEvent(std::string_view name);

// The tutorial pages offered as a round starts (counted for the screens' tests).
void DisplayTutorial();

// Where the game runs, and whether it runs inside the editor.
RuntimePlatform Platform();
bool InEditor();
void SetPlatformForTests(RuntimePlatform platform, bool inEditor = false);
void ResetForTests();

// How many times each placeholder was called, by name ("DisplayBanner"), for tests.
int Calls(std::string_view name);

}  // namespace jk::ScreenCalls
