// The stand-in ad network as a game sees it: answers in later frames, fill as configured,
// nothing from an ad that was dropped, and a reward only for a video watched to its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/device/Application.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/AdNetworkView.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "support/EngineFixture.h"

namespace jk::testing {
namespace {

// Drives the ad objects through their life by stepping engine frames and compares what their
// callbacks reported. SetUp makes the network reachable before it initializes the ads; a test then
// adjusts the shared configuration or reachability, calls LoadAd and steps time. Listen routes an
// ad's callbacks into one list, so a single comparison covers both which events came and their
// order. Full-screen and banner tests also look at the shared view to see what is drawn.
class AdNetworkTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Application::SetInternetReachability(NetworkReachability::ViaLocalAreaNetwork);
    MobileAds::Initialize("test-app");
  }
  void TearDown() override {
    Application::ClearInternetReachabilityOverride();
    EngineFixture::TearDown();
  }
  RewardBasedVideoAd& video() { return RewardBasedVideoAd::Instance(); }
  std::vector<std::string> heard;
  // The callbacks capture the name pointer as well as the fixture, so the name must outlive the
  // ad; the tests pass string literals. Rewards are not covered here, and the video test sets that
  // callback itself.
  void Listen(AdObject& ad, const char* name) {
    ad.OnAdLoaded = [this, name] { heard.push_back(std::string(name) + " loaded"); };
    ad.OnAdFailedToLoad = [this, name] { heard.push_back(std::string(name) + " failed"); };
    ad.OnAdClosed = [this, name] { heard.push_back(std::string(name) + " closed"); };
  }
};

TEST_F(AdNetworkTest, AnswersComeInALaterFrameEvenWithoutALoadTime) {
  MobileAds::Config().loadSeconds = 0;
  InterstitialAd ad("unit");
  Listen(ad, "interstitial");
  ad.LoadAd(AdRequest());
  EXPECT_EQ(ad.GetState(), AdObject::State::Loading);
  EXPECT_TRUE(heard.empty());
  StepFrame();  // answered in this frame's poll, heard in the next
  StepFrame();
  EXPECT_EQ(heard, std::vector<std::string>{"interstitial loaded"});
}

TEST_F(AdNetworkTest, ADroppedAdIsNeverHeardFrom) {
  {
    // The inner scope destroys the ad while its request is still waiting. One second is ample for
    // an answer, since other tests here find an ad loaded after 0.6 s.
    InterstitialAd ad("unit");
    Listen(ad, "dropped");
    ad.LoadAd(AdRequest());
  }
  StepSeconds(1);
  EXPECT_TRUE(heard.empty());
}

TEST_F(AdNetworkTest, ASeededFractionFillsTheSameRequestsEveryRun) {
  // Changes the configuration first and initializes afterwards, so both runs begin at the same
  // point in the draws. Without that restart the second run would continue the sequence and give a
  // different pattern.
  auto run = [this] {
    MobileAds::Config().fill = AdNetworkConfig::Fill::Fraction;
    MobileAds::Config().fillFraction = 0.5;
    MobileAds::Config().fillSeed = 7;
    MobileAds::Config().loadSeconds = 0;
    MobileAds::Initialize("test-app");  // starts the draws from the seed
    std::string filled;
    for (int i = 0; i < 40; ++i) {
      InterstitialAd ad("unit");
      ad.LoadAd(AdRequest());
      // One frame is enough here because the loaded state is read directly; a callback would need
      // a second frame.
      StepFrame();
      filled += ad.IsLoaded() ? '1' : '0';
    }
    return filled;
  };
  std::string first = run();
  EXPECT_EQ(run(), first);
  int ones = static_cast<int>(std::count(first.begin(), first.end(), '1'));
  // Half of 40 requests is about 20, so the loose bounds of 9 to 31 tolerate an uneven draw. They
  // catch a fraction that is ignored: 0 or 40 fills would still repeat identically and pass the
  // equality check.
  EXPECT_GT(ones, 8);
  EXPECT_LT(ones, 32);
}

TEST_F(AdNetworkTest, OfflineNothingFills) {
  Application::SetInternetReachability(NetworkReachability::NotReachable);
  InterstitialAd ad("unit");
  Listen(ad, "interstitial");
  ad.LoadAd(AdRequest());
  StepSeconds(1);
  EXPECT_EQ(heard, std::vector<std::string>{"interstitial failed"});
}

// Watched to the end: the reward, then the close; closed early: only the close.
TEST_F(AdNetworkTest, AVideoPaysOnlyWhenWatchedToItsEnd) {
  // The two times lie on either side of the five-second length, with room for the extra frame
  // stepped after Show.
  for (double watched : {4.8, 5.2}) {
    // Both rounds use the one shared video object, so events from the first must be cleared before
    // the second is compared.
    heard.clear();
    Listen(video(), "video");
    video().OnAdRewarded = [this](const AdReward&) { heard.push_back("video rewarded"); };
    video().LoadAd(AdRequest().TagForChildDirectedTreatment(true).AddExtra("max_ad_content_rating", "PG"), "unit");
    StepSeconds(0.6);
    video().Show();
    StepFrame();
    EXPECT_TRUE(MobileAds::FullScreenAdShowing());
    ASSERT_NE(AdNetworkView::Instance(), nullptr);
    EXPECT_TRUE(AdNetworkView::Instance()->FullScreenObject()->ActiveSelf());
    StepSeconds(watched);
    AdNetworkView::Instance()->CloseButton()->OnClick().Invoke();
    // The close is reported through callbacks in later frames, so the list is compared only after
    // these steps.
    StepFrames(2);
    std::vector<std::string> expected{"video loaded"};
    if (watched > 5) expected.push_back("video rewarded");
    expected.push_back("video closed");
    EXPECT_EQ(heard, expected) << watched << " s watched";
    EXPECT_FALSE(MobileAds::FullScreenAdShowing());
    EXPECT_FALSE(video().IsLoaded()) << "a video is shown once";
  }
}

TEST_F(AdNetworkTest, ABannerIsDrawnAtItsPositionOnlyOnceLoadedAndShown) {
  BannerView banner("unit", AdSize::Banner(), AdPosition::Top);
  banner.LoadAd(AdRequest());
  // Hiding before the answer arrives separates the two conditions: the banner is loaded by the
  // next check but still must not be drawn.
  banner.Hide();
  StepSeconds(0.6);
  GameObject* drawn = AdNetworkView::Instance()->BannerObject();
  EXPECT_FALSE(drawn->ActiveSelf());
  banner.Show();
  StepFrame();
  EXPECT_TRUE(drawn->ActiveSelf());
  RectTransform* r = drawn->GetComponent<RectTransform>();
  // An anchor of 0.5 across and 1 up is the middle of the top edge.
  EXPECT_EQ(r->AnchorMin().x, 0.5f);
  EXPECT_EQ(r->AnchorMin().y, 1.0f);
  EXPECT_EQ(r->SizeDelta().x, 320.0f);
  EXPECT_EQ(r->SizeDelta().y, 50.0f);
  EXPECT_EQ(AdRequest().AddExtra("a", "1").AddExtra("b", "2").ExtrasText(), "a=1,b=2");
}

}  // namespace
}  // namespace jk::testing
