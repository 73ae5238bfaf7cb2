#include "ads/CustomBannerFeed.h"

#include <nlohmann/json.hpp>

#include "ads/UIPrivacyController.h"
#include "game/SaveSeam.h"
#include "platform/core/Dump.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/Rijndael256.h"
#include "platform/crypto/UrlEscape.h"
#include "platform/device/Application.h"
#include "platform/device/Screen.h"
#include "platform/device/SystemInfo.h"
#include "platform/services/WebView.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"

namespace jk {

namespace {
using Range = UIPrivacyController::AgeRangeType;
constexpr float kWebViewTransition = 0.4f;
constexpr std::string_view kDataObjectMark = "{dataobject}";

Range CurrentAgeRange() {
  UIPrivacyController* gate = UIPrivacyController::Instance();
  return gate ? gate->AgeRange() : static_cast<Range>(Save::Data().AgeRangeType);
}

bool Minor(Range r) { return r == Range::YoungerThanThirteen || r == Range::ThirteenToSeventeen; }
}  // namespace

const char* CustomBannerFeed::Name(FeedState s) {
  switch (s) {
    case FeedState::NotStarted: return "NotStarted";
    case FeedState::Withheld: return "Withheld";
    case FeedState::NoDataObject: return "NoDataObject";
    case FeedState::Requesting: return "Requesting";
    case FeedState::Loaded: return "Loaded";
    case FeedState::Admob: return "Admob";
    case FeedState::NoBanner: return "NoBanner";
    case FeedState::Failed: return "Failed";
  }
  return "NotStarted";
}

bool CustomBannerFeed::ParseAdPosition(std::string_view name, AdPosition* out) {
  static constexpr std::pair<std::string_view, AdPosition> kNames[] = {
      {"Top", AdPosition::Top},           {"Bottom", AdPosition::Bottom},
      {"TopLeft", AdPosition::TopLeft},   {"TopRight", AdPosition::TopRight},
      {"BottomLeft", AdPosition::BottomLeft}, {"BottomRight", AdPosition::BottomRight},
      {"Center", AdPosition::Center}};
  for (auto& [n, p] : kNames)
    if (n == name) {
      *out = p;
      return true;
    }
  return false;
}

Vector2 CustomBannerFeed::AnchorFor(AdPosition position) {
  switch (position) {
    case AdPosition::Top: return _bannerAnchorPivotTop;
    case AdPosition::Bottom: return _bannerAnchorPivotBottom;
    case AdPosition::TopLeft: return _bannerAnchorPivotTopLeft;
    case AdPosition::TopRight: return _bannerAnchorPivotTopRight;
    case AdPosition::BottomLeft: return _bannerAnchorPivotBottomLeft;
    case AdPosition::BottomRight: return _bannerAnchorPivotBottomRight;
    default: return _bannerAnchorPivotCenter;
  }
}

// ---- set-up ----------------------------------------------------------------------------

void CustomBannerFeed::Awake() {
  if (_instance && _instance != this) {
    SetEnabled(false);
    return;
  }
  _instance = this;
  // The container and the web view that draws over it.
  if (_customBannerAdvertisementGameObject) {
    _customBannerAdvertisementGameObject->SetActive(true);
    _customBannerAdvertisementRectTransform = _customBannerAdvertisementGameObject->GetComponent<RectTransform>();
  }
  if (!_customBannerAdvertisementWebView) _customBannerAdvertisementWebView = GetComponent<WebView>();
  if (_customBannerAdvertisementWebView)
    _customBannerAdvertisementWebView->SetReferenceRectTransform(_customBannerAdvertisementRectTransform);
  ApplyWebViewOptions();
  if (_customBannerAdvertisementWebView) _customBannerAdvertisementWebView->SetEnabled(false);
  if (_customBannerAdvertisementGameObject) _customBannerAdvertisementGameObject->SetActive(false);
  if (_noWifiBannerAdvertisementGameObject) _noWifiBannerAdvertisementGameObject->SetActive(false);

  Dump::RegisterSection("feed", [this](nlohmann::ordered_json& out) {
    out["feed"] = {{"state", Name(_state)},
                   {"action", _receivedAction},
                   {"customAdInitialized", _customAdInitialized},
                   {"customAdDisplaying", _customAdDisplaying},
                   {"displayAdmobBannerAd", _displayAdmobBannerAd},
                   {"offlineBannerShown", _noWifiBannerAdvertisementGameObject &&
                                              _noWifiBannerAdvertisementGameObject->ActiveSelf()},
                   {"webViewVisible", _customBannerAdvertisementWebView &&
                                          _customBannerAdvertisementWebView->Visible()}};
  });
}

// The request waits for the first frame: the save record, and with it the stored age range
// and opt-out, is read only once every controller of the scene has woken.
void CustomBannerFeed::Start() {
  if (_instance != this) return;
  UpdateAdCanvasScalar();
  if (WithheldByPrivacy()) {
    // The banner could never be shown to this player, so the device description is not sent.
    _state = FeedState::Withheld;
    Trace::Event("feed", {{"action", "withheld"}});
    SetCustomAdPosition();
    return;
  }
  _feedURL = GetFeedURL();
  if (_feedURL.empty()) {
    _state = FeedState::NoDataObject;
    Trace::Event("feed", {{"action", "failed"}, {"reason", "no data object"}});
    return;
  }
  _state = FeedState::Requesting;
  _request = HttpClient::Instance().Get(_feedURL);
  Trace::Event("feed", {{"action", "request"}});
  StartRoutine(RequestFeed(_request));
  SetCustomAdPosition();
}

void CustomBannerFeed::OnDestroy() {
  if (_instance != this) return;
  _instance = nullptr;
  if (_request) HttpClient::Instance().Cancel(_request);
  Dump::UnregisterSection("feed");
}

bool CustomBannerFeed::WithheldByPrivacy() const {
  return Minor(CurrentAgeRange()) || Save::Data().CCPAComplianceEnabled;
}

void CustomBannerFeed::ApplyWebViewOptions() {
  if (!_customBannerAdvertisementWebView) return;
  WebView::Options o;
  o.horizontalScrollBar = o.verticalScrollBar = false;
  o.httpAuthPopup = false;
  o.linkCallout = false;
  o.bounces = false;
  o.userResizable = false;
  o.dragInteraction = false;
  o.backButton = false;
  o.openLinksExternally = true;
  _customBannerAdvertisementWebView->SetOptions(o);
}

void CustomBannerFeed::UpdateAdCanvasScalar() {
  // One canvas unit is one density-independent point, so 320 x 50 is a standard banner.
  if (!_advertismentCanvasScaler) _advertismentCanvasScaler = gameObject().GetComponentInChildren<CanvasScaler>();
  if (_advertismentCanvasScaler) _advertismentCanvasScaler->SetScaleFactor(Screen::Dpi() / 160.0f);
}

void CustomBannerFeed::SetCustomAdPosition() {
  if (!_customBannerAdvertisementRectTransform) return;
  Vector2 point = AnchorFor(_adPosition);
  _customBannerAdvertisementRectTransform->SetAnchorMin(point);
  _customBannerAdvertisementRectTransform->SetAnchorMax(point);
  _customBannerAdvertisementRectTransform->SetPivot(point);
}

// ---- the data object and the URL -------------------------------------------------------

std::string CustomBannerFeed::DataObject(int32_t brightfeedId, std::string_view productName, std::string_view ipv4,
                                         std::string_view model, std::string_view identifier) {
  std::string lower(productName);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  std::string out = std::to_string(brightfeedId);
  for (std::string_view part : {std::string_view(lower), ipv4, model, identifier}) {
    out += '|';
    out += part;
  }
  return out;
}

std::string CustomBannerFeed::GetQueryStringParameter() {
  _dataObjectFailed = false;
  auto host = _hostLookup.hostName();
  auto addresses = host ? _hostLookup.addresses(*host) : std::nullopt;
  if (!addresses) {
    _dataObjectFailed = true;
    Log::Warning("CustomBannerFeed: the device's own address could not be looked up; no custom banner this run.");
    return {};
  }
  return DataObject(_androidBrightfeedId, Application::ProductName(), HostLookup::LastIPv4(*addresses),
                    SystemInfo::DeviceModel(), SystemInfo::DeviceUniqueIdentifier());
}

std::string CustomBannerFeed::EncryptAes(const std::string& queryString) const {
  auto iv = Base64::Decode(_aesIvBase64);
  if (_aesKey.size() != Rijndael256::kKeySize || !iv || iv->size() != Rijndael256::kBlockSize) {
    Log::Error("CustomBannerFeed: the feed key must be 32 bytes and its IV 32 bytes in Base64.");
    return {};
  }
  Rijndael256::Key key{};
  Rijndael256::Block chain{};
  std::copy(_aesKey.begin(), _aesKey.end(), key.begin());
  std::copy(iv->begin(), iv->end(), chain.begin());
  return Base64::Encode(Rijndael256(key).EncryptCbc(queryString, chain));
}

std::string CustomBannerFeed::GetFeedURL() {
  // Built once: after the first use the template holds the finished address.
  size_t mark = _feedBaseURL.find(kDataObjectMark);
  if (mark == std::string::npos) return _feedBaseURL;
  std::string plain = GetQueryStringParameter();
  if (_dataObjectFailed) return {};
  std::string cipher = EncryptAes(plain);
  if (cipher.empty()) return {};
  _feedBaseURL.replace(mark, kDataObjectMark.size(), UrlEscape(cipher));
  return _feedBaseURL;
}

// ---- the answer ------------------------------------------------------------------------

std::string CustomBannerFeed::RewriteMemberNames(std::string text) {
  auto replaceAll = [&](std::string_view from, std::string_view to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
      text.replace(at, from.size(), to);
  };
  replaceAll("\"action\"", "\"Action\"");
  replaceAll("\"body\"", "\"Body\"");
  return text;
}

bool CustomBannerFeed::ParseAnswer(const std::string& text, CustomAdData* out) {
  *out = {};
  auto doc = nlohmann::json::parse(text, nullptr, false);
  if (!doc.is_object()) return false;
  // Members read by name as a record: a member of another type leaves the field empty.
  auto take = [&](const char* name, std::string* field) {
    auto it = doc.find(name);
    if (it != doc.end() && it->is_string()) *field = it->get<std::string>();
  };
  take("Action", &out->Action);
  take("Body", &out->Body);
  return true;
}

Routine CustomBannerFeed::RequestFeed(HttpClient::RequestId request) {
  co_await WaitUntil{[request] { return HttpClient::Instance().IsDone(request); }};
  _request = 0;
  HandleAnswer(HttpClient::Instance().Take(request));
}

void CustomBannerFeed::Fail(FeedState state, std::string_view reason) {
  _customAdInitialized = false;
  _state = state;
  Trace::Event("feed", {{"action", "failed"}, {"reason", reason}});
}

void CustomBannerFeed::HandleAnswer(const HttpResult& result) {
  // The range known now: a first start's gate may not have been answered yet.
  if (Minor(CurrentAgeRange()) || Save::Data().CCPAComplianceEnabled) return Fail(FeedState::Withheld, "privacy");
  if (result.networkError || result.httpError || result.responseCode != 200) {
    Log::Info("CustomBannerFeed: no answer from the ad server (" +
              (result.error.empty() ? "HTTP " + std::to_string(result.responseCode) : result.error) + ").");
    return Fail(FeedState::Failed, result.networkError ? "network" : "http");
  }
  CustomAdData data;
  if (!ParseAnswer(RewriteMemberNames(result.text), &data)) return Fail(FeedState::Failed, "not json");
  _receivedAction = data.Action;
  Trace::Event("feed", {{"action", "answer"}, {"received", data.Action}});
  if (data.Action == "normal" || data.Action == "backfill" || data.Action == "error") {
    if (data.Body.empty()) return Fail(FeedState::NoBanner, "empty body");
    WebView* view = _customBannerAdvertisementWebView;
    if (!view) return Fail(FeedState::NoBanner, "no web view");
    view->LoadHTMLString(data.Body, "");
    view->SetReferenceRectTransform(_customBannerAdvertisementRectTransform);
    view->SetLoadWithOverviewMode(false);
    ApplyWebViewOptions();
    view->Hide(false, WebView::Edge::None, kWebViewTransition);
    _customAdInitialized = true;
    _state = FeedState::Loaded;
    CustomBannerPrivacyCheck();
  } else if (data.Action == "admob") {
    _displayAdmobBannerAd = true;
    _state = FeedState::Admob;
  } else {
    _customAdInitialized = false;
    _state = FeedState::NoBanner;
  }
}

void CustomBannerFeed::CustomBannerPrivacyCheck() {
  if (!Minor(CurrentAgeRange()) && !Save::Data().CCPAComplianceEnabled) return;
  // The loaded page stays in the hidden web view; it is simply never shown. Should it be on
  // screen at that moment, it leaves the screen too.
  if (_customAdDisplaying) HideCustomBanner(true);
  if (_customAdInitialized) Trace::Event("feed", {{"action", "withdrawn"}});
  _customAdInitialized = false;
}

// ---- showing and hiding ----------------------------------------------------------------

void CustomBannerFeed::ShowOfflineBanner() {
  if (_noWifiBannerAdvertisementGameObject) _noWifiBannerAdvertisementGameObject->SetActive(true);
}

void CustomBannerFeed::HideOfflineBanner() {
  if (_noWifiBannerAdvertisementGameObject) _noWifiBannerAdvertisementGameObject->SetActive(false);
}

bool CustomBannerFeed::ShowCustomBanner() {
  if (!_customAdInitialized) return false;
  if (_customBannerAdvertisementGameObject) _customBannerAdvertisementGameObject->SetActive(true);
  if (WebView* view = _customBannerAdvertisementWebView) {
    view->SetEnabled(true);
    view->Show(false, WebView::Edge::None, kWebViewTransition);
  }
  _customAdDisplaying = true;
  return true;
}

void CustomBannerFeed::HideCustomBanner(bool clearDisplaying) {
  if (!_customAdInitialized) return;
  if (WebView* view = _customBannerAdvertisementWebView) {
    view->Hide(false, WebView::Edge::None, kWebViewTransition);
    view->SetEnabled(false);
  }
  if (_customBannerAdvertisementGameObject) _customBannerAdvertisementGameObject->SetActive(false);
  if (clearDisplaying) _customAdDisplaying = false;
}

void CustomBannerFeed::NoWifiBannerAdClicked() {
  if (_offlineBannerURL.empty()) {
    Log::Warning("CustomBannerFeed: no address set for the offline banner.");
    return;
  }
  Application::OpenURL(_offlineBannerURL);
}

}  // namespace jk
