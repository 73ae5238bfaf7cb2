/*
 * Fetches one banner page per run and hands it to the web view. Start builds the URL from the
 * device description, encrypted and escaped, and sends the request; the RequestFeed routine waits
 * for the result and passes it to HandleAnswer, which loads the page, chooses the ad network's
 * banner or records a failure. Settings are read from the AdController and the outcome is written
 * back to its flags, while _state keeps the feed's own view of it. Age range and opt-out are
 * checked both before sending and after the answer arrives.
 */
#include "ads/CustomBannerFeed.h"

#include <nlohmann/json.hpp>

#include "ads/AdController.h"
#include "ads/UIPrivacyController.h"
#include "game/SaveSeam.h"
#include "platform/core/Dump.h"
#include "platform/core/GameObject.h"
#include "debug/Debug.h"
#include "platform/core/Trace.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/Rijndael256.h"
#include "platform/crypto/UrlEscape.h"
#include "platform/device/Application.h"
#include "platform/device/SystemInfo.h"
#include "platform/services/WebView.h"
#include "platform/ui/RectTransform.h"

namespace jk {

namespace {
using Range = UIPrivacyController::AgeRangeType;
constexpr float kWebViewTransition = 0.4f;
constexpr std::string_view kDataObjectMark = "{dataobject}";

// The gate's current answer wins; the saved range serves only while no gate exists.
Range CurrentAgeRange() {
  UIPrivacyController* gate = UIPrivacyController::Instance();
  return gate ? gate->AgeRange() : static_cast<Range>(Save::Data().AgeRangeType);
}

// Every other range gives false, so a caller that must respect a late answer has to ask again, as
// HandleAnswer does.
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

// ---- set-up ----------------------------------------------------------------------------

void CustomBannerFeed::Awake() {
  // A second copy only switches itself off. It never becomes _instance, so Start and OnDestroy
  // return early for it and leave the first one's request and dump section alone.
  if (_instance && _instance != this) {
    SetEnabled(false);
    return;
  }
  _instance = this;
  if (!_adController) _adController = GetComponent<AdController>();
  if (!_customBannerAdvertisementWebView) _customBannerAdvertisementWebView = GetComponent<WebView>();
  // The web view draws over the container's rectangle, configured once and asleep.
  if (WebView* view = _customBannerAdvertisementWebView) {
    if (_adController) view->SetReferenceRectTransform(_adController->_customBannerAdvertisementRectTransform);
    ApplyWebViewOptions();
    view->SetEnabled(false);
  }
  // The callback holds this, so OnDestroy has to unregister the section before the object goes
  // away.
  Dump::RegisterSection("feed", [this](nlohmann::ordered_json& out) {
    AdController* ads = _adController;
    out["feed"] = {{"state", Name(_state)},
                   {"action", _receivedAction},
                   {"customAdInitialized", ads && ads->_customAdInitialized},
                   {"customAdDisplaying", ads && ads->_customAdDisplaying},
                   {"displayAdmobBannerAd", ads && ads->_displayAdmobBannerAd},
                   {"webViewVisible", _customBannerAdvertisementWebView &&
                                          _customBannerAdvertisementWebView->Visible()}};
  });
}

// The request waits for the first frame: the save record, and with it the stored age range
// and opt-out, is read only once every controller of the scene has woken.
void CustomBannerFeed::Start() {
  // The request begins only past this check, which is why Fail and HandleAnswer can use
  // _adController without testing it.
  if (_instance != this || !_adController) return;
  if (Minor(CurrentAgeRange()) || Save::Data().CCPAComplianceEnabled) {
    // The banner could never be shown to this player, so the device description is not sent.
    _state = FeedState::Withheld;
    Trace::Event("feed", {{"action", "withheld"}});
    return;
  }
  _adController->_feedURL = GetFeedURL();
  // An empty template, a failed address lookup and a rejected key or IV all arrive here as an
  // empty URL.
  if (_adController->_feedURL.empty()) {
    _state = FeedState::NoDataObject;
    Trace::Event("feed", {{"action", "failed"}, {"reason", "no data object"}});
    return;
  }
  _state = FeedState::Requesting;
  // The id is kept so that OnDestroy can cancel a request still under way.
  _request = HttpClient::Instance().Get(_adController->_feedURL);
  Trace::Event("feed", {{"action", "request"}});
  StartRoutine(RequestFeed(_request));
}

void CustomBannerFeed::OnDestroy() {
  if (_instance != this) return;
  _instance = nullptr;
  if (_request) HttpClient::Instance().Cancel(_request);
  Dump::UnregisterSection("feed");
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

// The empty string returned on failure is marked by _dataObjectFailed, which GetFeedURL must read
// right after the call; each call resets it.
std::string CustomBannerFeed::GetQueryStringParameter() {
  _dataObjectFailed = false;
  auto host = _hostLookup.hostName();
  // A missing host name and a failed address lookup both end as nullopt, so one test below covers
  // them.
  auto addresses = host ? _hostLookup.addresses(*host) : std::nullopt;
  if (!addresses) {
    _dataObjectFailed = true;
    Debug::LogWarning("CustomBannerFeed: the device's own address could not be looked up; no custom banner this run.");
    return {};
  }
  return DataObject(_adController ? _adController->_androidBrightfeedId : 0, Application::ProductName(), HostLookup::LastIPv4(*addresses),
                    SystemInfo::DeviceModel(), SystemInfo::DeviceUniqueIdentifier());
}

// The key is taken as the raw characters of the setting, the IV as Base64. The cipher's block is
// 32 bytes, not the 16 of standard AES, so a server using a plain AES routine could not read the
// result.
std::string CustomBannerFeed::EncryptAes(const std::string& queryString) const {
  if (!_adController) return {};
  const std::string& keyText = _adController->_aesKey;
  auto iv = Base64::Decode(_adController->_aesIvBase64);
  // The sizes must be checked before the copies below, which write into fixed arrays and would run
  // past their end with longer input. An IV of 32 bytes is 44 characters of Base64.
  if (keyText.size() != Rijndael256::kKeySize || !iv || iv->size() != Rijndael256::kBlockSize) {
    Debug::LogError("CustomBannerFeed: the feed key must be 32 bytes and its IV 32 bytes in Base64.");
    return {};
  }
  Rijndael256::Key key{};
  Rijndael256::Block chain{};
  std::copy(keyText.begin(), keyText.end(), key.begin());
  std::copy(iv->begin(), iv->end(), chain.begin());
  return Base64::Encode(Rijndael256(key).EncryptCbc(queryString, chain));
}

std::string CustomBannerFeed::GetFeedURL() {
  if (!_adController) return {};
  // Built once: after the first use the template holds the finished address.
  std::string& base = _adController->_feedBaseURL;
  // base is a reference to the controller's field, so the replacement below changes the template
  // itself. A template without the mark is returned as it stands, with no lookup or encryption.
  size_t mark = base.find(kDataObjectMark);
  if (mark == std::string::npos) return base;
  std::string plain = GetQueryStringParameter();
  if (_dataObjectFailed) return {};
  std::string cipher = EncryptAes(plain);
  // Leaving before the replacement keeps the mark in the template, so a later call can try again.
  if (cipher.empty()) return {};
  // Base64 text may hold '+', '/' and '=', which have meanings of their own in a URL, hence the
  // escaping.
  base.replace(mark, kDataObjectMark.size(), UrlEscape(cipher));
  return base;
}

// ---- the answer ------------------------------------------------------------------------

std::string CustomBannerFeed::RewriteMemberNames(std::string text) {
  // The search resumes after the inserted text, so a replacement is not scanned again. The quotes
  // are part of the pattern: {"action":"normal"} becomes {"Action":"normal"}, while "ACTION"
  // stays. Quotes inside a JSON string are escaped, so the word body quoted in a page's HTML does
  // not match.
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
  // With exceptions turned off, broken text gives a discarded value, which is not an object and so
  // fails the next test.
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
  // Cleared before the result is taken, so OnDestroy no longer tries to cancel a finished request.
  _request = 0;
  HandleAnswer(HttpClient::Instance().Take(request));
}

// Returns nothing, which lets HandleAnswer end with "return Fail(...)". It leaves
// _displayAdmobBannerAd as it was.
void CustomBannerFeed::Fail(FeedState state, std::string_view reason) {
  _adController->_customAdInitialized = false;
  _state = state;
  Trace::Event("feed", {{"action", "failed"}, {"reason", reason}});
}

void CustomBannerFeed::HandleAnswer(const HttpResult& result) {
  AdController& ads = *_adController;
  // The range known now: a first start's gate may not have been answered yet.
  if (Minor(CurrentAgeRange()) || Save::Data().CCPAComplianceEnabled) return Fail(FeedState::Withheld, "privacy");
  // Only status 200 counts as an answer: a 204 fails here even with neither error flag set, and is
  // traced as "http".
  if (result.networkError || result.httpError || result.responseCode != 200) {
    Debug::Log("CustomBannerFeed: no answer from the ad server (" +
              (result.error.empty() ? "HTTP " + std::to_string(result.responseCode) : result.error) + ").");
    return Fail(FeedState::Failed, result.networkError ? "network" : "http");
  }
  CustomAdData data;
  if (!ParseAnswer(RewriteMemberNames(result.text), &data)) return Fail(FeedState::Failed, "not json");
  _receivedAction = data.Action;
  Trace::Event("feed", {{"action", "answer"}, {"received", data.Action}});
  // These three actions are handled alike, so even "error" shows its page, provided the body is
  // not empty.
  if (data.Action == "normal" || data.Action == "backfill" || data.Action == "error") {
    if (data.Body.empty()) return Fail(FeedState::NoBanner, "empty body");
    WebView* view = _customBannerAdvertisementWebView;
    if (!view) return Fail(FeedState::NoBanner, "no web view");
    view->LoadHTMLString(data.Body, "");
    view->SetReferenceRectTransform(ads._customBannerAdvertisementRectTransform);
    view->SetLoadWithOverviewMode(false);
    ApplyWebViewOptions();
    // The page is loaded hidden; ShowWebView is what brings it up.
    view->Hide(false, WebView::Edge::None, kWebViewTransition);
    // The flag and the state are set before the privacy check is called, so both already describe
    // a loaded banner while it runs.
    ads._customAdInitialized = true;
    _state = FeedState::Loaded;
    ads.CustomBannerPrivacyCheck();
  } else if (data.Action == "admob") {
    ads._displayAdmobBannerAd = true;
    _state = FeedState::Admob;
  } else {
    // An unknown action, or one missing from the answer, ends here without a banner.
    ads._customAdInitialized = false;
    _state = FeedState::NoBanner;
  }
}

// ---- the web view ----------------------------------------------------------------------

void CustomBannerFeed::ShowWebView() {
  if (WebView* view = _customBannerAdvertisementWebView) {
    // The view sleeps since Awake, so it is enabled before it is shown; HideWebView undoes the two
    // steps in the opposite order.
    view->SetEnabled(true);
    view->Show(false, WebView::Edge::None, kWebViewTransition);
  }
}

void CustomBannerFeed::HideWebView() {
  if (WebView* view = _customBannerAdvertisementWebView) {
    view->Hide(false, WebView::Edge::None, kWebViewTransition);
    view->SetEnabled(false);
  }
}

}  // namespace jk
