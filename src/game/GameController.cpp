/*
 * Holds the game's settings and changes score and coins in the shared save data. A coin change is
 * clamped, written to storage, traced and then shown; a score change stays in memory here, and
 * AddScore also reports the total to the missions. The remaining methods pass requests on to the
 * platform or build text, with the store addresses made by UpdateStoreAddresses for RateGame to
 * open.
 */
#include "game/GameController.h"

#include "platform/device/Application.h"

#include <algorithm>
#include <clocale>
#include <cstdlib>

#include "game/Effects.h"
#include "game/SaveSeam.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/device/Vibration.h"
#include "platform/input/Input.h"
#include "progress/MissionController.h"
#include "ui/ScreenCalls.h"
#include "ui/UIViewCoin.h"
#include "ui/UIViewScore.h"
#include "util/CountExtension.h"

namespace jk {

void GameController::Awake() {
  if (_instance && _instance != this) {
    GameObject::Destroy(&gameObject());
    return;
  }
  _instance = this;
}

void GameController::OnDestroy() {
  // A duplicate destroyed by Awake also ends up here, and must not unregister the real instance.
  if (_instance == this) _instance = nullptr;
}

void GameController::OnEnable() {
  // Applied once per instance, so enabling the object again does not undo later changes to these
  // settings.
  if (_enabledOnce) return;
  _enabledOnce = true;
  switch (_targetFrameRate) {
    case TargetFrameRateType::SixtyFramesPerSecond:
      Time::SetTargetFrameRate(60);
      Time::SetVSyncCount(0);
      break;
    case TargetFrameRateType::ThirtyFramesPerSecond:
      Time::SetTargetFrameRate(30);
      Time::SetVSyncCount(2);
      break;
    case TargetFrameRateType::Uncapped:
      break;
  }
  Input::SetMultiTouchEnabled(_multiTouchEnabled);
}

void GameController::ResetGameCounters() {
  _gamePlayCounter = 0;
  _gameOverCounter = 0;
  // Also makes the tutorial count as not done, in memory only: nothing is saved here.
  Save::Data().TutorialComplete = false;
}

namespace {
// The counters on screen count to the new value over the given time.
void ShowScore(float duration) {
  if (UIViewScore* view = UIViewScore::Instance()) view->UpdateScoreText(duration);
}
void ShowCoin(float duration) {
  if (UIViewCoin* view = UIViewCoin::Instance()) view->UpdateCoinText(duration);
}
}  // namespace

void GameController::AddScore(int amount, float duration) {
  Save::Data().Score = CountExtension::SaturatingAdd(Save::Data().Score, amount);
  Trace::Event("score", {{"total", Save::Data().Score}, {"duration", duration}});
  ShowScore(duration);
  // Missions receive the running total, not the amount: 40 points plus 5 sends 45.
  if (MissionController* missions = MissionController::Instance())
    missions->UpdateMissionGroupCounter(missions->ScoreMissionTypeGroupList(), Save::Data().Score,
                                        MissionController::MissionCounterType::SetToCounter);
}

void GameController::SetScore(int amount, float duration) {
  // Unlike AddScore, this neither traces nor touches the missions.
  Save::Data().Score = std::max(0, amount);
  ShowScore(duration);
}

void GameController::AddCoin(int amount, float duration) {
  Save::Data().Coin = CountExtension::SaturatingAdd(Save::Data().Coin, amount);
  Save::SaveGame();
  Trace::Event("coin", {{"total", Save::Data().Coin}, {"duration", duration}});
  ShowCoin(duration);
}

void GameController::RemoveCoin(int amount, float duration) {
  // Widened before negating, because the lowest int has no positive counterpart. Removing 50 from
  // 30 coins leaves 0, not a debt.
  Save::Data().Coin = std::max(0, CountExtension::SaturatingAdd(Save::Data().Coin, -int64_t{amount}));
  Save::SaveGame();
  Trace::Event("coin", {{"total", Save::Data().Coin}, {"duration", duration}});
  ShowCoin(duration);
}

void GameController::SetCoin(int amount, float duration) {
  Save::Data().Coin = std::max(0, amount);
  Save::SaveGame();
  Trace::Event("coin", {{"total", Save::Data().Coin}, {"duration", duration}});
  ShowCoin(duration);
}

void GameController::PauseGame() { Time::SetTimeScale(0); }
// Pauses do not nest: one resume sets the scale to 1, however many pauses came before and whatever
// the scale was.
void GameController::ResumeGame() { Time::SetTimeScale(1); }

void GameController::Vibrate() {
  if (Save::Data().VibrateEnabled) Vibration::Vibrate();
}

void GameController::ShakeCamera(float duration, float strength, int vibrato, float randomness) {
  if (_shakingCamera) return;  // dropped, not queued
  // Set before the call, since without a main camera the callback runs inside it; set afterwards,
  // the flag would stay true and block later shakes.
  _shakingCamera = true;
  Effects::ShakeCamera(*this, duration, strength, vibrato, randomness, [this] { _shakingCamera = false; });
}

std::string GameController::RateGame(Platform platform) {
  Effects::PlaySoundEffect(SoundEffectType::ButtonClick);
  std::string url;
  // The iOS suffix starts with & because IOSStoreURL already ends in a query, ?mt=8.
  // Platform::Other leaves the address empty, so nothing opens.
  if (platform == Platform::Android || platform == Platform::WindowsEditor) url = _androidURL;
  else if (platform == Platform::IPhone) url = _iOSURL + "&action=write-review";
  // The addresses are settings: the opener lets only web and mail links leave the game.
  if (!url.empty()) Application::OpenURL(url);
  return url;
}

std::string GameController::RateGame() {
  switch (ScreenCalls::Platform()) {
    case RuntimePlatform::Android: return RateGame(Platform::Android);
    case RuntimePlatform::IPhonePlayer: return RateGame(Platform::IPhone);
    default: return RateGame(ScreenCalls::InEditor() ? Platform::WindowsEditor : Platform::Other);
  }
}

bool GameController::CheckInternetAvailability() const {
  return Application::InternetReachability() != NetworkReachability::NotReachable;
}

std::string GameController::CurrentGroupSeparator() {
  const std::lconv* lc = std::localeconv();
  // The default "C" locale has an empty separator, which is when the comma steps in.
  if (!lc || !lc->thousands_sep || !*lc->thousands_sep) return ",";
  return lc->thousands_sep;
}

std::string GameController::NumberToStringCommaNumber(long long number) {
  return NumberToStringCommaNumber(number, CurrentGroupSeparator());
}

std::string GameController::NumberToStringCommaNumber(long long number, const std::string& groupSeparator) {
  bool negative = number < 0;
  // Negated as unsigned, because the lowest long long has no positive counterpart to hold.
  unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(number)
                                          : static_cast<unsigned long long>(number);
  std::string digits = std::to_string(magnitude);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // Breaks where a multiple of three digits remains: 1234567 breaks before the 2 and the 5. The
    // i > 0 test keeps 123456 from starting with a separator.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += groupSeparator;
    out += digits[i];
  }
  return negative ? "-" + out : out;
}

std::string GameController::AndroidStoreURL(const std::string& projectKey) {
  std::string id;
  // Package names allow neither hyphens nor spaces, so "my-big game" becomes "mybiggame"; the iOS
  // slug keeps hyphens and turns spaces into them.
  for (char c : projectKey)
    if (c != '-' && c != ' ') id += c;
  return "https://play.google.com/store/apps/details?id=com.vestrel." + id;
}

std::string GameController::IOSStoreURL(const std::string& projectKey, int appleID) {
  std::string slug = projectKey;
  std::replace(slug.begin(), slug.end(), ' ', '-');
  return "https://apps.apple.com/ca/app/" + slug + "/id" + std::to_string(appleID) + "?mt=8";
}

void GameController::UpdateStoreAddresses(const std::string& projectFolderName) {
  if (_appleID < 0) _appleID = 0;
  std::string key = projectFolderName;
  // The builders leave case alone, so it is lowered here. The unsigned char parameter matters:
  // tolower is undefined for negative values other than EOF, which a plain char can hold.
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  _androidURL = AndroidStoreURL(key);
  _iOSURL = IOSStoreURL(key, _appleID);
}

}  // namespace jk
