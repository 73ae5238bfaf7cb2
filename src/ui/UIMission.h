#pragma once
// The missions screen: one row per playable mission, cloned from the one row the panel is
// built with, and the coin counter brought to the front while the screen is up so the
// flying coins of a claim land on it.
#include <vector>

#include "game/PoolController.h"
#include "platform/core/Component.h"
#include "ui/Mission.h"
#include "ui/UIController.h"

namespace jk {

class RectTransform;
class ScrollRect;

class UIMission : public ComponentOf<UIMission> {
 public:
  static UIMission* Instance() { return _instance; }

  void Display(bool displayUIBackground);
  void Hide(bool hideUIBackground);
  UIController::UIType Type() const { return UIController::UIType::Mission; }
  bool Shown() const { return _shown; }

  const std::vector<Mission*>& MissionArray() const { return _missionArray; }
  ScrollRect* MissionScrollRect() const { return _missionScrollRect; }
  RectTransform* CoinRectTransform() const { return _coinRectTransform; }

  // The screen manager's back action is off while a claim animates. Kept here until the
  // screen manager has its own flag.
  static bool UIHideEnabled();
  static void EnableUIHide();
  static void DisableUIHide();

  // Editor-set.
  RectTransform* _coinCointainerRectTransform = nullptr;
  RectTransform* _coinRectTransform = nullptr;
  RectTransform* _missionContainerRectTransform = nullptr;
  PoolController::PoolType _coinTemplate = PoolController::PoolType::Coin;
  Mission::CoinAnimationType _coinAnimationType = Mission::CoinAnimationType::SlideToCoinIcon;
  float _animationDuration = 0.4f;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void CreateRows();
  void UpdateAllMissions();
  void ScrollToTop();

  static inline UIMission* _instance = nullptr;
  std::vector<Mission*> _missionArray;
  ScrollRect* _missionScrollRect = nullptr;
  bool _rowsCreated = false;
  bool _shown = false;
};

}  // namespace jk
