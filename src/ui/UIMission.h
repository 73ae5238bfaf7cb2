#pragma once
// The missions screen: one row per playable mission, cloned from the one row the panel is
// built with, and the coin counter brought to the front while the screen is up so the
// flying coins of a claim land on it.
#include <vector>

#include "game/PoolController.h"
#include "ui/LentGroup.h"
#include "ui/Mission.h"
#include "ui/UIScreen.h"

namespace jk {

class RectTransform;
class ScrollRect;

class UIMission : public ComponentOf<UIMission, UIScreen> {
 public:
  static UIMission* Instance() { return _instance; }

  void Display(bool displayUIBackground) override;
  void Hide(bool hideUIBackground) override;
  UIController::UIType Type() const override { return UIController::UIType::Mission; }

  const std::vector<Mission*>& MissionArray() const { return _missionArray; }
  ScrollRect* MissionScrollRect() const { return _missionScrollRect; }
  RectTransform* CoinRectTransform() const { return _coinRectTransform; }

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
  LentGroup _coinCounter;
};

}  // namespace jk
