/*
 * Takes the menu through its entry steps in a fixed order. The saved play count is tested for a
 * first play, then raised and written out at once. The first showing waits for the cross-promotion
 * in a routine, while later ones ask for it directly, and the mission badge is settled last.
 */
#include "ui/UIMainMenu.h"

#include "game/GameController.h"
#include "game/SaveSeam.h"
#include "game/WorldController.h"
#include "platform/core/GameObject.h"
#include "progress/MissionController.h"
#include "ui/ScreenCalls.h"
#include "ui/animation/UIRectTransformScaleAnimator.h"
#include "util/CountExtension.h"

namespace jk {

void UIMainMenu::Display(bool displayUIBackground) {
  DisplaySteps(displayUIBackground);  // 1
  GameController* gc = GameController::Instance();
  if (gc && gc->GamePlayCounter() >= 1)  // 2
    if (WorldController* world = WorldController::Instance()) world->ClearGame();
  SaveGameData& r = Save::Data();
  // Has to come before the increment: a count of 0 sends the event and becomes 1, so the next
  // visit is silent.
  if (r.GamePlayCounter <= 0) ScreenCalls::CustomEvent("GameFirstPlay");  // 3
  r.GamePlayCounter = CountExtension::SaturatingAdd(r.GamePlayCounter, 1);  // 4
  Save::SaveGame();
  if (_firstTimeMainMenuDisplayed) {  // 5
    _firstTimeMainMenuDisplayed = false;
    StartRoutine(Marketing());
  } else {
    ScreenCalls::DisplayCrossPromotion();  // 6
  }
  IsMissionUnclaimed();  // 7
}

void UIMainMenu::Hide(bool hideUIBackground) {
  HideSteps(hideUIBackground);
  ScreenCalls::HideCrossPromotion();
}

// Waits for as long as the cross-promotion takes to load; nothing else waits on it.
Routine UIMainMenu::Marketing() {
  while (!ScreenCalls::CrossPromotionGameLoaded()) co_await WaitSeconds{0.1f};
  ScreenCalls::DisplayCrossPromotion();
}

void UIMainMenu::IsMissionUnclaimed() {
  GameObject* badge = _unclaimedMissionNotificationContainerGameObject;
  if (!badge) return;
  auto* pulse = badge->GetComponent<UIRectTransformScaleAnimator>();
  MissionController* missions = MissionController::Instance();
  if (_missionEnabled && missions && missions->IsMissionUnclaimed()) {
    badge->SetActive(true);
    if (pulse) pulse->StartAnimation();
    return;
  }
  // The pulse is stopped before its badge goes inactive; with missions disabled the badge is
  // hidden and its animator left alone.
  if (_missionEnabled && pulse) pulse->StopAnimation();
  badge->SetActive(false);
}

}  // namespace jk
