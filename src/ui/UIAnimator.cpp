#include "ui/UIAnimator.h"

#include "platform/core/GameObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiTweens.h"
#include "ui/UIController.h"
#include "util/VectorExtension.h"

namespace jk {

namespace {

constexpr float kOff = 1000;  // far enough off-centre to be out of sight on any canvas

Vector2 EdgeOf(int side) {
  switch (side) {
    case 0: return {0, kOff};
    case 1: return {kOff, 0};
    case 2: return {0, -kOff};
    default: return {-kOff, 0};
  }
}

}  // namespace

bool UIAnimator::ParseDisplayAnimation(std::string_view name, DisplayAnimationType* out) {
  static constexpr std::string_view kNames[] = {"TopToCenter", "RightToCenter", "BottomToCenter", "LeftToCenter",
                                                "ScaleSmallToNormalAtCenter", "ScaleBigToNormalAtCenter"};
  for (int i = 0; i < 6; ++i)
    if (name == kNames[i]) return *out = static_cast<DisplayAnimationType>(i), true;
  return false;
}

bool UIAnimator::ParseHideAnimation(std::string_view name, HideAnimationType* out) {
  static constexpr std::string_view kNames[] = {"CenterToTop", "CenterToRight", "CenterToBottom", "CenterToLeft",
                                                "ScaleNormalToSmallAtCenter", "ScaleNormalToBigAtCenter"};
  for (int i = 0; i < 6; ++i)
    if (name == kNames[i]) return *out = static_cast<HideAnimationType>(i), true;
  return false;
}

void UIAnimator::Awake() { TakeReferences(); }

// The manager may hide every panel while it wakes, before this animator has; so the
// references are also taken on first use.
void UIAnimator::TakeReferences() {
  if (UIController* ui = UIController::Instance()) {
    _backgroundRectTransform = ui->UIBackgroundRectTransform();
    _backgroundButton = ui->UIBackgroundButton();
  }
  Transform& t = transform();
  _uiRectTransform = t.ChildCount() > 0 ? t.GetChild(0)->gameObject().GetComponent<RectTransform>() : nullptr;
  // The background, once placed first under this screen, is not the panel.
  if (_uiRectTransform && _uiRectTransform == _backgroundRectTransform && t.ChildCount() > 1)
    _uiRectTransform = t.GetChild(1)->gameObject().GetComponent<RectTransform>();
}

void UIAnimator::Show(RectTransform& panel, bool on) {
  _shown = on;
  if (panel.gameObject().ActiveSelf() != on) panel.gameObject().SetActive(on);
}

RectTransform* UIAnimator::Panel() {
  if (!_uiRectTransform || !_backgroundRectTransform) TakeReferences();
  return _uiRectTransform;
}

void UIAnimator::DisplayAnimation() {
  RectTransform* panel = Panel();
  if (!panel) return;
  Transform& t = panel->transform();
  // The latest request wins: a hide still running on this panel must not finish over it.
  Tweens::KillTarget(panel->gameObject());
  // The screen coming in is drawn over every screen already up or still going out, so a
  // card shrinking away never covers the one growing in; open screens keep the stack's order.
  transform().SetAsLastSibling();
  Show(*panel, true);
  t.SetLocalScale(Vector3Extension::one);
  int kind = static_cast<int>(_displayAnimation);
  if (kind <= 3) {
    Tweens::AnchorPos(*panel, EdgeOf(kind), 0).SetUpdate(true);
    panel->SetAnchoredPosition(EdgeOf(kind));
    Tweens::AnchorPos(*panel, {0, 0}, _displayDuration).SetEase(_displayEase).SetUpdate(true);
    return;
  }
  panel->SetAnchoredPosition3D(Vector3Extension::zero);
  t.SetLocalScale(kind == 4 ? Vector3Extension::zero : Vector3{2, 2, 1});
  Tweens::Scale(t, Vector3Extension::one, _displayDuration).SetEase(_displayEase).SetUpdate(true);
}

void UIAnimator::HideAnimation() {
  RectTransform* panel = Panel();
  if (!panel) return;
  Transform& t = panel->transform();
  Tweens::KillTarget(panel->gameObject());
  _shown = false;
  int kind = static_cast<int>(_hideAnimation);
  if (kind <= 3) {
    Tweens::AnchorPos(*panel, EdgeOf(kind), _hideDuration).SetEase(_hideEase).SetUpdate(true);
  } else if (kind == 4) {
    Tweens::Scale(t, Vector3Extension::zero, _hideDuration).SetEase(_hideEase).SetUpdate(true);
  } else {
    Tweens::Scale(t, Vector3{2, 2, 1}, _hideDuration).SetEase(_hideEase).SetUpdate(true);
    Tweens::Scale(t, Vector3Extension::zero, 0).SetDelay(_hideDuration).SetUpdate(true);
  }
  // Out of sight, the panel is switched off too, so its widgets cost nothing per frame.
  Tweens::DelayedCall(_hideDuration, [this, panel] { if (!_shown) Show(*panel, false); }, true).SetTarget(panel->gameObject());
}

void UIAnimator::DisplayBackgroundAnimation() {
  Panel();
  if (!_backgroundRectTransform) return;
  _backgroundRectTransform->transform().SetParent(&transform(), false);
  _backgroundRectTransform->transform().SetAsFirstSibling();
  if (_backgroundButton) _backgroundButton->SetInteractable(true);
  _backgroundRectTransform->SetAnchoredPosition({0, 0});
}

void UIAnimator::HideBackgroundAnimation() {
  Panel();
  if (!_backgroundRectTransform) return;
  if (_backgroundButton) _backgroundButton->SetInteractable(false);
  _backgroundRectTransform->SetAnchoredPosition({0, -kOff});
}

void UIAnimator::DisplayUI() {
  if (RectTransform* panel = Panel()) {
    Tweens::KillTarget(panel->gameObject());
    Show(*panel, true);
    panel->SetAnchoredPosition3D(Vector3Extension::zero);
    panel->transform().SetLocalScale(Vector3Extension::one);
  }
}

void UIAnimator::HideUI() {
  if (RectTransform* panel = Panel()) {
    Tweens::KillTarget(panel->gameObject());
    panel->SetAnchoredPosition({0, -kOff});
    Show(*panel, false);
  }
}

void UIAnimator::DisplayUIAndHideOthers() {
  if (UIController* ui = gameObject().GetComponentInParent<UIController>()) ui->HideAllUI();
  DisplayUI();
}

}  // namespace jk
