/*
 * Drives one promoted game from list request to store visit. Start sends the request, and its
 * routine fills the pid lists and then calls HideCrossPromotion, which is also the place where the
 * next game is picked and its icon requested. DownloadIcon marks the game loaded; a
 * DisplayCrossPromotion call that came too early leaves _displayWhenLoaded behind, and the
 * download acts on it. A click moves the game to the saved used list and hides the place with
 * _updateCrossPromotionGame raised, so the cycle starts over with the games that remain.
 */
#include "ads/UIMarketingController.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "ads/AdController.h"
#include "ads/AnalyticsController.h"
#include "ads/CrossPromotion.h"
#include "ads/UIPrivacyController.h"
#include "audio/AudioController.h"
#include "debug/Debug.h"
#include "game/GameController.h"
#include "game/SaveSeam.h"
#include "platform/core/Dump.h"
#include "platform/core/GameObject.h"
#include "platform/core/Trace.h"
#include "platform/render/Texture.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"
#include "ui/ScreenCalls.h"
#include "ui/UIController.h"
#include "ui/animation/UIRectTransformPunchScaleAnimator.h"
#include "util/ListExtension.h"

namespace jk {

namespace {

using Type = UIMarketingController::CrossPromotionType;
using Range = UIPrivacyController::AgeRangeType;

constexpr float kSlideSeconds = 0.4f;

bool OnIOS() { return ScreenCalls::Platform() == RuntimePlatform::IPhonePlayer; }

// Without a game controller the answer is no, so nothing is requested or shown.
bool Reachable() {
  GameController* gc = GameController::Instance();
  return gc && gc->CheckInternetAvailability();
}

// The gate's answer comes first because it can differ from the record, as in debug builds. Without
// a gate the stored number is checked before the cast: 2 is ThirteenToSeventeen, while 7 or -1
// becomes None.
Range PlayerAgeRange() {
  if (UIPrivacyController* gate = UIPrivacyController::Instance()) return gate->AgeRange();
  int stored = Save::Data().AgeRangeType;
  return stored >= 0 && stored <= 3 ? static_cast<Range>(stored) : Range::None;
}

bool OnMainMenu() {
  UIController* ui = UIController::Instance();
  return ui && ui->ActiveUI() == UIController::UIType::MainMenu;
}

void TracePromo(const char* action, int32_t pid) { Trace::Event("promo", {{"action", action}, {"pid", pid}}); }

bool Contains(const std::vector<int32_t>& list, int32_t pid) {
  return std::find(list.begin(), list.end(), pid) != list.end();
}

}  // namespace

// These are defined here because the header only forward-declares Texture, and destroying a
// unique_ptr needs the complete type. The copy constructor leaves the texture null; the pointer
// itself cannot be copied.
UIMarketingController::Icon::Icon() = default;
UIMarketingController::Icon::Icon(const Icon&) {}
UIMarketingController::Icon::~Icon() = default;

// The position in the table is the enum's value, so the names must keep the enum's order. The
// match is exact, and on failure out is left untouched.
bool UIMarketingController::ParseType(std::string_view name, CrossPromotionType* out) {
  const char* names[] = {"Bottom", "Left", "Right"};
  for (int i = 0; i < 3; ++i)
    if (name == names[i]) {
      *out = static_cast<CrossPromotionType>(i);
      return true;
    }
  return false;
}

std::string UIMarketingController::StoreAddress(std::string url, bool iOS) {
  // An address that already holds "mt=8" comes back as it is, so applying this twice does not add
  // it twice.
  if (!iOS || url.empty() || url.find("mt=8") != std::string::npos) return url;
  // For example "shop/id5" becomes "shop/id5?mt=8".
  if (url.find('&') == std::string::npos) return url + "?mt=8";
  static constexpr std::string_view kCampaign = "&utm_campaign", kWith = "?mt=8&utm_campaign";
  // Here "shop/id5&utm_campaign=a" becomes "shop/id5?mt=8&utm_campaign=a". The search resumes
  // behind the inserted text, because that text contains the pattern itself and would otherwise be
  // found again forever.
  for (size_t at = url.find(kCampaign); at != std::string::npos; at = url.find(kCampaign, at + kWith.size()))
    url.replace(at, kCampaign.size(), kWith);
  return url;
}

// ---- creation ------------------------------------------------------------------------

void UIMarketingController::Awake() {
  // A second controller removes itself. Start and OnDestroy compare against _instance too, so the
  // duplicate sends no request and does not tear down the first one's state.
  if (_instance && _instance != this) {
    GameObject::Destroy(&gameObject());
    return;
  }
  _instance = this;
  // Indexed by CrossPromotionType below, so the order must be Bottom, Left, Right.
  GameObject* places[] = {_crossPromotionBottomGameObject, _crossPromotionLeftGameObject, _crossPromotionRightGameObject};
  for (GameObject* place : places)
    if (place) place->SetActive(false);
  _crossPromotionGameObject = places[static_cast<int>(_crossPromotionType)];
  if (!_crossPromotionGameObject) {
    Debug::LogError("UIMarketingController: no container for the cross-promotion's place.");
    return;
  }
  _crossPromotionGameObject->SetActive(true);
  _crossPromotionRectTransform = _crossPromotionGameObject->GetComponent<RectTransform>();
  Slide(HiddenPosition(), 0);
  // Without this component the image pointer stays null, and DownloadIcon skips setting the
  // picture.
  if (auto* place = _crossPromotionGameObject->GetComponent<CrossPromotion>())
    _crossPromotionIconRawImage = place->RawIconImage();
  _uiCrossPromotionRectTransformPunchScaleAnimator =
      _crossPromotionGameObject->GetComponent<UIRectTransformPunchScaleAnimator>();
  RegisterDump();
}

// The request waits for Start: the ad controller that holds the game's id is made after the screens.
void UIMarketingController::Start() {
  if (_instance == this) SetupCrossPromotionGameData();
}

void UIMarketingController::OnDestroy() {
  if (_instance != this) return;
  _instance = nullptr;
  Dump::UnregisterSection("promo");
  HttpClient::Instance().Cancel(_listRequest);
  HttpClient::Instance().Cancel(_iconRequest);
  // The image holds a bare pointer to a texture that dies with this controller, so it is cleared
  // here, but only if it still shows that texture.
  if (_crossPromotionIconRawImage && _icon.texture && _crossPromotionIconRawImage->GetTexture() == _icon.texture.get())
    _crossPromotionIconRawImage->SetTexture(nullptr);
}

int32_t UIMarketingController::OwnPid() const {
  AdController* ads = AdController::Instance();
  if (!ads) return 0;
  return OnIOS() ? ads->IOSBrightfeedId() : ads->AndroidBrightfeedId();
}

// Positions are y for Bottom and x for the two sides. Right has the opposite sign because it
// leaves in the other direction.
float UIMarketingController::HiddenPosition() const {
  switch (_crossPromotionType) {
    case Type::Bottom: return -85;
    case Type::Left: return -85;
    case Type::Right: return 85;
  }
  return -85;
}

float UIMarketingController::ShownPosition() const {
  switch (_crossPromotionType) {
    case Type::Bottom: return 24;
    case Type::Left: return 8;
    case Type::Right: return -8;
  }
  return 24;
}

// The running slide is killed first, or two tweens would pull at the same position. OutBack
// overshoots: a Bottom slide from -85 to 24 goes a little past 24 and settles back.
void UIMarketingController::Slide(float to, float seconds) {
  _crossPromotionAnimationSequence.Kill();
  if (!_crossPromotionRectTransform) return;
  RectTransform& r = *_crossPromotionRectTransform;
  Tween& move = _crossPromotionType == Type::Bottom ? Tweens::AnchorPosY(r, to, seconds) : Tweens::AnchorPosX(r, to, seconds);
  move.SetEase(Ease::OutBack);
  Sequence& slide = Tweens::NewSequence();
  slide.Append(move);
  _crossPromotionAnimationSequence = slide;
}

// ---- the list ------------------------------------------------------------------------

void UIMarketingController::SetupCrossPromotionGameData() {
  if (!Reachable()) return;
  int32_t pid = OwnPid();
  std::string url = _crossPromotionServerURL + "/crosspromotion?pid=" + std::to_string(pid);
  HttpClient::Options options;
  options.maxBytes = kMaxAnswerBytes;
  // The id is kept so that OnDestroy can cancel the request and Waiting can report it.
  _listRequest = HttpClient::Instance().Get(url, options);
  StartRoutine(RequestCrossPromotion(_listRequest));
}

// Failure and an unreadable answer leave the pid lists as they were. Every outcome reaches the
// trace and the hide at the end.
Routine UIMarketingController::RequestCrossPromotion(HttpClient::RequestId request) {
  co_await WaitUntil{[request] { return HttpClient::Instance().IsDone(request); }};
  HttpResult result = HttpClient::Instance().Take(request);
  _listRequest = 0;
  if (result.networkError || result.httpError) {
    Debug::Log("UIMarketingController: no game list from the promotion server (" + result.error + ").");
  } else if ((_crossPromotionData = CrossPromotionData::Parse(result.text))) {
    ReadCrossPromotionData(*_crossPromotionData);
  } else {
    Debug::LogWarning("UIMarketingController: the promotion server's answer is not a game list.");
  }
  Trace::Event("promo", {{"action", "list"}, {"pid", OwnPid()}, {"ok", _crossPromotionData.has_value()},
                         {"available", static_cast<int>(_availablePidList.size())}});
  // This makes the first pick: _updateCrossPromotionGame starts out true, so a list with available
  // games leads straight to an icon download.
  HideCrossPromotion();
}

void UIMarketingController::ReadCrossPromotionData(const CrossPromotionData& data) {
  for (const CrossPromotionGameData& game : data.CrossPromotionGameDataList) {
    // The first entry for a pid wins; a repeat in the same or a later answer is ignored.
    if (_crossPromotionGameDataDictionary.contains(game.Pid)) continue;
    ListExtension::AddToFront(_pidList, game.Pid);
    _crossPromotionGameDataDictionary[game.Pid] = game;
  }
  ListExtension::SortLowestToHighest(_pidList);
  // The running game must not advertise itself, and it has to go before the available list is
  // built. An answer of 30, 10, 20 with own pid 20 leaves 10, 30.
  std::erase(_pidList, OwnPid());
  SetupAvailablePidList();
}

// Rebuilt from nothing on each call, so it follows the save record: with 10, 30 known and 30 used,
// only 10 remains.
void UIMarketingController::SetupAvailablePidList() {
  const std::vector<int32_t>& used = Save::Data().CrossPromotionUsedPidList;
  _availablePidList.clear();
  for (int32_t pid : _pidList)
    if (!Contains(used, pid) && !Contains(_availablePidList, pid)) _availablePidList.push_back(pid);
}

// Expects a non-empty available list, which HideCrossPromotion checks before calling. A pid
// missing from the dictionary leaves the earlier selection in place.
void UIMarketingController::SetupCrossPromotion() {
  int32_t pid = ListExtension::GetRandomItem(_availablePidList);
  auto it = _crossPromotionGameDataDictionary.find(pid);
  if (it != _crossPromotionGameDataDictionary.end()) _selectedCrossPromotionGameData = it->second;
  if (_selectedCrossPromotionGameData) TracePromo("pick", _selectedCrossPromotionGameData->Pid);
}

// ---- the icon ------------------------------------------------------------------------

void UIMarketingController::StartIconDownload() {
  if (!_selectedCrossPromotionGameData) return;
  // An older download is dropped, and the new id stored below is how its routine learns that it
  // was replaced.
  HttpClient::Instance().Cancel(_iconRequest);
  HttpClient::Options options;
  options.maxBytes = kMaxIconBytes;
  _iconRequest = HttpClient::Instance().Get(_selectedCrossPromotionGameData->ImageURL, options);
  // The pid is passed along by value, since the selection may change while the download runs.
  StartRoutine(DownloadIcon(_iconRequest, _selectedCrossPromotionGameData->Pid));
}

Routine UIMarketingController::DownloadIcon(HttpClient::RequestId request, int32_t pid) {
  co_await WaitUntil{[request] { return HttpClient::Instance().IsDone(request); }};
  if (request != _iconRequest) co_return;  // a newer pick's download took over
  _iconRequest = 0;
  HttpResult result = HttpClient::Instance().Take(request);
  std::string why = result.error;
  std::unique_ptr<Texture> icon;
  if (!result.networkError && !result.httpError)
    icon = Texture::FromPngBytes(result.text, "cross-promotion " + std::to_string(pid), kMaxIconSide, &why);
  // The game stays unloaded after a failure, and the hide picks another only if
  // _updateCrossPromotionGame was raised in the meantime.
  if (!icon) {
    Debug::Log("UIMarketingController: the icon of game " + std::to_string(pid) + " did not load (" + why + ").");
    Trace::Event("promo", {{"action", "icon"}, {"pid", pid}, {"loaded", false}});
    HideCrossPromotion();
    co_return;
  }
  // The image gets the new texture before the move below destroys the old one; the other way round
  // it would briefly point at freed memory.
  if (_crossPromotionIconRawImage) _crossPromotionIconRawImage->SetTexture(icon.get());
  _icon.texture = std::move(icon);
  _crossPromotionGameLoaded = true;
  Trace::Event("promo", {{"action", "icon"}, {"pid", pid}, {"loaded", true}});
  // Display repeats its checks, so an icon that arrives after the player left the menu stays
  // hidden.
  if (_displayWhenLoaded) DisplayCrossPromotion();
}

// ---- on the screen -------------------------------------------------------------------

void UIMarketingController::HideCrossPromotion() {
  // Withdraws a waiting display, so a late icon does not slide in after the hide.
  _displayWhenLoaded = false;
  Slide(HiddenPosition(), 0);
  if (_uiCrossPromotionRectTransformPunchScaleAnimator) _uiCrossPromotionRectTransformPunchScaleAnimator->StopAnimation();
  // With no games left there is nothing to draw a random pick from.
  if (_availablePidList.empty()) return;
  if (_updateCrossPromotionGame) {
    // Cleared before the new pick, or the previous game's icon would count as the new one's.
    _crossPromotionGameLoaded = false;
    _updateCrossPromotionGame = false;
    SetupCrossPromotion();
    StartIconDownload();
  }
  if (_crossPromotionDisplayed) TracePromo("hide", _selectedCrossPromotionGameData ? _selectedCrossPromotionGameData->Pid : 0);
  _crossPromotionDisplayed = false;
  if (_crossPromotionGameObject) _crossPromotionGameObject->SetActive(false);
}

void UIMarketingController::DisplayCrossPromotion() {
  if (!Reachable() || PlayerAgeRange() == Range::YoungerThanThirteen) return;
  if (!_selectedCrossPromotionGameData || _selectedCrossPromotionGameData->Pid <= 0) return;
  // A clicked game has left the available list, so this also keeps it from being shown again.
  if (!Contains(_availablePidList, _selectedCrossPromotionGameData->Pid) || !OnMainMenu()) return;
  if (!_crossPromotionGameObject) return;
  // Without its own icon the place would show an empty frame, or the last game's picture over
  // this game's address; it comes in once the icon is there, if the menu is still up.
  if (!_crossPromotionGameLoaded) {
    _displayWhenLoaded = true;
    return;
  }
  _displayWhenLoaded = false;
  _crossPromotionGameObject->SetActive(true);
  Slide(ShownPosition(), kSlideSeconds);
  if (_uiCrossPromotionRectTransformPunchScaleAnimator) _uiCrossPromotionRectTransformPunchScaleAnimator->StartAnimation();
  _crossPromotionDisplayed = true;
  TracePromo("show", _selectedCrossPromotionGameData->Pid);
  AnalyticsController::CustomEvent("UIMarketingCrossPromotionSaw");
}

void UIMarketingController::CrossPromotionClicked() {
  if (!_selectedCrossPromotionGameData) return;
  if (AudioController* audio = AudioController::Instance())
    audio->PlaySoundEffect(AudioController::SoundEffectType::ButtonClick);
  const CrossPromotionGameData game = *_selectedCrossPromotionGameData;
  // Erased before the hide below picks again. With 10 and 30 available, a click on 30 leaves 10 as
  // the next pick.
  std::erase(_availablePidList, game.Pid);
  Save::Data().CrossPromotionUsedPidList.push_back(game.Pid);
  // Written before the store opens, so the choice is already stored when the player leaves the
  // game.
  Save::SaveGame();
  std::string url = StoreAddress(game.RedirectURL, OnIOS());
  TracePromo("click", game.Pid);
  AnalyticsController::CustomEvent("UIMarketingCrossPromotionClicked");
  Application::OpenURL(url);
  _updateCrossPromotionGame = true;
  HideCrossPromotion();
}

void UIMarketingController::RegisterDump() {
  // The section captures this, so OnDestroy must unregister it.
  Dump::RegisterSection("promo", [this](nlohmann::ordered_json& out) {
    nlohmann::ordered_json p;
    p["type"] = static_cast<int>(_crossPromotionType);
    p["pidList"] = _pidList;
    p["availablePidList"] = _availablePidList;
    p["usedPidList"] = Save::Data().CrossPromotionUsedPidList;
    p["selectedPid"] = _selectedCrossPromotionGameData ? _selectedCrossPromotionGameData->Pid : 0;
    p["loaded"] = _crossPromotionGameLoaded;
    p["displayed"] = _crossPromotionDisplayed;
    p["iconDownloading"] = _iconRequest != 0;
    out["promo"] = std::move(p);
  });
}

}  // namespace jk
