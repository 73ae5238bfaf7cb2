#pragma once
// An on-screen stick in the interface canvas: a base and a knob. While a finger (or the
// mouse) holds it during a round it gives two axes in -1..1 and, for the pad kinds, one of
// eight directions. The game's own controls are the tap and the swipe; this one is here for
// games and tests that want it.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace jk {

class Canvas;
class Image;
class RectTransform;

class JoystickController : public ComponentOf<JoystickController> {
 public:
  // The odd kinds are boundless: the finger may go any distance from the base.
  enum class JoystickType : int32_t {
    Basic = 0, BasicBoundless = 1, Horizontal = 2, HorizontalBoundless = 3, Vertical = 4, VerticalBoundless = 5,
    DPad = 6, DPadBoundless = 7, XPad = 8, XPadBoundless = 9, DPadAndXPad = 10, DPadAndXpadBoundless = 11,
  };
  enum class JoystickDirection : int32_t {
    None = 0, Up = 1, Down = 2, Left = 3, Right = 4,
    DiagonalUpRight = 5, DiagonalUpLeft = 6, DiagonalDownRight = 7, DiagonalDownLeft = 8,
  };
  static const char* Name(JoystickType t);
  static const char* Name(JoystickDirection d);

  static JoystickController* Instance() { return _instance; }

  float GetXAxis() const { return HasInput() ? XAxis : 0; }
  float GetYAxis() const { return HasInput() ? YAxis : 0; }
  bool HasInput() const { return _joystickEnabled && _playerIsTouchingJoystick; }
  JoystickDirection GetJoystickDirection() const { return _joystickDirection; }
  void EnableJoystick() { _joystickEnabled = true; }
  void DisableJoystick();
  // Changes the kind at run time (the test scene cycles through them), as creation would set it.
  void SetJoystickType(JoystickType type);
  JoystickType Type() const { return _joystickType; }
  float InputRadiusInPixels() const { return _inputRadiusInPixels; }

  // Editor-set.
  RectTransform* _joystickKnobRectTransform = nullptr;
  JoystickType _joystickType = JoystickType::Basic;
  float _knobMovementRadius = 60, _inputRadius = 180, _tapRadius = 180;
  bool _restrictInputStartToTap = false;
  bool _snapJoystickBaseToFirstTouch = false;
  bool _joystickEnabled = true;
  RectTransform* _debugTouchLocationRectTransform = nullptr;
  Image* _debugTouchLocationImage = nullptr;
  // The canvas whose scale turns radii into pixels when there is no screen manager's canvas.
  Canvas* _canvas = nullptr;

  float XAxis = 0, YAxis = 0;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;
  void OnCloned(const CloneMap& map) override;

 private:
  void Derive();
  void Reset();
  void FourWay();
  void UpdateDirection();
  Vector2 BasePosition() const;
  void MoveBase(Vector2 screen);
  void PlaceKnob(Vector2 offsetPx);
  static inline JoystickController* _instance = nullptr;
  bool _boundlessJoystick = false;
  Vector3 _originalPosition{0, 0, 0};
  bool _playerIsTouchingJoystick = false;
  JoystickDirection _joystickDirection = JoystickDirection::None;
  float _canvasScaleFactor = 1;
  float _tapRadiusInPixels = 0, _inputRadiusInPixels = 0, _knobMovementRadiusInPixels = 0;
  float _distanceBetweenTouchAndJoystick = 0;
  bool _enabledOnce = false;
};

}  // namespace jk
