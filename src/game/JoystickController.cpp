/*
 * Turns a touch or the mouse into two axes and, for the pad kinds, a direction. Each frame Update
 * takes the pointer nearest the base, tests it against a radius, scales its offset into axes,
 * bends them to the kind's rule, then places the knob and derives the direction. A missing pointer
 * or a failed test goes through Reset, which returns knob, axes and direction to rest together.
 * The boundless flag follows from the type, so a change of type has to be followed by Derive.
 */
#include "game/JoystickController.h"

#include <cfloat>
#include <cmath>

#include "platform/core/Dump.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/UIController.h"

namespace jk {

const char* JoystickController::Name(JoystickType t) {
  // The order must match the enum's values, which index this table; a value outside it gives "?".
  static constexpr const char* kNames[] = {"Basic", "BasicBoundless", "Horizontal", "HorizontalBoundless",
                                           "Vertical", "VerticalBoundless", "DPad", "DPadBoundless",
                                           "XPad", "XPadBoundless", "DPadAndXPad", "DPadAndXpadBoundless"};
  int i = static_cast<int>(t);
  return i >= 0 && i < 12 ? kNames[i] : "?";
}

const char* JoystickController::Name(JoystickDirection d) {
  static constexpr const char* kNames[] = {"None", "Up", "Down", "Left", "Right", "DiagonalUpRight",
                                           "DiagonalUpLeft", "DiagonalDownRight", "DiagonalDownLeft"};
  int i = static_cast<int>(d);
  return i >= 0 && i < 9 ? kNames[i] : "?";
}

void JoystickController::Awake() {
  if (_instance && _instance != this) {
    GameObject::Destroy(&gameObject());
    return;
  }
  _instance = this;
  Derive();
  // The callback captures this, so the section must be unregistered before the object goes. A
  // duplicate leaves Awake before registering, which is why OnDestroy skips everything unless this
  // is the instance.
  Dump::RegisterSection("joystick", [this](nlohmann::ordered_json& out) {
    out["joystick"] = {{"type", Name(_joystickType)}, {"held", HasInput()}, {"x", GetXAxis()}, {"y", GetYAxis()},
                       {"direction", Name(_joystickDirection)}};
  });
}

void JoystickController::OnDestroy() {
  if (_instance != this) return;
  _instance = nullptr;
  Dump::UnregisterSection("joystick");
}

void JoystickController::OnCloned(const CloneMap& map) {
  _joystickKnobRectTransform = map.Remap(_joystickKnobRectTransform);
  _debugTouchLocationRectTransform = map.Remap(_debugTouchLocationRectTransform);
  _debugTouchLocationImage = map.Remap(_debugTouchLocationImage);
}

// For bounded kinds the tap radius is capped at the input radius, so 200 against 180 becomes 180,
// and snapping is kept only together with the restricted start. Boundless kinds keep both settings
// as they are.
void JoystickController::Derive() {
  _boundlessJoystick = static_cast<int>(_joystickType) % 2 == 1;
  if (_boundlessJoystick) return;
  if (_tapRadius > _inputRadius) _tapRadius = _inputRadius;
  if (!_restrictInputStartToTap) _snapJoystickBaseToFirstTouch = false;
}

void JoystickController::SetJoystickType(JoystickType type) {
  // Reset has to come first: it returns a snapped base only while the snap flag is set, and Derive
  // may clear that flag.
  Reset();
  _joystickType = type;
  Derive();
}

void JoystickController::OnEnable() {
  if (_enabledOnce) return;
  _enabledOnce = true;
  Canvas* canvas = UIController::Instance() ? UIController::Instance()->UICanvas() : nullptr;
  if (!canvas) canvas = _canvas;
  _canvasScaleFactor = canvas ? canvas->ScaleFactor() : 1;
  // The factor 0.5 treats the set values as full widths: 180 at canvas scale 2 gives a radius of
  // 180 pixels.
  _tapRadiusInPixels = _tapRadius * _canvasScaleFactor * 0.5f;
  _inputRadiusInPixels = _inputRadius * _canvasScaleFactor * 0.5f;
  _knobMovementRadiusInPixels = _knobMovementRadius * _canvasScaleFactor * 0.5f;
}

Vector2 JoystickController::BasePosition() const {
  Vector3 p = transform().Position();
  return {p.x, p.y};
}

void JoystickController::MoveBase(Vector2 screen) {
  Vector3 p = transform().Position();
  transform().SetPosition({screen.x, screen.y, p.z});
}

void JoystickController::PlaceKnob(Vector2 offsetPx) {
  if (!_joystickKnobRectTransform) return;
  Vector3 base = transform().Position();
  _joystickKnobRectTransform->transform().SetPosition({base.x + offsetPx.x, base.y + offsetPx.y, base.z});
}

void JoystickController::DisableJoystick() {
  Reset();
  _joystickEnabled = false;
}

void JoystickController::Reset() {
  // The base goes home before the knob is placed, because PlaceKnob measures from where the base
  // is now.
  if (_snapJoystickBaseToFirstTouch) transform().SetPosition(_originalPosition);
  _playerIsTouchingJoystick = false;
  PlaceKnob({0, 0});
  XAxis = 0;
  YAxis = 0;
  if (_debugTouchLocationImage) _debugTouchLocationImage->SetColor(Color::White());
  UpdateDirection();
}

// Keeps the stronger axis at full strength and clears the other: (0.6, -0.3) becomes (1, 0). A tie
// goes to the vertical axis, so (0.5, 0.5) becomes (0, 1).
void JoystickController::FourWay() {
  if (std::fabs(XAxis) > std::fabs(YAxis)) {
    YAxis = 0;
    XAxis = XAxis > 0 ? 1 : -1;
  } else {
    XAxis = 0;
    YAxis = YAxis > 0 ? 1 : -1;
  }
}

void JoystickController::UpdateDirection() {
  _joystickDirection = JoystickDirection::None;
  int kind = static_cast<int>(_joystickType);
  // Only the pad kinds, 6 to 11, have a direction. The exact float comparisons below hold because
  // Update writes exactly 1, -1, 0.7f or -0.7f for those kinds; the zero axes of a fresh snap
  // match none and stay None.
  if (kind < 6 || kind > 11 || !_playerIsTouchingJoystick) return;
  if (XAxis == 1) _joystickDirection = JoystickDirection::Right;
  else if (XAxis == -1) _joystickDirection = JoystickDirection::Left;
  else if (YAxis == 1) _joystickDirection = JoystickDirection::Up;
  else if (YAxis == -1) _joystickDirection = JoystickDirection::Down;
  else if (XAxis == 0.7f && YAxis == 0.7f) _joystickDirection = JoystickDirection::DiagonalUpRight;
  else if (XAxis == 0.7f && YAxis == -0.7f) _joystickDirection = JoystickDirection::DiagonalDownRight;
  else if (XAxis == -0.7f && YAxis == 0.7f) _joystickDirection = JoystickDirection::DiagonalUpLeft;
  else if (XAxis == -0.7f && YAxis == -0.7f) _joystickDirection = JoystickDirection::DiagonalDownLeft;
}

void JoystickController::Update() {
  if (!_joystickEnabled || Time::TimeScale() == 0) return;
  if (UIController* ui = UIController::Instance(); ui && ui->ActiveUI() != UIController::UIType::Game) return;
  // A zero vector means the home position is not recorded yet; it must be taken before a snap
  // moves the base.
  if (_snapJoystickBaseToFirstTouch && _originalPosition == Vector3{0, 0, 0}) _originalPosition = transform().Position();

  Vector2 base = BasePosition();
  // With a restricted start, a stick not yet held accepts only a press that begins this frame;
  // once held, a pointer in a later phase counts too.
  bool freshOnly = _restrictInputStartToTap && !_playerIsTouchingJoystick;
  Vector2 p{0, 0};
  // If the loop skips every touch, this huge distance remains, fails the tap radius test below and
  // resets the stick.
  float d = FLT_MAX;
  if (Input::TouchCount() > 0) {
    for (const Touch& t : Input::Touches()) {
      if (freshOnly && t.phase != TouchPhase::Began) continue;
      float dt = (t.position - base).Magnitude();
      if (dt < d) {
        d = dt;
        p = t.position;
      }
    }
  } else {
    bool counts = freshOnly ? Input::GetMouseButtonDown(0) : Input::GetMouseButtonDown(0) || Input::GetMouseButton(0);
    if (!counts) return Reset();
    p = Input::MousePosition();
    d = (p - base).Magnitude();
  }
  _distanceBetweenTouchAndJoystick = d;
  // A restricted start is tested against the tap radius even for boundless kinds; otherwise only
  // bounded kinds have a limit. At scale 1 the default 180 gives 90 pixels, so a finger 100 pixels
  // away releases Basic but keeps BasicBoundless.
  if (freshOnly ? d > _tapRadiusInPixels : !_boundlessJoystick && d > _inputRadiusInPixels) return Reset();

  // The base jumps under the finger, so the offset is zero and the axes rest for this frame;
  // movement counts from the next one.
  if (!_playerIsTouchingJoystick && _snapJoystickBaseToFirstTouch) {
    MoveBase(p);
    _playerIsTouchingJoystick = true;
    XAxis = 0;
    YAxis = 0;
    PlaceKnob({0, 0});
  } else {
    _playerIsTouchingJoystick = true;
    if (_debugTouchLocationRectTransform) _debugTouchLocationRectTransform->transform().SetPosition({p.x, p.y, 0});
    if (_debugTouchLocationImage) _debugTouchLocationImage->SetColor({0.3f, 0.9f, 0.4f, 1});
    Vector2 v = p - base;
    float k = _knobMovementRadiusInPixels;
    // Inside the knob's radius the axes grow with distance; beyond it they keep unit length. With
    // k = 30, an offset of (15, 0) gives (0.5, 0) and (30, 40) gives (0.6, 0.8). The test for k >
    // 0 keeps a zero radius from being divided by.
    if (d <= k && k > 0) {
      XAxis = v.x / k;
      YAxis = v.y / k;
    } else {
      float len = v.Magnitude();
      XAxis = len > 0 ? v.x / len : 0;
      YAxis = len > 0 ? v.y / len : 0;
    }
    switch (_joystickType) {
      case JoystickType::DPad:
      case JoystickType::DPadBoundless: FourWay(); break;
      case JoystickType::DPadAndXPad:
      case JoystickType::DPadAndXpadBoundless:
        // Both axes above 0.2 make a diagonal: (0.9, 0.3) becomes (0.7, 0.7), while (0.95, 0.1)
        // goes to FourWay and becomes (1, 0).
        if (std::fabs(XAxis) > 0.2f && std::fabs(YAxis) > 0.2f) {
          XAxis = XAxis > 0 ? 0.7f : -0.7f;
          YAxis = YAxis > 0 ? 0.7f : -0.7f;
        } else {
          FourWay();
        }
        break;
      case JoystickType::XPad:
      case JoystickType::XPadBoundless:
        XAxis = XAxis > 0 ? 0.7f : -0.7f;
        YAxis = YAxis > 0 ? 0.7f : -0.7f;
        break;
      case JoystickType::Vertical:
      // The cleared axis is not made up for in the other: an offset direction of (0.6, 0.8) leaves
      // y at 0.8.
      case JoystickType::VerticalBoundless: XAxis = 0; break;
      case JoystickType::Horizontal:
      case JoystickType::HorizontalBoundless: YAxis = 0; break;
      default: break;
    }
    // Placed from the final axes, so the knob shows what callers read, not where the finger is.
    PlaceKnob({XAxis * k, YAxis * k});
  }
  UpdateDirection();
}

}  // namespace jk
