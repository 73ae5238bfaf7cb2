#pragma once
// A scroll view: the content moves inside the viewport under the finger, glides on with
// inertia when let go, and springs back (elastic) or stops (clamped) at the ends.
// The drag callbacks go to every handler on this object (a pager sitting next to it
// receives them too) and out through the three drag events.
#include <cstdint>

#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEvent.h"

namespace jk {

class ScrollRect : public ComponentOf<ScrollRect>,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  enum class MovementType : int32_t { Unrestricted = 0, Elastic = 1, Clamped = 2 };

  RectTransform* Content() const { return _content.Get(); }
  void SetContent(RectTransform* r) { _content = r; }
  // Defaults to the scroll view's own rectangle.
  RectTransform* Viewport() const;
  void SetViewport(RectTransform* r) { _viewport = r; }
  bool Horizontal() const { return _horizontal; }
  bool Vertical() const { return _vertical; }
  void SetHorizontal(bool v) { _horizontal = v; }
  void SetVertical(bool v) { _vertical = v; }
  MovementType GetMovementType() const { return _movement; }
  void SetMovementType(MovementType m) { _movement = m; }
  float Elasticity() const { return _elasticity; }
  void SetElasticity(float e) { _elasticity = e; }
  bool Inertia() const { return _inertia; }
  void SetInertia(bool v) { _inertia = v; }
  // Fraction of the speed kept after one second.
  float DecelerationRate() const { return _decelerationRate; }
  void SetDecelerationRate(float r) { _decelerationRate = Mathf::Clamp01(r); }
  // Canvas units per second, of the content's anchored position.
  Vector2 Velocity() const { return _velocity; }
  void SetVelocity(Vector2 v) { _velocity = v; }
  void StopMovement() { _velocity = {}; }
  bool Dragging() const { return _dragging; }

  // 0 at the left / bottom end, 1 at the right / top end.
  Vector2 NormalizedPosition() const;
  void SetNormalizedPosition(Vector2 v);
  float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
  float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float v) { SetNormalizedAxis(v, 0); }
  void SetVerticalNormalizedPosition(float v) { SetNormalizedAxis(v, 1); }

  UiEvent<Vector2>& OnValueChanged() { return _onValueChanged; }
  UiEvent<PointerEventData&>& OnBeginDragEvent() { return _onBeginDrag; }
  UiEvent<PointerEventData&>& OnDragEvent() { return _onDrag; }
  UiEvent<PointerEventData&>& OnEndDragEvent() { return _onEndDrag; }

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;

  // One step of inertia and elasticity (the frame calls it through Update).
  void StepMotion(float dt);

 protected:
  void Awake() override { RectTransform::Of(gameObject()); }
  void Update() override;
  void OnDisable() override;
  void OnCloned(const CloneMap& map) override;

 private:
  struct Bounds { Vector2 min, max; };
  // False, keeping the last bounds, while the window or the content cannot be measured.
  bool UpdateBounds();
  Vector2 CalculateOffset(Vector2 delta) const;
  void SetContentAnchoredPosition(Vector2 p);
  void SetNormalizedAxis(float v, int axis);

  Ref<RectTransform> _content, _viewport;
  bool _horizontal = true, _vertical = true;
  MovementType _movement = MovementType::Elastic;
  float _elasticity = 0.1f;
  bool _inertia = true;
  float _decelerationRate = 0.135f;
  Vector2 _velocity;
  bool _dragging = false;
  Vector2 _pointerStart, _contentStart;
  Vector2 _prevPosition;
  bool _havePrev = false;
  Bounds _view, _contentBounds, _prevView, _prevContent;
  UiEvent<Vector2> _onValueChanged;
  UiEvent<PointerEventData&> _onBeginDrag, _onDrag, _onEndDrag;
};

}  // namespace jk
