#pragma once
// The custom banner's feed: once per run the maker's ad server is sent an encrypted
// description of the device and answers with a banner page, or with the word to use the ad
// network's banner. The page goes into the web view over the banner rectangle. The feed's
// settings and results are the ad controller's own fields; when the banners show is the
// ad controller's call.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/net/HostLookup.h"
#include "platform/net/HttpClient.h"

namespace jk {

class AdController;
class WebView;

// The parsed answer; both empty when the answer lacks them.
struct CustomAdData {
  std::string Action;
  std::string Body;
};

class CustomBannerFeed : public ComponentOf<CustomBannerFeed> {
 public:
  // Where the one request of the run stands.
  enum class FeedState : int32_t { NotStarted, Withheld, NoDataObject, Requesting, Loaded, Admob, NoBanner, Failed };

  static CustomBannerFeed* Instance() { return _instance; }
  static const char* Name(FeedState s);

  std::string GetFeedURL();
  std::string GetQueryStringParameter();
  std::string EncryptAes(const std::string& queryString) const;
  FeedState State() const { return _state; }
  const std::string& ReceivedAction() const { return _receivedAction; }

  // The web view's part of showing and hiding the custom banner.
  void ShowWebView();
  void HideWebView();

  // The pure steps, for tests and the fuzzer.
  static std::string DataObject(int32_t brightfeedId, std::string_view productName, std::string_view ipv4,
                                std::string_view model, std::string_view identifier);
  // The member names written as the server may write them are taken in either case.
  static std::string RewriteMemberNames(std::string text);
  // False when the text is not a JSON object.
  static bool ParseAnswer(const std::string& text, CustomAdData* out);

  // Looked up on the controller's own object when not set.
  AdController* _adController = nullptr;
  WebView* _customBannerAdvertisementWebView = nullptr;

  // Tests replace the host lookup; the real one asks the system.
  struct HostAddressLookup {
    std::optional<std::string> (*hostName)() = &HostLookup::HostName;
    std::optional<std::vector<HostLookup::Address>> (*addresses)(const std::string&) = &HostLookup::Addresses;
  };
  HostAddressLookup _hostLookup;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  Routine RequestFeed(HttpClient::RequestId request);
  void HandleAnswer(const HttpResult& result);
  void ApplyWebViewOptions();
  void Fail(FeedState state, std::string_view reason);

  static inline CustomBannerFeed* _instance = nullptr;
  bool _dataObjectFailed = false;
  FeedState _state = FeedState::NotStarted;
  std::string _receivedAction;
  HttpClient::RequestId _request = 0;
};

}  // namespace jk
