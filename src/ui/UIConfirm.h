/*
 * Callers use the question methods, which record a ConfirmType before opening the dialog, and Yes
 * then acts on the recorded type.
 */
#pragma once
// The confirmation dialog: a title, a question and Yes / No; Yes carries out the question.
#include <cstdint>
#include <string>

#include "ui/UIScreen.h"

namespace jk {

class Text;

class UIConfirm : public ComponentOf<UIConfirm, UIScreen> {
 public:
  // The values index the name table behind Name, so both must keep the same order.
  enum class ConfirmType : int32_t {
    QuitApplication = 0, ResetGame = 1, RewardBasedVideoAdCurrency = 2, RewardBasedVideoAdsTemporarilyDisabled = 3,
    MissionComplete = 4,
  };
  static const char* Name(ConfirmType t);

  UIController::UIType Type() const override { return UIController::UIType::Confirm; }
  void Setup(ConfirmType confirm, const std::string& titleText, const std::string& contentText);
  void QuitApplication();
  void ResetGame();
  void RewardBasedVideoAdCurrency();
  void RewardBasedVideoAdsTemporarilyDisabled();
  void MissionComplete();
  void Yes();
  ConfirmType Confirm() const { return _confirm; }

  // Either label may stay null; Setup then skips it.
  Text* _titleText = nullptr;
  Text* _contentText = nullptr;

 private:
  void Show();
  ConfirmType _confirm = ConfirmType::QuitApplication;
};

}  // namespace jk
