/*
 * Asks the player one question at a time and carries it out on Yes. Each question method records
 * its ConfirmType and fills the two labels through Setup, then Show asks the controller to open
 * the dialog, which it may refuse. Yes knows what was asked only from _confirm, so Setup has to
 * run before the dialog opens. The answers reach beyond the dialog: they reset the saved game,
 * start a rewarded video or walk the player through other screens to the missions.
 */
#include "ui/UIConfirm.h"

#include <cctype>

#include "audio/AudioController.h"
#include "game/GameController.h"
#include "game/SaveSeam.h"
#include "platform/core/Trace.h"
#include "platform/device/Application.h"
#include "platform/ui/Text.h"
#include "progress/MissionController.h"
#include "progress/UIShop.h"
#include "ui/ScreenCalls.h"
#include "ui/UIGame.h"
#include "ui/UIGameOver.h"
#include "ui/UIMainMenu.h"
#include "ui/UIOptions.h"
#include "util/ColorExtension.h"

namespace jk {

namespace {

void Click() {
  if (AudioController* audio = AudioController::Instance())
    audio->PlaySoundEffect(AudioController::SoundEffectType::ButtonClick);
}
// Opens a coloured run of rich text; the caller's string has to close it with the matching end
// tag.
std::string Tag(Color c) { return "<#" + ColorExtension::ColorToHex(c) + ">"; }
// Takes a pointer to a getter instead of a colour, so the getter is called only once an instance
// is known to exist; without one the text is tinted white.
Color Colour(Color (GameController::*which)() const) {
  GameController* gc = GameController::Instance();
  return gc ? (gc->*which)() : Color::White();
}
std::string LowerCurrency() {
  GameController* gc = GameController::Instance();
  std::string name = gc ? gc->CurrencyName() : std::string();
  // tolower is undefined for negative values and char may be signed, so each byte passes through
  // unsigned char first.
  for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return name;
}
UIController* UI() { return UIController::Instance(); }

}  // namespace

const char* UIConfirm::Name(ConfirmType t) {
  static constexpr const char* kNames[] = {"QuitApplication", "ResetGame", "RewardBasedVideoAdCurrency",
                                           "RewardBasedVideoAdsTemporarilyDisabled", "MissionComplete"};
  // The number indexes the table above, so the names keep the enum's order; a value outside 0 to 4
  // is reported as QuitApplication.
  int i = static_cast<int>(t);
  return i >= 0 && i < 5 ? kNames[i] : "QuitApplication";
}

void UIConfirm::Setup(ConfirmType confirm, const std::string& titleText, const std::string& contentText) {
  _confirm = confirm;
  if (_titleText) _titleText->SetText(titleText);
  if (_contentText) _contentText->SetText(contentText);
  Trace::Event("dialog", {{"kind", Name(confirm)}, {"title", titleText}});
}

// Going through the controller applies its rule about which screens the dialog may cover; without
// a controller nothing opens.
void UIConfirm::Show() {
  if (UIController* ui = UI()) ui->DisplayUIConfirm();
}

void UIConfirm::QuitApplication() {
  Click();
  Setup(ConfirmType::QuitApplication, "Exit Game",
        "Would you like to " + Tag(Colour(&GameController::WarningColor)) + "exit the game</color>?");
  Show();
}

void UIConfirm::ResetGame() {
  Click();
  Setup(ConfirmType::ResetGame, "Reset Game",
        "Are you sure you want to " + Tag(Colour(&GameController::WarningColor)) + "reset the game</color>?");
  Show();
}

void UIConfirm::RewardBasedVideoAdCurrency() {
  Click();
  // The plural is the lowercased name plus an s: an amount of 50 and the name Coin read "50
  // coins".
  Setup(ConfirmType::RewardBasedVideoAdCurrency, "Reward Video Ad",
        "View this ad to receive " + Tag(Colour(&GameController::CurrencyColor)) +
            std::to_string(ScreenCalls::AdmobRewardBasedVideoRewardAmount()) + " " + LowerCurrency() + "s</color>?");
  Show();
  ScreenCalls::CustomEvent("UIConfirmRewardAd");
}

void UIConfirm::RewardBasedVideoAdsTemporarilyDisabled() {
  Click();
  Setup(ConfirmType::RewardBasedVideoAdsTemporarilyDisabled, "Reward Video Ad",
        "Watch whole video to " + Tag(Colour(&GameController::RewardColor)) + "remove ads for 1 hour</color>?");
  Show();
}

void UIConfirm::MissionComplete() {
  Setup(ConfirmType::MissionComplete, "Mission Complete",
        "Would you like to claim your " + Tag(Colour(&GameController::RewardColor)) + "mission reward</color> now?");
  Show();
  ScreenCalls::CustomEvent("UIConfirmMission");
}

void UIConfirm::Yes() {
  UIController* ui = UI();
  GameController* gc = GameController::Instance();
  switch (_confirm) {
    case ConfirmType::QuitApplication:
      // In the editor the answer does nothing and the dialog stays up.
      if (!ScreenCalls::InEditor()) Application::Quit();
      break;
    case ConfirmType::ResetGame:
      if (gc) {
        gc->ResetGameCounters();
        gc->SetScore(0, 0.25f);
        gc->SetCoin(0, 0.25f);
      }
      Save::Data().ResetGame();
      // The chain restarts too, or it would go on from the mission it had reached.
      if (MissionController* missions = MissionController::Instance()) missions->ResetAllMissionsAndStartAtFirstMission();
      if (UIShop* shop = UIShop::Instance()) shop->EquipShopItem();  // the starting skin again
      // Saved only after the counters, the record, the missions and the skin are reset, so the
      // file holds the fresh state.
      Save::SaveGame();
      // The dialog closes before the options screen it was opened from, and the menu comes up
      // last.
      Hide(true);
      if (ui && ui->GetUIOptions()) ui->GetUIOptions()->Hide(false);
      if (ui && ui->GetUIMainMenu()) ui->GetUIMainMenu()->Display(false);
      if (ui && ui->GetUIOptions()) ui->GetUIOptions()->UpdateGameUI();
      Click();
      break;
    case ConfirmType::RewardBasedVideoAdCurrency:
      // UIHide plays the click itself, so this case has no Click of its own.
      if (ui) ui->UIHide();
      if (ScreenCalls::InEditor()) {
        // No video is played in the editor, so the reward is credited at once.
        if (gc) gc->AddCoin(ScreenCalls::AdmobRewardBasedVideoRewardAmount(), 0.25f);
      } else {
        ScreenCalls::DisplayRewardBasedVideo(ScreenCalls::RewardBasedVideoAdType::Currency);
      }
      ScreenCalls::CustomEvent("UIConfirmRewardAdYes");
      break;
    case ConfirmType::RewardBasedVideoAdsTemporarilyDisabled:
      if (ui) ui->UIHide();
      if (ScreenCalls::InEditor()) ScreenCalls::AdsTemporarilyDisabled();
      else ScreenCalls::DisplayRewardBasedVideo(ScreenCalls::RewardBasedVideoAdType::AdsTemporarilyDisabled);
      break;
    case ConfirmType::MissionComplete:
      Click();
      // Closed from the top down: the dialog, the game-over screen, then the game screen beneath
      // them.
      Hide(true);
      if (ui && ui->GetUIGameOver()) ui->GetUIGameOver()->Hide(true);
      if (ui && ui->GetUIGame()) ui->GetUIGame()->Hide(false);
      // The menu's display steps run (world cleared, visit counted) without the menu staying up.
      // Without a missions screen in the game the menu simply stays, rather than leaving
      // the player on no screen at all.
      if (ui && ui->GetUIMainMenu()) {
        ui->GetUIMainMenu()->Display(false);
        if (ui->GetUIMission()) ui->GetUIMainMenu()->Hide(false);
      }
      if (ui && ui->GetUIMission()) ui->GetUIMission()->Display(false);
      ScreenCalls::CustomEvent("UIConfirmMissionYes");
      break;
  }
}

}  // namespace jk
