/*
 * Builds six anchored containers under one stretched root and moves panels between them. Awake
 * registers the instance and creates the containers switched off; SetAnchorPosition then switches
 * one on, parents a panel to it and switches off whichever is left empty. DebugScreen and DebugFPS
 * ask for a container in their own Awake, so this Awake has to run before theirs.
 */
#include "debug/DebugController.h"

#include "platform/core/Dump.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "util/RectTransformExtension.h"

namespace jk {

DebugController::AnchorType DebugController::Switched(AnchorType a) {
  switch (a) {
    case AnchorType::TopLeft: return AnchorType::TopRight;
    case AnchorType::TopRight: return AnchorType::TopLeft;
    case AnchorType::BottomLeft: return AnchorType::BottomRight;
    case AnchorType::BottomRight: return AnchorType::BottomLeft;
    default: return a;
  }
}

void DebugController::Awake() {
  // A second controller destroys its own object and leaves before building anything, so the first
  // one's containers stay in use.
  if (_instance && _instance != this) {
    GameObject::Destroy(&gameObject());
    return;
  }
  _instance = this;
  _debugCanvas = gameObject().GetComponentInChildren<Canvas>(true);
  if (_debugCanvas) _debugCanvas->SetWorldCamera(Camera::Main());
  // With no root object there are no containers: Container() then gives null and the panels do not
  // create themselves.
  if (!_debugGO) return;
  _debugRectTransform = &RectTransform::Of(*_debugGO);
  RectTransform& root = *_debugRectTransform;
  root.SetAnchoredPosition({0, 0});
  root.SetSizeDelta({0, 0});
  RectTransformExtension::SetStretchStretchAnchor(root);
  root.SetPivot({0.5f, 0.5f});
  root.SetLocalScale({1, 1, 1});

  // The three tables are indexed by AnchorType, so their order has to follow the enum: entry 3 is
  // the bottom left in each.
  static constexpr const char* kNames[kAnchors] = {"Top Left", "Top Center", "Top Right",
                                                    "Bottom Left", "Bottom Center", "Bottom Right"};
  static constexpr void (*kAnchor[kAnchors])(RectTransform&) = {
      RectTransformExtension::SetTopLeftAnchor,    RectTransformExtension::SetTopCenterAnchor,
      RectTransformExtension::SetTopRightAnchor,   RectTransformExtension::SetBottomLeftAnchor,
      RectTransformExtension::SetBottomCenterAnchor, RectTransformExtension::SetBottomRightAnchor};
  static constexpr Vector2 kPivot[kAnchors] = {{0, 1}, {0.5f, 1}, {1, 1}, {0, 0}, {0.5f, 0}, {1, 0}};
  for (int i = 0; i < kAnchors; ++i) {
    GameObject& g = GameObject::Create(kNames[i], &_debugGO->transform());
    RectTransform& r = g.AddComponent<RectTransform>();
    kAnchor[i](r);
    r.SetPivot(kPivot[i]);
    // An inset of 20 puts indices 0 to 2 at y = -20, below the top edge, while the bottom row
    // stays at 0.
    r.SetAnchoredPosition({0, IsTop(static_cast<AnchorType>(i)) ? -_topInset : 0});
    auto& layout = g.AddComponent<VerticalLayoutGroup>();
    layout.SetPadding({2, 2, 2, 2});
    layout.SetSpacing(1);
    layout.SetChildAlignment(TextAnchor::UpperLeft);
    layout.SetChildControlWidth(true);
    layout.SetChildControlHeight(true);
    layout.SetChildForceExpandWidth(true);
    layout.SetChildForceExpandHeight(true);
    auto& fitter = g.AddComponent<ContentSizeFitter>();
    fitter.SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fitter.SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    Image& image = g.AddComponent<Image>();
    image.SetColor({0, 0, 0, _backgroundAlpha});
    image.SetRaycastTarget(false);
    if (!_displayBackgrounds) image.SetEnabled(false);
    _containerGO[i] = &g;
    _containerRectTransform[i] = &r;
    _containerImage[i] = &image;
    g.SetActive(false);
  }
}

void DebugController::OnDestroy() {
  // A duplicate destroyed by Awake also ends up here and must not clear the pointer to the live
  // controller.
  if (_instance == this) _instance = nullptr;
}

void DebugController::Update() {
  // Works while the overlay is hidden as well: BuildDebugTools puts this component on the canvas's
  // parent, which SetOverlayShown leaves active.
  if (Input::GetKeyDown(KeyCode::F3)) SetOverlayShown(!OverlayShown());
}

bool DebugController::OverlayShown() const { return _debugCanvas && _debugCanvas->gameObject().ActiveSelf(); }

void DebugController::SetOverlayShown(bool shown) {
  if (_debugCanvas) _debugCanvas->gameObject().SetActive(shown);
}

void DebugController::SetAnchorPosition(AnchorType anchor, RectTransform& panel) {
  int i = static_cast<int>(anchor);
  if (i < 0 || i >= kAnchors || !_containerGO[i]) return;
  if (!_containerGO[i]->ActiveSelf()) _containerGO[i]->SetActive(true);
  panel.transform().SetParent(&_containerGO[i]->transform(), false);
  // Runs after the move, since the container the panel came from counts as empty once the panel
  // has left it.
  HideEmptyContainers();
}

void DebugController::SetAnchorPosition(AnchorType anchor, RectTransform& panel, Text& label) {
  switch (anchor) {
    case AnchorType::TopLeft:
    case AnchorType::BottomLeft:
    case AnchorType::BottomCenter: label.SetAlignment(TextAnchor::UpperLeft); break;
    default: label.SetAlignment(TextAnchor::UpperRight); break;
  }
  SetAnchorPosition(anchor, panel);
}

void DebugController::HideEmptyContainers() {
  for (GameObject* g : _containerGO)
    if (g && g->transform().ChildCount() == 0 && g->ActiveSelf()) g->SetActive(false);
}

}  // namespace jk
