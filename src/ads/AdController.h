#pragma once
// The advertising controller. The ad network's part is still to come: the age gate's two
// calls only count, so the gate's order of steps can be seen in tests and the trace. The
// banner calls already show and hide the custom banner of the ad server and the offline
// banner.
namespace jk {

class AdController {
 public:
  // Starts the ad network with the age tags of the current range.
  static void SetupAdmob();
  // Turns the custom banner off for the young and for players who opted out.
  static void CustomBannerPrivacyCheck();

  // Shows the custom, network or offline banner; hides whichever is up; hides every banner
  // without the enable check.
  static void DisplayBanner();
  static void HideBanner();
  static void HideAllAds();
  // While the custom banner is on screen the back key belongs to it.
  static bool CustomAdDisplaying();

  static int SetupAdmobCalls();
  static int CustomBannerPrivacyCheckCalls();
  static void ResetForTests();
};

}  // namespace jk
