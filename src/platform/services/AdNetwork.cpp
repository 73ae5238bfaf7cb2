/*
 * Simulates an ad network inside the process, with no ad server behind it. Ad objects enter
 * themselves in one shared list, a load request only notes when its answer is due, and Poll later
 * decides whether it is filled. Callbacks are not run from within a load, show or close: they are
 * queued on the ad and run by a later step of Poll, which therefore has to be called regularly. A
 * full-screen ad must be loaded before it is shown, and holds the single showing slot until it is
 * closed or destroyed.
 */
#include "platform/services/AdNetwork.h"

#include <algorithm>
#include <random>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/device/Application.h"
#include "platform/services/AdNetworkView.h"

namespace jk {

namespace {

struct AdNetworkState {
  bool initialized = false;
  std::string appId;
  AdNetworkConfig config;
  std::mt19937_64 fillRandom{1};
  // The pointers are not owned: the AdObject constructor adds each one and the destructor removes
  // it.
  std::vector<AdObject*> live;  // every ad object that exists, in creation order
  AdObject* showing = nullptr;  // the full-screen ad on screen
  // All ones stands for no close yet, a frame number the game does not reach.
  uint64_t closedFrame = ~uint64_t{0};  // the frame its close control was last used
};

// Built on first use, inside the first ad object's constructor at the latest, so it outlives the
// static rewarded video, whose destructor still needs it.
AdNetworkState& AdNet() {
  static AdNetworkState state;
  return state;
}

void TraceAdEvent(const AdObject& ad, const char* action, const AdRequest* request = nullptr) {
  if (!Trace::Enabled()) return;
  if (request) {
    Trace::Event("ad", {{"format", ad.Format()}, {"action", action}, {"unit", ad.UnitId()},
                        {"tags", request->TagsText()}, {"extras", request->ExtrasText()}});
  } else {
    Trace::Event("ad", {{"format", ad.Format()}, {"action", action}});
  }
}

// Without a network no request reaches the ad server.
bool DrawAdFill() {
  AdNetworkState& n = AdNet();
  // Tested before the draw, so offline answers use up no random number and leave the seeded
  // sequence where it was.
  if (Application::InternetReachability() == NetworkReachability::NotReachable) return false;
  switch (n.config.fill) {
    case AdNetworkConfig::Fill::Always: return true;
    case AdNetworkConfig::Fill::Never: return false;
    case AdNetworkConfig::Fill::Fraction: break;
  }
  // The draw runs from 0 up to but not including 1: a fraction of 0 never fills, 1 always does,
  // and 0.25 fills about one request in four.
  return std::uniform_real_distribution<double>(0, 1)(n.fillRandom) < n.config.fillFraction;
}

}  // namespace

// Pairs a=1 and b=2 give "a=1,b=2"; nothing is escaped, and no extras give an empty string.
std::string AdRequest::ExtrasText() const {
  std::string out;
  for (const auto& [key, value] : _extras) {
    if (!out.empty()) out += ',';
    out += key + '=' + value;
  }
  return out;
}

// ---- the network -------------------------------------------------------------------

void MobileAds::Initialize(const std::string& appId) {
  AdNetworkState& n = AdNet();
  n.initialized = true;
  n.appId = appId;
  // The seed is read here, so a change to fillSeed has to come before this call; initialising
  // again restarts the sequence.
  n.fillRandom.seed(n.config.fillSeed);
  Log::Info("AdNetwork: initialised with app id " + appId);
  AdNetworkView::Ensure();
}

bool MobileAds::Initialized() { return AdNet().initialized; }
const std::string& MobileAds::AppId() { return AdNet().appId; }
AdNetworkConfig& MobileAds::Config() { return AdNet().config; }
bool MobileAds::FullScreenAdShowing() { return AdNet().showing != nullptr; }

// Stays true for the rest of the frame in which the ad was closed, when showing is already null,
// so the key press that closed it is not also taken by the game. Closed in frame 100, it turns
// false in frame 101.
bool MobileAds::TakesBackKey() {
  return FullScreenAdShowing() || AdNet().closedFrame == Engine::Instance().Frame();
}

void MobileAds::CloseFullScreenAd() {
  AdObject* ad = AdNet().showing;
  if (!ad) return;
  AdNet().closedFrame = Engine::Instance().Frame();
  if (ad == &RewardBasedVideoAd::Instance()) RewardBasedVideoAd::Instance().Close();
  else static_cast<InterstitialAd*>(ad)->Close();  // only these two formats cover the screen
}

BannerView* MobileAds::NewestBanner() {
  const std::vector<AdObject*>& live = AdNet().live;
  // The list is in creation order, so walking it backwards meets the newest banner first, hidden
  // or still loading ones included.
  for (auto it = live.rbegin(); it != live.rend(); ++it)
    if (std::string_view((*it)->Format()) == "banner") return static_cast<BannerView*>(*it);
  return nullptr;
}

void MobileAds::Poll() {
  AdNetworkState& n = AdNet();
  const int64_t now = Time::RealTicks();
  const uint64_t frame = Engine::Instance().Frame();
  // A callback may drop or make ad objects, so the list is walked over a copy kept between
  // frames (an idle frame allocates nothing).
  static std::vector<AdObject*> ads;
  ads.assign(n.live.begin(), n.live.end());
  for (AdObject* ad : ads) {
    // The copy may hold an ad that an earlier callback destroyed, so its address is looked up
    // before it is dereferenced.
    if (std::find(n.live.begin(), n.live.end(), ad) == n.live.end()) continue;
    // The frame test keeps a load time of zero from answering in the frame of the request: asked
    // in frame 10, answered in 11 at the earliest.
    if (ad->_state == AdObject::State::Loading && now >= ad->_answerDueTicks && frame > ad->_requestFrame)
      ad->Answered(DrawAdFill());
    if (ad->_queued.empty()) continue;
    std::vector<std::function<void()>> due;
    // Swapped out first, since a callback may queue more calls or destroy the ad while this loop
    // runs; newly queued calls wait for the next Poll.
    due.swap(ad->_queued);
    for (auto& call : due) {
      if (std::find(n.live.begin(), n.live.end(), ad) == n.live.end()) break;  // dropped by a callback
      call();
    }
  }
}

void MobileAds::ResetForTests() {
  AdNetworkState& n = AdNet();
  n.initialized = false;
  n.appId.clear();
  n.config = AdNetworkConfig{};
  n.fillRandom.seed(n.config.fillSeed);
  n.showing = nullptr;
  n.closedFrame = ~uint64_t{0};
  // The rewarded video is a single object that lives on between tests, so its state, pending calls
  // and handlers are cleared by hand.
  RewardBasedVideoAd& video = RewardBasedVideoAd::Instance();
  video._state = AdObject::State::Idle;
  video._queued.clear();
  video._secondsWatched = 0;
  video.OnAdLoaded = video.OnAdFailedToLoad = video.OnAdOpening = video.OnAdClosed = video.OnAdLeavingApplication = {};
  video.OnAdStarted = {};
  video.OnAdRewarded = {};
}

// ---- one ad --------------------------------------------------------------------------

AdObject::AdObject(const char* format, std::string unitId) : _format(format), _unitId(std::move(unitId)) {
  AdNet().live.push_back(this);
}

AdObject::~AdObject() {
  AdNetworkState& n = AdNet();
  std::erase(n.live, this);
  // Destroying an ad on screen frees the slot without queuing a closed callback.
  if (n.showing == this) n.showing = nullptr;
}

void AdObject::Load(const AdRequest& request) {
  const AdNetworkConfig& c = AdNet().config;
  if (_state == State::Showing) return;  // a real network refuses to reload an ad on screen
  AdNetworkView::Ensure();  // its frame answers the request
  // Loading again restarts the wait, and an ad already filled has to be answered afresh.
  _state = State::Loading;
  _answerDueTicks = Time::RealTicks() + Time::SecondsToTicks(c.loadSeconds);
  _requestFrame = Engine::Instance().Frame();
  std::string tags = request.TagsText();
  Log::Info(std::string("AdNetwork: request ") + _format + " unit " + _unitId + " tags [" + tags + "] extras [" +
            request.ExtrasText() + "]");
  TraceAdEvent(*this, "request", &request);
}

void AdObject::Answered(bool filled) {
  _state = filled ? State::Loaded : State::Failed;
  TraceAdEvent(*this, filled ? "loaded" : "failed");
  Queue(filled ? &OnAdLoaded : &OnAdFailedToLoad);
}

// The handler is looked up when the call runs, so one registered after the answer still hears it.
void AdObject::Queue(std::function<void()>* callback) {
  // Holds a pointer into the ad itself, which is why Poll checks that the ad still exists before
  // each call.
  _queued.push_back([callback] {
    if (*callback) (*callback)();
  });
}

void AdObject::QueueCall(std::function<void()> call) { _queued.push_back(std::move(call)); }

// ---- banner ----------------------------------------------------------------------------

BannerView::BannerView(std::string unitId, AdSize size, AdPosition position)
    : AdObject("banner", std::move(unitId)), _size(size), _position(position) {}

BannerView::~BannerView() = default;

void BannerView::Answered(bool filled) {
  AdObject::Answered(filled);
  // A banner asked to show before it loaded appears only now, so its show event is traced here
  // instead of in Show.
  if (filled && _visible) TraceAdEvent(*this, "show");
}

void BannerView::Show() {
  if (!_visible && IsLoaded()) TraceAdEvent(*this, "show");
  _visible = true;
}

void BannerView::Hide() {
  if (_visible && IsLoaded()) TraceAdEvent(*this, "hidden");
  _visible = false;
}

// ---- interstitial ----------------------------------------------------------------------

InterstitialAd::InterstitialAd(std::string unitId) : AdObject("interstitial", std::move(unitId)) {}

InterstitialAd::~InterstitialAd() = default;

void InterstitialAd::Show() {
  AdNetworkState& n = AdNet();
  // Refusing while any full-screen ad is up keeps the slot to one ad at a time; a refusal queues
  // no callback.
  if (!IsLoaded() || n.showing) {
    Log::Warning("AdNetwork: interstitial shown before it loaded");
    return;
  }
  _state = State::Showing;
  n.showing = this;
  TraceAdEvent(*this, "show");
  Queue(&OnAdOpening);
}

void InterstitialAd::Close() {
  AdNetworkState& n = AdNet();
  // A second close is ignored, so each showing queues its closed callback once.
  if (_state != State::Showing) return;
  _state = State::Idle;  // an interstitial is shown once; the game makes a new one
  if (n.showing == this) n.showing = nullptr;
  TraceAdEvent(*this, "closed");
  Queue(&OnAdClosed);
}

// ---- rewarded video --------------------------------------------------------------------

RewardBasedVideoAd& RewardBasedVideoAd::Instance() {
  static RewardBasedVideoAd video;
  return video;
}

RewardBasedVideoAd::RewardBasedVideoAd() : AdObject("rewarded", "") {}

void RewardBasedVideoAd::LoadAd(const AdRequest& request, const std::string& unitId) {
  // Set before Load, which writes the unit id to the log and the trace.
  _unitId = unitId;
  Load(request);
}

// Reaching the limit exactly counts: with videoSeconds at 30, 29.9 earns nothing and 30 earns the
// reward.
bool RewardBasedVideoAd::Completed() const { return _secondsWatched >= AdNet().config.videoSeconds; }

void RewardBasedVideoAd::Show() {
  AdNetworkState& n = AdNet();
  if (!IsLoaded() || n.showing) {
    Log::Warning("AdNetwork: rewarded video shown before it loaded");
    return;
  }
  _state = State::Showing;
  // Without this, the seconds of the previous video would count towards this one's reward.
  _secondsWatched = 0;
  n.showing = this;
  TraceAdEvent(*this, "show");
  Queue(&OnAdOpening);
  Queue(&OnAdStarted);
}

// The game hears of the reward as it comes back in front, just before the close: on a phone
// the video covers the paused app, which runs the callbacks once it is resumed.
void RewardBasedVideoAd::Close() {
  AdNetworkState& n = AdNet();
  if (_state != State::Showing) return;
  _state = State::Idle;
  if (n.showing == this) n.showing = nullptr;
  // Decided at the moment of closing, not when the queued call runs, as a new Show would have
  // reset the seconds by then.
  if (Completed()) {
    TraceAdEvent(*this, "rewarded");
    QueueCall([this] {
      if (OnAdRewarded) OnAdRewarded(AdReward{});
    });
  }
  TraceAdEvent(*this, "closed");
  Queue(&OnAdClosed);
}

}  // namespace jk
