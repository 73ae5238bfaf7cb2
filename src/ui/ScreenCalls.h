#pragma once
// The screens' calls into parts that are not in the game yet: advertisements and the
// cross-promotion tile (analytics goes straight to its controller; the tutorial pages'
// offer passes through, counted). Each call sits where its screen
// step puts it; the bodies are the placeholders until those parts arrive, so only this
// file changes when they do. Also the few device facts the screens branch on, which tests
// may set.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/device/Application.h"

namespace jk::ScreenCalls {

enum class RewardBasedVideoAdType : int32_t { GameContinue = 0, Currency = 1, AdsTemporarilyDisabled = 2 };

// Advertisements.
void DisplayBanner();
void HideBanner();
void DisplayInterstitial();
void CheckInternetConnectionAndRequest();
bool IsRewardBasedVideoAdLoaded();
void DisplayRewardBasedVideo(RewardBasedVideoAdType type);
void AdsTemporarilyDisabled();
int AdmobRewardBasedVideoRewardAmount();
bool CustomAdDisplaying();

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
