/*
 * Registers a "joystick" scene whose builder lays out a camera, an event system and one canvas
 * with a virtual stick, a text readout, a touch marker and a button. The stick's tuning comes from
 * Settings and is written into its fields while its object is inactive. Once running, the readout
 * polls the stick in its own Update, while a press of the button changes the stick's kind. Both
 * find it through JoystickController::Instance() and do nothing when that is null.
 */
#include "app/JoystickScene.h"

#include <cstdio>
#include <string>

#include "game/JoystickController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"
#include "platform/core/Trace.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "ui/UiBuilder.h"

namespace jk {

namespace {

using Kind = JoystickController::JoystickType;

const UiBuilder kit{2, Color::White()};

// The stick's state as text, rewritten only when it changes.
class JoystickReadout : public ComponentOf<JoystickReadout> {
 public:
  Text* _text = nullptr;

 protected:
  // _text is assigned after AddComponent has returned, so it can still be null here and is checked
  // along with the stick.
  void Update() override {
    JoystickController* stick = JoystickController::Instance();
    if (!stick || !_text) return;
    char line[160];
    // snprintf cuts the text at 159 characters plus the terminator, so an overlong name is
    // shortened and cannot run past the buffer.
    std::snprintf(line, sizeof line, "%s\nX %.2f   Y %.2f\n%s%s", JoystickController::Name(stick->Type()),
                  static_cast<double>(stick->GetXAxis()), static_cast<double>(stick->GetYAxis()),
                  JoystickController::Name(stick->GetJoystickDirection()), stick->HasInput() ? "  (held)" : "");
    if (_text->GetText() != line) _text->SetText(line);
  }
};

// Exact match against the names of kinds 0 to 11. An unknown or misspelt name gives Basic, so a
// bad setting still yields a working kind. The 12 here and the one in the button's handler must
// change together with the enum.
Kind KindByName(const std::string& name) {
  for (int i = 0; i < 12; ++i)
    if (name == JoystickController::Name(static_cast<Kind>(i))) return static_cast<Kind>(i);
  return Kind::Basic;
}

void BuildJoystickScene(Scene&) {
  GameObject& cameraObject = GameObject::Create("MainCamera");
  cameraObject.transform().SetPosition({0, 0, -10});
  Camera& camera = cameraObject.AddComponent<Camera>();
  camera.SetBackgroundColor({0.36f, 0.56f, 0.36f, 1});
  GameObject::Create("EventSystem").AddComponent<EventSystem>();

  GameObject& canvasObject = GameObject::Create("UICanvas");
  Canvas& canvas = UiBuilder::ScaledCanvas(canvasObject, {320, 480});
  canvas.SetWorldCamera(&camera);
  Transform& c = canvasObject.transform();

  RectTransform& status = kit.Ui("StatusText", c);
  UiBuilder::Place(status, {0, 1}, {1, 1}, {10, -110}, {-10, -20});
  Text& readout = kit.Label("Text", status.transform(), "", 18, TextAnchor::UpperCenter, Color::White(), true);

  // The stick rests low in the middle; the marker sits on the canvas above it.
  GameObject& root = GameObject::Create("Joystick", &c);
  root.SetActive(false);  // wakes once its fields are set
  RectTransform& base = root.AddComponent<RectTransform>();
  // Both anchors are the same point, the bottom centre, so the size delta is the size itself and
  // does not stretch with the canvas.
  base.SetAnchors({0.5f, 0}, {0.5f, 0});
  base.SetSizeDelta({120, 120});
  base.SetAnchoredPosition({0, 130});
  kit.Picture(base, "joystick_base").SetRaycastTarget(false);
  RectTransform& knob = kit.Ui("JoystickKnob", base.transform());
  knob.SetSizeDelta({64, 64});
  kit.Picture(knob, "joystick_knob").SetRaycastTarget(false);
  // A child of the canvas and not of the base, so moving the base does not drag the marker along.
  RectTransform& marker = kit.Ui("DebugTouchLocation", c);
  marker.SetSizeDelta({14, 14});
  Image& markerImage = kit.Picture(marker, "page_dot_selected");
  markerImage.SetRaycastTarget(false);

  auto& stick = root.AddComponent<JoystickController>();
  stick._joystickKnobRectTransform = &knob;
  stick._joystickType = KindByName(Settings::GetString("JoystickController", "_joystickType", "Basic"));
  // The last argument is the fallback; 60 is half the base's width of 120.
  stick._knobMovementRadius = Settings::GetFloat("JoystickController", "_knobMovementRadius", 60);
  stick._inputRadius = Settings::GetFloat("JoystickController", "_inputRadius", 180);
  stick._tapRadius = Settings::GetFloat("JoystickController", "_tapRadius", 180);
  stick._restrictInputStartToTap = Settings::GetBool("JoystickController", "_restrictInputStartToTap", false);
  stick._snapJoystickBaseToFirstTouch = Settings::GetBool("JoystickController", "_snapJoystickBaseToFirstTouch", false);
  stick._joystickEnabled = Settings::GetBool("JoystickController", "_joystickEnabled", true);
  stick._debugTouchLocationRectTransform = &marker;
  stick._debugTouchLocationImage = &markerImage;
  stick._canvas = &canvas;
  root.SetActive(true);
  status.gameObject().AddComponent<JoystickReadout>()._text = &readout;

  RectTransform& next = kit.Ui("NextJoystickType", c);
  // Offsets from the top edge: 160 wide and 44 high, starting 6 units below the readout, whose box
  // ends at -110.
  UiBuilder::Place(next, {0.5f, 1}, {0.5f, 1}, {-80, -160}, {80, -116});
  Image& nextImage = kit.Sliced(next, "button_primary", 20);
  kit.Label("Text", next.transform(), "NEXT KIND", 16, TextAnchor::MiddleCenter, Color::White(), true);
  Button& button = next.gameObject().AddComponent<Button>();
  button.SetTargetGraphic(&nextImage);
  button.OnClick().AddPersistentListener([] {
    JoystickController* s = JoystickController::Instance();
    if (!s) return;
    // Steps round the ring, so kind 11 goes to (11 + 1) % 12 = 0. This needs the enum's values to
    // run from 0 without gaps. The trace below reads the type again and so names the new kind.
    s->SetJoystickType(static_cast<Kind>((static_cast<int>(s->Type()) + 1) % 12));
    Trace::Event("joystick_kind", {{"kind", JoystickController::Name(s->Type())}});
  });
}

}  // namespace

void RegisterJoystickScene() { SceneManager::Instance().Register("joystick", BuildJoystickScene); }

}  // namespace jk
