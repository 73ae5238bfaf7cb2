/*
 * Fills one shared dialog with a title and a message and asks UIController to show it. Each
 * message method calls Setup before Show, because Display reads the stored kind to decide whether
 * the dialog can be closed.
 */
#include "ui/UIInfo.h"

#include <cctype>

#include "game/GameController.h"
#include "platform/core/Trace.h"
#include "platform/device/Application.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "util/ColorExtension.h"

namespace jk {

namespace {

// Opens a coloured stretch of text; the caller has to add the closing tag.
std::string Tag(Color c) { return "<#" + ColorExtension::ColorToHex(c) + ">"; }

std::string LowerCurrency() {
  GameController* gc = GameController::Instance();
  std::string name = gc ? gc->CurrencyName() : std::string();
  // The cast matters: tolower is undefined for negative char values. Without a GameController the
  // name stays empty.
  for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return name;
}

Color CurrencyColor() {
  GameController* gc = GameController::Instance();
  return gc ? gc->CurrencyColor() : Color::White();
}

}  // namespace

const char* UIInfo::Name(InfoType t) {
  static constexpr const char* kNames[] = {"Hacked", "FailedInternetConnection", "VersionInfo", "SentFeedback",
                                           "FailedShopItemPurchase", "FailedToLoadRewardBasedVideoAd"};
  int i = static_cast<int>(t);
  // An unknown value falls back to the first name instead of reading past the table. A new kind
  // needs a table entry and a higher bound here.
  return i >= 0 && i < 6 ? kNames[i] : "Hacked";
}

void UIInfo::Setup(InfoType info, const std::string& titleText, const std::string& contentText) {
  _info = info;
  if (_titleText) _titleText->SetText(titleText);
  if (_contentText) _contentText->SetText(contentText);
  // Traced when the message is prepared, even if a text object is absent or the dialog never
  // opens.
  Trace::Event("dialog", {{"kind", Name(info)}, {"title", titleText}});
}

void UIInfo::Show() {
  if (UIController* ui = UIController::Instance()) ui->DisplayUIInfo();
}

void UIInfo::Hacked() {
  Setup(InfoType::Hacked, "Hacked", "Change save file back to original data!");
  Show();
}

void UIInfo::FailedInternetConnection() {
  Setup(InfoType::FailedInternetConnection, "Internet Failed", "Not connected to the internet!");
  Show();
}

void UIInfo::VersionInfo() {
  Setup(InfoType::VersionInfo, "Version", "v" + Application::Version());
  Show();
}

void UIInfo::SentFeedback() {
  Setup(InfoType::SentFeedback, "Feedback", "Successfully sent. Thank you for the feedback!");
  Show();
}

void UIInfo::FailedShopItemPurchase() {
  // A currency named "Coin" reads "not enough coins", with the added s inside the coloured part.
  Setup(InfoType::FailedShopItemPurchase, "Purchase",
        "Purchase failed, not enough " + Tag(CurrencyColor()) + LowerCurrency() + "s</color>.");
  Show();
}

void UIInfo::FailedToLoadRewardBasedVideoAd() {
  Setup(InfoType::FailedToLoadRewardBasedVideoAd, "Video Ad", "Sorry, no video ads available. Please try again later!");
  Show();
}

// A tampered save blocks the game for good: nothing closes this message.
void UIInfo::Display(bool displayUIBackground) {
  DisplaySteps(displayUIBackground);
  if (_info != InfoType::Hacked) {
    // The same button serves every message, so it is switched back on after one that disabled it.
    if (_okButton) _okButton->SetInteractable(true);
    return;
  }
  if (_okButton) _okButton->SetInteractable(false);
  // The background has a button of its own, so disabling OK alone would leave that one working.
  if (UIController* ui = UIController::Instance()) ui->RemoveUIBackgroundButtonListeners();
}

}  // namespace jk
