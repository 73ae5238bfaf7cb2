/*
 * Creates the debug object from the settings while it is inactive, then activates it so that the
 * components' Awake finds their fields filled in. The components that work together sit on the
 * root, which lets them find one another with GetComponent, while the canvas and the containers'
 * parent are objects below it.
 */
#include "debug/DebugTools.h"

#include "debug/DebugController.h"
#include "debug/DebugException.h"
#include "debug/DebugFPS.h"
#include "debug/DebugFile.h"
#include "debug/DebugScreen.h"
#include "platform/core/GameObject.h"
#include "platform/core/Settings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"

namespace jk {

namespace {
DebugController::AnchorType Anchor(const char* component, DebugController::AnchorType fallback) {
  static constexpr const char* kNames[] = {"TopLeft", "TopCenter", "TopRight", "BottomLeft", "BottomCenter", "BottomRight"};
  // The fallback is used as an index, so it has to be one of the six anchors. Names match exactly:
  // "topleft" finds no entry and gives the fallback.
  std::string name = Settings::GetString(component, "_anchor", kNames[static_cast<int>(fallback)]);
  for (int i = 0; i < DebugController::kAnchors; ++i)
    if (name == kNames[i]) return static_cast<DebugController::AnchorType>(i);
  return fallback;
}
}  // namespace

GameObject& BuildDebugTools(bool withOverlay) {
  GameObject& root = GameObject::Create("DebugController");
  root.SetActive(false);  // wakes once its fields are set, also in a scene already running
  if (withOverlay) {
    GameObject& canvasObject = GameObject::Create("DebugCanvas", &root.transform());
    Canvas& canvas = canvasObject.AddComponent<Canvas>();
    canvas.SetSortingOrder(1000);  // over every screen and dialog
    auto& scaler = canvasObject.AddComponent<CanvasScaler>();
    scaler.SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    // Small reference units, so the panels' small text sizes read well on a phone.
    scaler.SetReferenceResolution(Settings::GetVector2("DebugController", "ReferenceResolution", {200, 300}));
    scaler.SetMatchWidthOrHeight(0.5f);
    GameObject& overlay = GameObject::Create("Debug", &canvasObject.transform());
    // The controller's Awake stretches this transform and makes its object the parent of the six
    // containers.
    overlay.AddComponent<RectTransform>();

    auto& controller = root.AddComponent<DebugController>();
    // These fallbacks repeat the field defaults in DebugController.h, so a changed default has to
    // be changed in both places.
    controller._displayBackgrounds = Settings::GetBool("DebugController", "_displayBackgrounds", true);
    controller._backgroundAlpha = Settings::GetFloat("DebugController", "_backgroundAlpha", 0.35f);
    controller._topInset = Settings::GetFloat("DebugController", "_topInset", 0);
    controller._debugGO = &overlay;

    // DebugScreen and DebugFPS look for a container as they wake, so the controller is added ahead
    // of them.
    auto& screen = root.AddComponent<DebugScreen>();
    // For the panels the fallback is the field's own default, which stays in the header alone. No
    // setting fills _fontAsset here; it stays empty, and DebugFPS wraps its text in bold tags.
    screen._anchor = Anchor("DebugScreen", screen._anchor);
    screen._maxMessages = Settings::GetInt("DebugScreen", "_maxMessages", screen._maxMessages);
    screen._fontSize = Settings::GetFloat("DebugScreen", "_fontSize", screen._fontSize);
    // DebugFile's dump section reads the on-screen messages through this pointer.
    controller._debugScreen = &screen;

    auto& fps = root.AddComponent<DebugFPS>();
    fps._anchor = Anchor("DebugFPS", fps._anchor);
    fps._updateInterval = Settings::GetFloat("DebugFPS", "_updateInterval", fps._updateInterval);
    fps._primaryFontSize = Settings::GetFloat("DebugFPS", "_primaryFontSize", fps._primaryFontSize);
    fps._secondaryFontSize = Settings::GetFloat("DebugFPS", "_secondaryFontSize", fps._secondaryFontSize);
    fps._fpsData = Settings::GetBool("DebugFPS", "_fpsData", fps._fpsData);
    fps._memory = Settings::GetBool("DebugFPS", "_memory", fps._memory);
    fps._platform = Settings::GetBool("DebugFPS", "_platform", fps._platform);
    fps._cpuModel = Settings::GetBool("DebugFPS", "_cpuModel", fps._cpuModel);
    fps._gpuModel = Settings::GetBool("DebugFPS", "_gpuModel", fps._gpuModel);
    fps._gpuApi = Settings::GetBool("DebugFPS", "_gpuApi", fps._gpuApi);
    fps._gpuSpec = Settings::GetBool("DebugFPS", "_gpuSpec", fps._gpuSpec);
    fps._ramSize = Settings::GetBool("DebugFPS", "_ramSize", fps._ramSize);
    fps._screenData = Settings::GetBool("DebugFPS", "_screenData", fps._screenData);
    fps._deviceModel = Settings::GetBool("DebugFPS", "_deviceModel", fps._deviceModel);
    controller._debugFPS = &fps;
  }
  // Outside the overlay branch: without an overlay, DebugException finds this file but no
  // DebugScreen, and writes to the file alone.
  auto& file = root.AddComponent<DebugFile>();
  file._maxMessages = Settings::GetInt("DebugFile", "_maxMessages", file._maxMessages);
  root.AddComponent<DebugException>();
  root.SetActive(true);
  return root;
}

}  // namespace jk
