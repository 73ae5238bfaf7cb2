#pragma once
// The advertising network as the game sees it: a banner, interstitials and the one shared
// rewarded video, each loaded with a request carrying the player's tags. This stand-in
// serves test ads of our own art: loads take a set time, fill as configured, and every
// callback arrives on the main thread in a later frame, as a real network's would.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace jk {

enum class AdPosition : int32_t { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };

struct AdSize {
  int width = 320;  // density-independent points
  int height = 50;
  static AdSize Banner() { return {320, 50}; }
};

// What one ad request tells the network about the player.
class AdRequest {
 public:
  AdRequest& TagForChildDirectedTreatment(bool childDirected) {
    _childDirected = childDirected;
    return *this;
  }
  AdRequest& AddExtra(std::string key, std::string value) {
    _extras.emplace_back(std::move(key), std::move(value));
    return *this;
  }
  bool ChildDirected() const { return _childDirected; }
  const std::vector<std::pair<std::string, std::string>>& Extras() const { return _extras; }
  // "child_directed" or empty; "key=value,key=value".
  std::string TagsText() const { return _childDirected ? "child_directed" : ""; }
  std::string ExtrasText() const;

 private:
  bool _childDirected = false;
  std::vector<std::pair<std::string, std::string>> _extras;
};

struct AdReward {
  std::string type = "coins";
  double amount = 1;
};

class AdNetworkView;
class BannerView;

// How the stand-in answers; a test or a --set changes it before the requests go out.
struct AdNetworkConfig {
  enum class Fill : int32_t { Always = 0, Never = 1, Fraction = 2 };
  double loadSeconds = 0.5;   // real time from a request to its answer
  Fill fill = Fill::Always;
  double fillFraction = 1;    // Fill::Fraction: the share of requests that get an ad
  uint64_t fillSeed = 1;      // its draws, apart from the game's own random numbers
  double videoSeconds = 5;    // a rewarded video pays only when watched this long
};

class MobileAds {
 public:
  static void Initialize(const std::string& appId);
  static bool Initialized();
  static const std::string& AppId();
  static AdNetworkConfig& Config();
  // Answers due requests and delivers queued callbacks; the network's view calls it once a frame.
  static void Poll();
  // A full-screen ad covers the game.
  static bool FullScreenAdShowing();
  // The back key of this frame belongs to the ad: it is up, or the key has just closed it.
  static bool TakesBackKey();
  // The close control of the full-screen ad, and the banner made last (the one on screen).
  static void CloseFullScreenAd();
  static BannerView* NewestBanner();
  static void ResetForTests();
};

// The common life of an ad: requested, answered (loaded or failed), shown, closed.
class AdObject {
 public:
  enum class State : int32_t { Idle, Loading, Loaded, Failed, Showing };
  virtual ~AdObject();
  AdObject(const AdObject&) = delete;
  AdObject& operator=(const AdObject&) = delete;

  State GetState() const { return _state; }
  bool IsLoaded() const { return _state == State::Loaded; }
  const std::string& UnitId() const { return _unitId; }
  const char* Format() const { return _format; }

  std::function<void()> OnAdLoaded, OnAdFailedToLoad, OnAdOpening, OnAdClosed, OnAdLeavingApplication;

 protected:
  AdObject(const char* format, std::string unitId);
  void Load(const AdRequest& request);
  void Queue(std::function<void()>* callback);
  void QueueCall(std::function<void()> call);

  friend class MobileAds;
  friend class AdNetworkView;
  const char* _format;
  std::string _unitId;
  State _state = State::Idle;
  int64_t _answerDueTicks = 0;
  uint64_t _requestFrame = 0;
  // Callbacks wait here for the next frame's poll; a dropped ad takes its own with it.
  std::vector<std::function<void()>> _queued;
  virtual void Answered(bool filled);
};

class BannerView : public AdObject {
 public:
  BannerView(std::string unitId, AdSize size, AdPosition position);
  ~BannerView() override;
  void LoadAd(const AdRequest& request) { Load(request); }
  void Show();
  void Hide();
  bool Visible() const { return _visible; }
  AdSize Size() const { return _size; }
  AdPosition Position() const { return _position; }

 private:
  void Answered(bool filled) override;
  AdSize _size;
  AdPosition _position;
  bool _visible = true;  // a new banner shows itself once it has loaded, as real ones do
};

class InterstitialAd : public AdObject {
 public:
  explicit InterstitialAd(std::string unitId);
  ~InterstitialAd() override;
  void LoadAd(const AdRequest& request) { Load(request); }
  // Covers the screen until the player closes it.
  void Show();
  // The view's close control.
  void Close();
};

class RewardBasedVideoAd : public AdObject {
 public:
  // The network's single rewarded-video object.
  static RewardBasedVideoAd& Instance();
  void LoadAd(const AdRequest& request, const std::string& unitId);
  void Show();
  // The view's close control: pays first when the video ran to its end.
  void Close();
  double SecondsWatched() const { return _secondsWatched; }
  bool Completed() const;
  std::function<void()> OnAdStarted;
  std::function<void(const AdReward&)> OnAdRewarded;

 private:
  RewardBasedVideoAd();
  friend class AdNetworkView;
  friend class MobileAds;
  double _secondsWatched = 0;
};

}  // namespace jk
