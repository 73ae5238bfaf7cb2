/*
 * Starts a round whenever the screen is displayed, keeps the mission line current and decides when
 * the rewarded-video button shows. One setting picks which of the two buttons is in play, and
 * Awake, Display, Hide and Update all branch on it. Display hides that button for the round and
 * Hide brings it back. The ads-free state lives in the save data, so Update measures it by stored
 * clock time and writes the save when the period ends.
 */
#include "ui/UIGame.h"

#include <cmath>
#include <string>
#include <string_view>

#include "audio/AudioController.h"
#include "game/GameController.h"
#include "game/SaveSeam.h"
#include "game/WorldController.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "progress/MissionController.h"
#include "progress/MissionData.h"
#include "ui/LocalTime.h"
#include "ui/ScreenCalls.h"
#include "ui/UIConfirm.h"
#include "ui/UIGameContinue.h"
#include "util/ColorExtension.h"

namespace jk {

namespace {

const Color kFlair = ColorExtension::HexToColor("#57FF6DFF");

void SetActive(GameObject* g, bool on) {
  if (g) g->SetActive(on);
}
bool Visible(GameObject* g) { return g && g->ActiveSelf(); }
void SetText(Text* t, std::string_view s) {
  // The mission line is set again at every counter change; an unchanged text is not copied.
  if (t && t->GetText() != s) t->SetText(std::string(s));
}

}  // namespace

void UIGame::Awake() {
  UIScreen::Awake();
  // The first instance to wake keeps the static pointer. OnDestroy clears it only for that same
  // instance, so a second copy going away leaves it intact.
  if (!_instance) _instance = this;
  if (_missionCompleteText) {
    _missionCompleteTextRectTransform = _missionCompleteText->gameObject().GetComponent<RectTransform>();
    // The resting colours are read once here and not at each flair: a flair that began during an
    // earlier one would otherwise take a half-faded highlight as the colour to return to.
    _missionCompleteTextSourceColor = _missionCompleteText->GetColor();
  }
  if (_missionCurrentCounterText) _missionCurrentCounterTextSourceColor = _missionCurrentCounterText->GetColor();
  ShowButtonsForKind();
}

void UIGame::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}

// Sets both buttons on every call, so at most one is on. The ads-free button also needs the
// ads-free period not to be running.
void UIGame::ShowButtonsForKind() {
  bool currency = _displayRewardVasedVideoAdType == DisplayRewardVasedVideoAdType::Currency;
  SetActive(_rewardBasedVideoAdCurrencyButtonGameObject, currency);
  SetActive(_rewardBasedVideoAdAdsTemporarilyDisabledButtonGameObject, !currency && !Save::Data().AdsTemporarilyDisabled);
}

void UIGame::Display(bool displayUIBackground) {
  DisplaySteps(displayUIBackground);                                               // D1
  if (GameController* gc = GameController::Instance()) gc->IncrementGamePlayCounter();  // D2
  ScreenCalls::DisplayTutorial();                                                  // D3
  if (WorldController* world = WorldController::Instance()) world->StartGame();    // D4
  UIController* ui = UIController::Instance();
  // A new round gives the continue back by clearing the flag that UIGameContinue sets when it
  // makes or refuses its offer.
  if (ui && ui->GetUIGameContinue()) ui->GetUIGameContinue()->GameContinueReset();  // D5
  if (_displayRewardVasedVideoAdType == DisplayRewardVasedVideoAdType::Currency)   // D6
    SetActive(_rewardBasedVideoAdCurrencyButtonGameObject, false);
  else
    SetActive(_rewardBasedVideoAdAdsTemporarilyDisabledButtonGameObject, false);
  // Has to come before the mission line is drawn: with the flag still set, UpdateMissionInfo would
  // take its early branch and name the mission finished last round.
  if (MissionController* missions = MissionController::Instance()) missions->ResetMissionCompleteDuringGameplay();  // D7
  UpdateMissionInfo();                                                             // D8
  ScreenCalls::DisplayBanner();                                                    // D9
  ScreenCalls::UpdateCrossPromotionGame();                                         // D10
  ScreenCalls::HideCrossPromotion();
  ScreenCalls::CustomEvent("UIGame");                                              // D11
}

void UIGame::Hide(bool hideUIBackground) {
  HideSteps(hideUIBackground);  // H1, H2
  ScreenCalls::HideBanner();    // H3
  // The currency button comes back unconditionally, the other only while no ads-free period is
  // running.
  if (_displayRewardVasedVideoAdType == DisplayRewardVasedVideoAdType::Currency)
    SetActive(_rewardBasedVideoAdCurrencyButtonGameObject, true);  // H4
  else
    SetActive(_rewardBasedVideoAdAdsTemporarilyDisabledButtonGameObject, !Save::Data().AdsTemporarilyDisabled);  // H5
}

