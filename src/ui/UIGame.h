#pragma once
// The in-game screen: showing it starts a round. It carries the mission line and its
// highlights, and the rewarded-video button that shows while the round screen is away.
#include <cstdint>
#include <string>

#include "platform/core/Math.h"
#include "ui/UIScreen.h"

namespace jk {

class GameObject;
class RectTransform;
class Text;

class UIGame : public ComponentOf<UIGame, UIScreen> {
 public:
  enum class DisplayRewardVasedVideoAdType : int32_t { Currency = 0, AdsTemporarilyDisabled = 1 };
  static UIGame* Instance() { return _instance; }

  void Display(bool displayUIBackground) override;
  void Hide(bool hideUIBackground) override;
  UIController::UIType Type() const override { return UIController::UIType::Game; }
  void UpdateMissionInfo();
  void FlairMissionInfo();
  // The two rewarded-video buttons.
  void RewardBasedVideoAdCurrency();
  void RewardBasedVideoAdsTemporarilyDisabled();

  DisplayRewardVasedVideoAdType _displayRewardVasedVideoAdType = DisplayRewardVasedVideoAdType::Currency;
  GameObject* _rewardBasedVideoAdCurrencyButtonGameObject = nullptr;
  GameObject* _rewardBasedVideoAdAdsTemporarilyDisabledButtonGameObject = nullptr;
  Text* _missionContentText = nullptr;
  Text* _missionCurrentCounterText = nullptr;
  Text* _missionMaxCounterText = nullptr;
  Text* _missionCompleteText = nullptr;
  static constexpr const char* _dateFormat = "MM/dd/yyyy hh:mm:ss tt";

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ShowButtonsForKind();
  static inline UIGame* _instance = nullptr;
  RectTransform* _missionCompleteTextRectTransform = nullptr;
  Color _missionCurrentCounterTextSourceColor = Color::White();
  Color _missionCompleteTextSourceColor = Color::White();
};

}  // namespace jk
