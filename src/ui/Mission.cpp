/*
 * Runs a mission row from its locked look to its claimed one. UpdateDisplay sets the look from the
 * mission's data, and a press goes to ClaimReward, which either flashes the "not yet" text or
 * records the reward and starts a coin animation. The record is changed and saved at the press;
 * the animation only delays UpdateMissionAsClaimed, which sets the final look. Between the two,
 * scrolling is off for a coin reward and UIHide is disabled, and that disabled state also keeps
 * other rows from starting a claim.
 */
#include "ui/Mission.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ads/AnalyticsController.h"
#include "audio/AudioController.h"
#include "game/GameController.h"
#include "game/SaveSeam.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "progress/MissionController.h"
#include "progress/MissionData.h"
#include "ui/UIController.h"
#include "ui/UIMission.h"
#include "ui/animation/UIRectTransformScaleAnimator.h"
#include "util/CountExtension.h"

namespace jk {

namespace {

void Show(GameObject* g, bool shown) {
  if (g) g->SetActive(shown);
}

}  // namespace

// The index is read once, so the row must already stand at its final place among its siblings when
// it wakes. InsideWindow uses _rectTransform without a check and so depends on this having run.
void Mission::Awake() {
  _index = transform().GetSiblingIndex();
  _rectTransform = &RectTransform::Of(gameObject());
  Show(_lockedBackgroundGameObject, false);
  if (_incompleteText) _incompleteText->SetAlpha(0);
  if (_missionButton) _missionButton->OnClick().AddListener([this] { ClaimReward(); });
}

// The setup is done at the first enable only, so later changes to the screen's animation settings
// do not reach a row that has already been shown.
void Mission::OnEnable() {
  if (_enabledOnce) return;
  _enabledOnce = true;
  Show(_tapToClaimTextGameObject, false);
  if (_tapToClaimTextGameObject) _uiRectTransformScaleAnimator = _tapToClaimTextGameObject->GetComponent<UIRectTransformScaleAnimator>();
  if (UIMission* screen = gameObject().GetComponentInParent<UIMission>()) {
    _coinTemplate = screen->_coinTemplate;
    _coinAnimationType = screen->_coinAnimationType;
    _animationDuration = screen->_animationDuration;
    _coinRewardParentRectTransform = screen->gameObject().GetComponent<RectTransform>();
    _screenCoinRectTransform = screen->_coinRectTransform;
  }
  // The row sits in the scrolled content, and the scroll view is the content's parent, hence two
  // steps up.
  Transform* list = transform().Parent() ? transform().Parent()->Parent() : nullptr;
  _missionScrollRect = list ? list->gameObject().GetComponent<ScrollRect>() : nullptr;
}

void Mission::OnDestroy() { _incompleteTextAnimationSequence.Kill(); }

// The copied fields name the template's parts, so each passes through the map. The flag and the
// two handles are cleared so that the clone does its own first enable and does not act on the
// template's running animation.
void Mission::OnCloned(const CloneMap& map) {
  _contentText = map.Remap(_contentText);
  _counterText = map.Remap(_counterText);
  _lockedBackgroundGameObject = map.Remap(_lockedBackgroundGameObject);
  _lockedImageGameObject = map.Remap(_lockedImageGameObject);
  _lockedInfoTextGameObject = map.Remap(_lockedInfoTextGameObject);
  _missionButton = map.Remap(_missionButton);
  _rewardContainerGameObject = map.Remap(_rewardContainerGameObject);
  _tapToClaimTextGameObject = map.Remap(_tapToClaimTextGameObject);
  _incompleteText = map.Remap(_incompleteText);
  _claimedTextGameObject = map.Remap(_claimedTextGameObject);
  _coinRewardText = map.Remap(_coinRewardText);
  _coinRectTransform = map.Remap(_coinRectTransform);
  _topBoundary = map.Remap(_topBoundary);
  _bottomBoundary = map.Remap(_bottomBoundary);
  _enabledOnce = false;
  _incompleteTextAnimationSequence = {};
  _countDown = {};
}

const MissionData* Mission::Data() const {
  MissionController* missions = MissionController::Instance();
  return missions ? missions->Data(static_cast<MissionController::MissionType>(_index)) : nullptr;
}

// Tests the row's position, not its full height. Each rectangle is synced before its position is
// read, a row exactly on a marker counts as inside, and a missing marker sets no limit on its
// side.
bool Mission::InsideWindow() const {
  _rectTransform->SyncUpwards();
  float y = transform().Position().y;
  if (_topBoundary) {
    _topBoundary->SyncUpwards();
    if (y > _topBoundary->transform().Position().y) return false;
  }
  if (_bottomBoundary) {
    _bottomBoundary->SyncUpwards();
    if (y < _bottomBoundary->transform().Position().y) return false;
  }
  return true;
}

void Mission::UpdateDisplay(bool isLocked, bool isClaimed) {
  const MissionData* d = Data();
  if (!d) return;
  if (_contentText) _contentText->SetText(d->Content);
  if (_counterText) _counterText->SetText(std::to_string(d->CurrentCounter) + "/" + std::to_string(d->MaxCounter));
  // The pulse is stopped for each state first; only the claimable branch below starts it again.
  if (_uiRectTransformScaleAnimator) _uiRectTransformScaleAnimator->StopAnimation();
  // A locked row shows its reward group too, so it carries its own amount rather than
  // whatever the template row was built with.
  if (_coinRewardText && d->RewardType == MissionData::MissionRewardType::Coin)
    _coinRewardText->SetText(std::to_string(d->RewardAmount));

  if (isLocked) {
    Show(_lockedBackgroundGameObject, true);
    // Only the row right after the current mission tells the player how to unlock it. With current
    // mission 2, locked row 3 shows the text and locked row 4 the lock picture.
    bool next = _index == Save::Data().CurrentMissionType + 1;
    Show(_lockedImageGameObject, !next);
    Show(_lockedInfoTextGameObject, next);
    if (_missionButton) _missionButton->SetInteractable(false);
    Show(_rewardContainerGameObject, true);
    Show(_tapToClaimTextGameObject, false);
    Show(_claimedTextGameObject, false);
  } else if (!isClaimed) {
    Show(_lockedBackgroundGameObject, false);
    // The button stays live while the mission is unfinished, because that press is what brings up
    // the incomplete text.
    if (_missionButton) _missionButton->SetInteractable(true);
    if (d->CurrentCounter < d->MaxCounter) {
      Show(_tapToClaimTextGameObject, false);
    } else {
      Show(_tapToClaimTextGameObject, true);
      if (_uiRectTransformScaleAnimator) _uiRectTransformScaleAnimator->StartAnimation();
    }
    Show(_rewardContainerGameObject, true);
    Show(_claimedTextGameObject, false);
  } else {
    Show(_lockedBackgroundGameObject, false);
    if (_missionButton) _missionButton->SetInteractable(false);
    Show(_rewardContainerGameObject, false);
    Show(_tapToClaimTextGameObject, false);
    Show(_claimedTextGameObject, true);
  }
}

// The checks run before anything is changed, so a refused press leaves the record as it was.
void Mission::ClaimReward() {
  SaveGameData& record = Save::Data();
  auto& claimed = record.MissionClaimedCounterArray;
  // 1–3: locked, claimed, a claim still animating, out of the window, not reached yet.
  if (_lockedBackgroundGameObject && _lockedBackgroundGameObject->ActiveSelf()) return;
  if (_index < 0 || _index >= MissionController::kMissionCount || claimed[static_cast<size_t>(_index)] == 1) return;
  UIController* ui = UIController::Instance();
  if (ui && !ui->UIHideEnabled()) return;
  if (!InsideWindow()) return;
  if (record.CurrentMissionType < _index) return;
  const MissionData* d = Data();
  if (!d) return;
  // 4
  if (d->CurrentCounter < d->MaxCounter) {
    AnimateIncompleteText();
    return;
  }
  // 5
  if (ui) ui->DisableUIHide();
  // Marked at the press, not when the animation ends, so a second press on this row returns at the
  // check above.
  claimed[static_cast<size_t>(_index)] = 1;
  // This claim is already in the array and is counted too, so the event changes name with the
  // third claim.
  auto count = std::count(claimed.begin(), claimed.end(), 1);
  AnalyticsController::CustomEvent(count >= 3 ? "UIMissionMultipleClaimed" : "UIMissionClaimed");
  Trace::Event("mission", {{"change", "claim"},
                           {"type", MissionController::Name(static_cast<MissionController::MissionType>(_index))},
                           {"counter", d->CurrentCounter},
                           {"reward", d->RewardAmount}});
  // 6
  if (d->RewardType == MissionData::MissionRewardType::Coin) {
    const int reward = d->RewardAmount;
    SetScrolling(false);
    // The sum saturates, so a large balance stops at the limit and does not wrap around.
    record.Coin = CountExtension::SaturatingAdd(record.Coin, reward);
    if (_coinAnimationType == CoinAnimationType::SlideToCoinIcon) SlideToCoinIcon(reward, _animationDuration);
    else if (_coinAnimationType == CoinAnimationType::RisingCoin) RisingCoin(reward, _animationDuration);
    // The record already holds the reward, so the amount passed here is 0.
    if (GameController* game = GameController::Instance()) game->AddCoin(0, _animationDuration);
    if (_coinAnimationType == CoinAnimationType::OnlyText) {
      // The two formulas meet at 20 coins, both giving 0.8 seconds. A reward of 10 takes 0.7
      // seconds and one of 100 takes 80 / 400 + 0.8 = 1 second.
      _animationDuration = reward >= 21 ? (reward - 20) / 400.0f + 0.8f : reward / 100.0f + 0.6f;
      StopRoutine(_countDown);
      _countDown = StartRoutine(CountDownReward(reward, _animationDuration));
      ScheduleClaimed(_animationDuration);
    } else {
      // The slide and the rise have already scheduled their own end of the claim, so only the
      // amount's countdown starts here.
      StopRoutine(_countDown);
      _countDown = StartRoutine(CountDownReward(reward, _animationDuration));
    }
  } else {
    // A custom reward grants nothing in this game; it still ends as a claim does.
    UpdateMissionAsClaimed();
  }
  // 7
  Save::SaveGame();
}

Routine Mission::CountDownReward(int reward, float duration) {
  float timer = 0;
  while (timer < duration) {
    // Falls in a straight line and drops the fraction: a reward of 50 over 0.4 seconds shows 37 at
    // 0.1 seconds, from 37.5.
    long long shown = static_cast<long long>(reward + (0.0f - reward) * timer / duration);
    if (_coinRewardText) _coinRewardText->SetText(GameController::NumberToStringCommaNumber(shown));
    co_await NextFrame{};
    timer += Time::DeltaTime();
  }
  if (_coinRewardText) _coinRewardText->SetText(GameController::NumberToStringCommaNumber(0));
}

// Gives an active coin at the row's coin icon, or at the row itself without one. The result is
// null when there is no pool controller or it hands out no coin; callers then skip the picture but
// still play the sound.
GameObject* Mission::TakeCoin() {
  PoolController* pools = PoolController::Instance();
  GameObject* coin = pools ? pools->GetPooledObject(_coinTemplate) : nullptr;
  if (!coin) return nullptr;
  coin->SetActive(true);
  coin->transform().SetParent(_coinRewardParentRectTransform ? &_coinRewardParentRectTransform->transform() : nullptr);
  // Both coin animations shrink the coin towards zero, so a reused one needs its full scale back.
  coin->transform().SetLocalScale({1, 1, 1});
  Vector3 from = _coinRectTransform ? (_coinRectTransform->SyncUpwards(), _coinRectTransform->transform().Position())
                                    : transform().Position();
  if (auto* rect = coin->GetComponent<RectTransform>()) {
    rect->SyncUpwards();
    coin->transform().SetPosition(from);
    rect->SyncTransform();
  } else {
    coin->transform().SetPosition(from);
  }
  return coin;
}

void Mission::PlayCoinSoundEffect() {
  if (AudioController* audio = AudioController::Instance())
    audio->PlaySoundEffect(AudioController::SoundEffectType::MissionClaim);
  Trace::Event("mission-coin", {{"type", MissionController::Name(static_cast<MissionController::MissionType>(_index))}});
}

// Zero or less ends the claim within this call; otherwise the end is a delayed call tied to the
// row's object.
void Mission::ScheduleClaimed(float seconds) {
  if (seconds <= 0) {
    UpdateMissionAsClaimed();
    return;
  }
  Tweens::DelayedCall(seconds, [this] { UpdateMissionAsClaimed(); }).SetTarget(gameObject());
}

void Mission::SlideToCoinIcon(int reward, float duration) {
  const int n = std::min(reward, 20);
  // Leaves before the divisions by n below, and still ends the claim so that scrolling and UIHide
  // come back.
  if (reward <= 0) {
    ScheduleClaimed(0);
    return;
  }
  // Coins start at least 0.025 seconds apart. For a reward of 50 over 0.4 seconds, n is 20 and 0.4
  // / 20 = 0.02 is raised to 0.025, so the last coin starts at 0.475 and the claim ends at 0.875.
  const float spacing = std::max(duration / n, 0.025f);
  Vector3 to = transform().Position();
  if (_screenCoinRectTransform) {
    _screenCoinRectTransform->SyncUpwards();
    to = _screenCoinRectTransform->transform().Position();
  }
  for (int i = 0; i < n; ++i) {
    GameObject* coin = TakeCoin();
    if (coin) {
      Transform& t = coin->transform();
      Sequence& s = Tweens::NewSequence().SetTarget(*coin);
      s.AppendInterval(spacing * i);
      s.Append(Tweens::Move(t, to, duration));
      // Shrinking lasts longer than the slide, so a coin is still shrinking when it reaches the
      // icon.
      s.Join(Tweens::Scale(t, 0.0f, duration * 1.2f));
    }
    Tweens::DelayedCall((duration / n) * i, [this] { PlayCoinSoundEffect(); }).SetTarget(gameObject());
  }
  ScheduleClaimed(spacing * (n - 1) + duration);
}

void Mission::RisingCoin(int reward, float duration) {
  const int n = std::min(reward, 20);
  if (reward <= 0) {
    ScheduleClaimed(0);
    return;
  }
  const float spacing = duration / n;
  Camera* camera = Camera::Main();
  // A twentieth of the screen's height in whole pixels: 96 on a screen 1920 high, and 0 without a
  // camera.
  const int rise = (camera ? camera->PixelHeight() : 0) / 20;
  for (int i = 0; i < n; ++i) {
    if (GameObject* coin = TakeCoin()) {
      Transform& t = coin->transform();
      std::vector<Image*> images;
      coin->GetComponentsInChildren<Image>(images, true);
      // An earlier rise may have left the pooled coin's images faded out.
      for (Image* image : images) image->SetAlpha(1);
      Sequence& s = Tweens::NewSequence().SetTarget(*coin);
      s.AppendInterval(spacing * i);
      s.Append(Tweens::Move(t, t.Position() + Vector3{0, static_cast<float>(rise), 0}, duration / 5));
      for (Image* image : images) s.Join(Tweens::Fade(*image, 0, duration / 3));
      s.AppendInterval(duration);
      s.Append(Tweens::Scale(t, 0.0f, 0.1f));
    }
    Tweens::DelayedCall(spacing * i, [this] { PlayCoinSoundEffect(); }).SetTarget(gameObject());
  }
  // Ends the claim as the last coin's fade ends: with 20 coins over 0.4 seconds, about 0.133 +
  // 0.38 = 0.513 seconds. The longer tail of each sequence is cut off there.
  ScheduleClaimed(duration / 3 + spacing * (n - 1));
}

// Each claim path has to end here, since this gives back the scrolling and the UIHide that
// ClaimReward took away. Without it, later claims would be turned down.
void Mission::UpdateMissionAsClaimed() {
  if (_missionButton) _missionButton->SetInteractable(false);
  Show(_rewardContainerGameObject, false);
  Show(_tapToClaimTextGameObject, false);
  Show(_claimedTextGameObject, true);
  SetScrolling(true);
  if (PoolController* pools = PoolController::Instance()) {
    // A coin still shrinking must not carry its tween into its next use.
    if (const PoolController::PoolData* pool = pools->Pool(PoolController::PoolType::Coin))
      for (GameObject* coin : pool->PooledGameObjectList) Tweens::KillTarget(*coin);
    pools->ReturnAllPooledObjects(PoolController::PoolType::Coin);
  }
  if (UIController* ui = UIController::Instance()) ui->EnableUIHide();
  Trace::Event("mission", {{"change", "claimed"},
                           {"type", MissionController::Name(static_cast<MissionController::MissionType>(_index))}});
}

void Mission::SetScrolling(bool enabled) {
  if (!_missionScrollRect) return;
  // Stops a list that is still gliding before the view is disabled, so the row holds its place
  // under the coins.
  if (!enabled) _missionScrollRect->StopMovement();
  _missionScrollRect->SetEnabled(enabled);
}

void Mission::AnimateIncompleteText() {
  // A press while the text is showing is ignored, so quick taps do not restart it.
  if (!_incompleteText || !InsideWindow() || _incompleteTextAnimationSequence.IsPlaying()) return;
  _incompleteTextAnimationSequence.Kill();
  Text& label = *_incompleteText;
  Transform& t = label.transform();
  Sequence& s = Tweens::NewSequence().SetTarget(label.gameObject());
  // The first 0.01 seconds bring the label to its starting look whatever the last run left; the
  // whole flash takes 0.91 seconds.
  s.Append(Tweens::Fade(label, 0, 0.01f));
  s.Join(Tweens::Scale(t, 1.0f, 0.01f));
  s.Append(Tweens::Fade(label, 1, 0.2f));
  s.Join(Tweens::Scale(t, 1.05f, 0.2f));
  s.AppendInterval(0.4f);
  s.Append(Tweens::Fade(label, 0, 0.3f));
  s.Join(Tweens::Scale(t, 1.0f, 0.3f));
  // The handle is kept for the playing check above and so that OnDestroy can stop the sequence.
  _incompleteTextAnimationSequence = s.Handle();
}

}  // namespace jk
