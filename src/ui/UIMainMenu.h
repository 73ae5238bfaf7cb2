#pragma once
// The hub between rounds: showing it clears the last round, counts the visit, asks for the
// cross-promotion tile and flags an unclaimed mission reward.
#include "platform/core/Routine.h"
#include "ui/UIScreen.h"

namespace jk {

class GameObject;

class UIMainMenu : public ComponentOf<UIMainMenu, UIScreen> {
 public:
  void Display(bool displayUIBackground) override;
  void Hide(bool hideUIBackground) override;
  UIController::UIType Type() const override { return UIController::UIType::MainMenu; }
  void IsMissionUnclaimed();

  bool _missionEnabled = false;
  GameObject* _unclaimedMissionNotificationContainerGameObject = nullptr;

 private:
  Routine Marketing();
  bool _firstTimeMainMenuDisplayed = true;
};

}  // namespace jk
