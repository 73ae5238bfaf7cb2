#pragma once
// One row of the missions screen. Its place in the list is its mission: the first row is
// Mission1. It shows the mission's text and progress, its lock, its claim prompt and the
// claimed mark, and plays the coin animation when the reward is taken.
#include <cstdint>

#include "game/PoolController.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/tween/Tween.h"

namespace jk {

class Button;
class GameObject;
class RectTransform;
class ScrollRect;
class Text;
class UIRectTransformScaleAnimator;
struct MissionData;

class Mission : public ComponentOf<Mission> {
 public:
  enum class CoinAnimationType : int32_t { SlideToCoinIcon = 0, RisingCoin = 1, OnlyText = 2 };

  void UpdateDisplay(bool isLocked, bool isClaimed);
  void ClaimReward();
  void AnimateIncompleteText();

  int Index() const { return _index; }
  // The claim's animation, from the press to the claimed look.
  float AnimationDuration() const { return _animationDuration; }
  // Whether the row is inside the visible window of the list (between the two markers).
  bool InsideWindow() const;

  // Editor-set parts of the row.
  Text* _contentText = nullptr;
  Text* _counterText = nullptr;
  GameObject* _lockedBackgroundGameObject = nullptr;
  GameObject* _lockedImageGameObject = nullptr;
  GameObject* _lockedInfoTextGameObject = nullptr;
  Button* _missionButton = nullptr;
  GameObject* _rewardContainerGameObject = nullptr;
  GameObject* _tapToClaimTextGameObject = nullptr;
  Text* _incompleteText = nullptr;
  GameObject* _claimedTextGameObject = nullptr;
  Text* _coinRewardText = nullptr;
  RectTransform* _coinRectTransform = nullptr;
  RectTransform* _topBoundary = nullptr;
  RectTransform* _bottomBoundary = nullptr;

  // Copied from the screen when first enabled.
  PoolController::PoolType _coinTemplate = PoolController::PoolType::Coin;
  CoinAnimationType _coinAnimationType = CoinAnimationType::SlideToCoinIcon;
  float _animationDuration = 0.4f;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  void OnCloned(const CloneMap& map) override;

 private:
  const MissionData* Data() const;
  void SlideToCoinIcon(int reward, float duration);
  void RisingCoin(int reward, float duration);
  Routine CountDownReward(int reward, float duration);
  GameObject* TakeCoin();
  void PlayCoinSoundEffect();
  void ScheduleClaimed(float seconds);
  void UpdateMissionAsClaimed();
  void SetScrolling(bool enabled);

  int _index = 0;
  bool _enabledOnce = false;
  RectTransform* _coinRewardParentRectTransform = nullptr;
  RectTransform* _screenCoinRectTransform = nullptr;  // the screen's coin icon, where slides end
  ScrollRect* _missionScrollRect = nullptr;
  UIRectTransformScaleAnimator* _uiRectTransformScaleAnimator = nullptr;
  SequenceHandle _incompleteTextAnimationSequence;
  RectTransform* _rectTransform = nullptr;
  RoutineHandle _countDown;
};

}  // namespace jk
