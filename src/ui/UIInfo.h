#pragma once
// The information dialog: a title, a message and OK. Each message fills the texts and
// then asks to be shown.
#include <cstdint>
#include <string>

#include "ui/UIScreen.h"

namespace jk {

class Button;
class Text;

class UIInfo : public ComponentOf<UIInfo, UIScreen> {
 public:
  enum class InfoType : int32_t {
    Hacked = 0, FailedInternetConnection = 1, VersionInfo = 2, SentFeedback = 3, FailedShopItemPurchase = 4,
    FailedToLoadRewardBasedVideoAd = 5,
  };
  static const char* Name(InfoType t);

  void Display(bool displayUIBackground) override;
  UIController::UIType Type() const override { return UIController::UIType::Info; }
  void Setup(InfoType info, const std::string& titleText, const std::string& contentText);
  void Hacked();
  void FailedInternetConnection();
  void VersionInfo();
  void SentFeedback();
  void FailedShopItemPurchase();
  void FailedToLoadRewardBasedVideoAd();
  InfoType Info() const { return _info; }

  Text* _titleText = nullptr;
  Text* _contentText = nullptr;
  Button* _okButton = nullptr;

 private:
  void Show();
  InfoType _info = InfoType::Hacked;
};

}  // namespace jk
