#pragma once
// The advertising controller, so far only the two calls the age gate makes once the
// player's age range is known. The ads issue fills them in: until then they only count,
// so the gate's order of steps can be seen in tests and the trace.
namespace jk {

class AdController {
 public:
  // Starts the ad network with the age tags of the current range.
  static void SetupAdmob();
  // Turns the custom banner off for the young and for players who opted out.
  static void CustomBannerPrivacyCheck();

  static int SetupAdmobCalls();
  static int CustomBannerPrivacyCheckCalls();
  static void ResetForTests();
};

}  // namespace jk
