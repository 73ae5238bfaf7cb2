#pragma once
// The developer overlay: a canvas over everything with six containers at the corners and
// edges of the screen, each shown only while a panel sits in it. F3 shows and hides it.
#include <cstdint>

#include "platform/core/Component.h"

namespace jk {

class Canvas;
class DebugFPS;
class DebugScreen;
class GameObject;
class Image;
class RectTransform;
class Text;

class DebugController : public ComponentOf<DebugController> {
 public:
  enum class AnchorType : int32_t { TopLeft = 0, TopCenter = 1, TopRight = 2, BottomLeft = 3, BottomCenter = 4, BottomRight = 5 };
  static constexpr int kAnchors = 6;
  static bool IsTop(AnchorType a) { return static_cast<int>(a) <= 2; }
  // Left and right swap; the centres stay.
  static AnchorType Switched(AnchorType a);

  static DebugController* Instance() { return _instance; }

  void SetAnchorPosition(AnchorType anchor, RectTransform& panel);
  void SetAnchorPosition(AnchorType anchor, RectTransform& panel, Text& label);
  RectTransform* Container(AnchorType anchor) const { return _containerRectTransform[static_cast<int>(anchor)]; }
  bool OverlayShown() const;
  void SetOverlayShown(bool shown);

  // Editor-set.
  bool _displayBackgrounds = true;
  float _backgroundAlpha = 0.35f;
  // How far below the screen's top edge the top row sits, in the overlay's units: a game's
  // top bar (pause, score, coins) stays readable above the panels.
  float _topInset = 0;
  GameObject* _debugGO = nullptr;
  DebugScreen* _debugScreen = nullptr;
  DebugFPS* _debugFPS = nullptr;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void HideEmptyContainers();
  static inline DebugController* _instance = nullptr;
  RectTransform* _debugRectTransform = nullptr;
  GameObject* _containerGO[kAnchors] = {};
  RectTransform* _containerRectTransform[kAnchors] = {};
  Image* _containerImage[kAnchors] = {};
  Canvas* _debugCanvas = nullptr;
};

}  // namespace jk