// Picks one of three states: a mission finished during this round, nothing left to do, or a
// mission in progress with its counter.
void UIGame::UpdateMissionInfo() {
  MissionController* m = MissionController::Instance();
  bool showComplete = false;
  if (m && m->MissionCompleteDuringGameplay()) {
    // The controller has already moved on: the line still names the one just finished.
    int finished = static_cast<int>(m->CurrentMissionType()) - 1;
    const MissionData* d = finished >= 0 ? m->Data(static_cast<MissionController::MissionType>(finished)) : nullptr;
    SetText(_missionContentText, d ? std::string_view(d->Content) : std::string_view());
    SetText(_missionCurrentCounterText, "");
    SetText(_missionMaxCounterText, "");
    if (_missionCompleteText) _missionCompleteText->gameObject().SetActive(true);
    return;
  }
  const MissionData* d = m ? m->CurrentMissionData() : nullptr;
  bool pastLast = !m || static_cast<int>(m->CurrentMissionType()) > static_cast<int>(m->LastMissionType());
  // A counter at or past its maximum counts as done too: 4 of 5 shows "4" and "/5", while 5 of 5
  // shows the closing text. The null check on the data comes first because the counters are read
  // through it.
  if (pastLast || !d || d->CurrentCounter >= d->MaxCounter) {
    SetText(_missionContentText, "Missions Complete!");
    SetText(_missionCurrentCounterText, "");
    SetText(_missionMaxCounterText, "");
  } else {
    SetText(_missionContentText, d->Content);
    SetText(_missionCurrentCounterText, std::to_string(d->CurrentCounter));
    SetText(_missionMaxCounterText, "/" + std::to_string(d->MaxCounter));
  }
  if (_missionCompleteText) _missionCompleteText->gameObject().SetActive(showComplete);
}

void UIGame::FlairMissionInfo() {
  MissionController* m = MissionController::Instance();
  // Ordinary progress flashes just the counter: 0.01 s to the highlight, 0.1 s held, 0.4 s back,
  // about half a second in all.
  if (!m || !m->MissionCompleteDuringGameplay()) {
    if (!_missionCurrentCounterText) return;
    Text& t = *_missionCurrentCounterText;
    Tweens::NewSequence()
        .Append(Tweens::ToColor(t, kFlair, 0.01f))
        .AppendInterval(0.1f)
        .Append(Tweens::ToColor(t, _missionCurrentCounterTextSourceColor, 0.4f))
        .SetTarget(t.gameObject());
    return;
  }
  if (_missionCompleteTextRectTransform)
    Tweens::PunchScale(_missionCompleteTextRectTransform->transform(), {0.1f, 0.1f, 0.1f}, 2.5f, 10, 0);
  if (_missionCompleteText) {
    Text& t = *_missionCompleteText;
    // The colour run takes 0.01 + 1 + 1.5 = 2.51 s, so it ends together with the 2.5 s punch on
    // the same label.
    Tweens::NewSequence()
        .Append(Tweens::ToColor(t, kFlair, 0.01f))
        .AppendInterval(1)
        .Append(Tweens::ToColor(t, _missionCompleteTextSourceColor, 1.5f))
        .SetTarget(t.gameObject());
  }
  if (AudioController* audio = AudioController::Instance())
    audio->PlaySoundEffect(AudioController::SoundEffectType::MissionComplete);
}

// The press only hands over to the confirm dialog; without a controller or that dialog it does
// nothing.
void UIGame::RewardBasedVideoAdCurrency() {
  if (UIController* ui = UIController::Instance())
    if (ui->GetUIConfirm()) ui->GetUIConfirm()->RewardBasedVideoAdCurrency();
}

void UIGame::RewardBasedVideoAdsTemporarilyDisabled() {
  if (UIController* ui = UIController::Instance())
    if (ui->GetUIConfirm()) ui->GetUIConfirm()->RewardBasedVideoAdsTemporarilyDisabled();
}

// The ads-free hour ends 60 minutes after its stored start, also across restarts.
void UIGame::Update() {
  if (_displayRewardVasedVideoAdType != DisplayRewardVasedVideoAdType::AdsTemporarilyDisabled) return;
  SaveGameData& r = Save::Data();
  if (r.AdsTemporarilyDisabled) {
    // Checked at each update, so the button goes away whichever code switched the ads-free state
    // on.
    if (Visible(_rewardBasedVideoAdAdsTemporarilyDisabledButtonGameObject))
      SetActive(_rewardBasedVideoAdAdsTemporarilyDisabledButtonGameObject, false);
    // A start time not in the stored form is never read as one: the hour does not end.
    std::optional<int64_t> now = LocalTime::Parse(LocalTime::Format(LocalTime::NowTicks()));
    // The current time also went through Format and Parse above, so the subtraction compares two
    // values read from text by the same parser.
    std::optional<int64_t> start = LocalTime::Parse(r.AdsTemporarilyDisabledTimeLeft);
    if (!now || !start) return;
    float minutes = static_cast<float>(static_cast<double>(*now - *start) / LocalTime::kTicksPerMinute);
    // The minutes are rounded before the test: 59.4 becomes 59 and waits, 59.6 becomes 60 and ends
    // the period. Saving at once keeps a restart from finding the flag still set.
    if (std::nearbyint(minutes) >= 60) {
      r.AdsTemporarilyDisabled = false;
      Save::SaveGame();
    }
    return;
  }
  UIController* ui = UIController::Instance();
  // The button returns only when the main menu is the active screen, so a period that runs out in
  // mid-round does not bring it up over the board.
  if (ui && ui->ActiveUI() == UIController::UIType::MainMenu &&
      !Visible(_rewardBasedVideoAdAdsTemporarilyDisabledButtonGameObject))
    SetActive(_rewardBasedVideoAdAdsTemporarilyDisabledButtonGameObject, true);
}

}  // namespace jk
