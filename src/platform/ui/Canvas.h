#pragma once
// A screen-space canvas drawn over the world. Every frame, before the UI receives events
// and again before it is drawn, the root canvas takes the screen size and the scaler's
// factor, lays out its layout groups and fitters and puts every rectangle in place.
// Drawing and hit testing both walk the hierarchy in sibling order, so what is drawn
// later is on top and wins the touch.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace jk {

class Camera;
class Canvas;
class Graphic;
class Renderer;
class RectTransform;
struct UiDrawContext;

struct UiRaycastHit {
  Graphic* graphic = nullptr;
  GameObject* gameObject = nullptr;
  Canvas* canvas = nullptr;
};

class Canvas : public ComponentOf<Canvas> {
 public:
  static constexpr int kHotSlot = 1;
  int SortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int order);
  // Canvas units to screen pixels; set by a CanvasScaler on the same object if there is one.
  float ScaleFactor() const { return _scaleFactor; }
  void SetScaleFactor(float f);
  // The screen-space canvas draws in the main camera's viewport (the game's screen);
  // the camera is kept for code that asks for it.
  Camera* WorldCamera() const;
  void SetWorldCamera(Camera* c);

  bool IsRootCanvas() const;
  Canvas* RootCanvas();
  // Size of the canvas in its own units (the screen divided by the scale factor).
  Vector2 Size() const;

  // Rescales, lays out and places every rectangle of this root canvas now.
  void Rebuild();
  static void ForceUpdateCanvases();
  // The same for a root canvas only when its rectangles, texts, activity or the screen
  // changed since it was last laid out; the frame calls this before events and drawing.
  void RebuildIfChanged();
  static void UpdateChangedCanvases();
  void SetLayoutDirty() { _layoutDirty = true; }
  // How many times this canvas has been laid out.
  int LayoutCount() const { return _layoutCount; }
  // The top-most raycast target under a screen point (bottom-left pixels), over all canvases.
  static bool RaycastAll(Vector2 screen, UiRaycastHit* hit);
  // Enabled root canvases, highest sorting order first (later-enabled first on a tie).
  static const std::vector<Canvas*>& RootCanvasesTopFirst();
  // Screen size used for UI: the renderer's game screen.
  static Vector2 ScreenSize();
  // The part of it a canvas scaler sizes the interface for (a wider screen only adds room).
  static Vector2 LayoutScreenSize();

  void DrawNow(Renderer& renderer);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void RegisterPass();
  void UnregisterPass();
  void DrawNode(Transform& t, UiDrawContext& ctx);
  bool RaycastNode(Transform& t, Vector2 screen, UiRaycastHit* hit);

  int _sortingOrder = 0;
  float _scaleFactor = 1;
  Ref<Camera> _camera;
  int _passId = -1;
  Renderer* _passRenderer = nullptr;
  uint64_t _enableSerial = 0;
  bool _layoutDirty = true;
  int _layoutCount = 0;
  Vector2 _laidOutScreen{-1, -1};
  float _laidOutScale = 0;
  uint32_t _laidOutVersion = 0;  // the canvas transform's, after it was last put in place
};

}  // namespace jk
