#include "ads/AdController.h"

#include "platform/core/Trace.h"

namespace jk {

namespace {
int g_setupAdmob = 0;
int g_bannerCheck = 0;
}  // namespace

void AdController::SetupAdmob() {
  ++g_setupAdmob;
  Trace::Event("ads", {{"call", "SetupAdmob"}});
}

void AdController::CustomBannerPrivacyCheck() {
  ++g_bannerCheck;
  Trace::Event("ads", {{"call", "CustomBannerPrivacyCheck"}});
}

int AdController::SetupAdmobCalls() { return g_setupAdmob; }
int AdController::CustomBannerPrivacyCheckCalls() { return g_bannerCheck; }
void AdController::ResetForTests() { g_setupAdmob = g_bannerCheck = 0; }

}  // namespace jk
