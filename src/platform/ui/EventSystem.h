#pragma once
// Turns the first touch into pointer events on the UI: down, up, click, begin drag, drag
// and end drag, sent to the top-most raycast target under the finger (UI drawn later
// wins) and bubbling up the hierarchy to the first object that handles them. A drag
// that starts on a button hands the gesture to the nearest drag handler above it (a
// scroll view) and the button's click is called off, as on a phone.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace jk {

struct PointerEventData {
  int pointerId = 0;
  Vector2 position;        // screen pixels, bottom-left origin
  Vector2 delta;
  Vector2 pressPosition;
  GameObject* pointerPress = nullptr;     // the handler that got pointer-down
  GameObject* rawPointerPress = nullptr;  // what was under the finger then
  GameObject* pointerDrag = nullptr;
  GameObject* pointerEnter = nullptr;
  GameObject* pointerCurrentRaycast = nullptr;
  bool dragging = false;
  bool eligibleForClick = false;
  bool useDragThreshold = true;  // a drag handler may start dragging at once (sliders)
  int clickCount = 0;
};

class IPointerDownHandler { public: virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData& e) = 0; };
class IPointerUpHandler { public: virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData& e) = 0; };
class IPointerClickHandler { public: virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData& e) = 0; };
class IPointerEnterHandler { public: virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(PointerEventData& e) = 0; };
class IPointerExitHandler { public: virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(PointerEventData& e) = 0; };
class IInitializePotentialDragHandler { public: virtual ~IInitializePotentialDragHandler() = default; virtual void OnInitializePotentialDrag(PointerEventData& e) = 0; };
class IBeginDragHandler { public: virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData& e) = 0; };
class IDragHandler { public: virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData& e) = 0; };
class IEndDragHandler { public: virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData& e) = 0; };
class ISelectHandler { public: virtual ~ISelectHandler() = default; virtual void OnSelect() = 0; };
class IDeselectHandler { public: virtual ~IDeselectHandler() = default; virtual void OnDeselect() = 0; };

namespace ExecuteEvents {
// Calls fn on every active, enabled handler of type H on the object; true if there was one.
template <class H, class F>
bool Execute(GameObject* go, F&& fn) {
  if (!go || go->IsDestroyed() || !go->ActiveInHierarchy()) return false;
  bool any = false;
  const auto& comps = go->Components();
  for (size_t i = 0; i < comps.size(); ++i) {  // a handler may add components
    Component* c = comps[i].get();
    auto* h = dynamic_cast<H*>(c);
    if (!h || !c->IsActiveAndEnabled()) continue;
    fn(*h);
    any = true;
  }
  return any;
}
// The object itself or the first parent with an active handler of type H.
template <class H>
GameObject* GetEventHandler(GameObject* go) {
  for (GameObject* g = go; g; g = g->transform().Parent() ? &g->transform().Parent()->gameObject() : nullptr) {
    for (auto& c : g->Components())
      if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled()) return g;
  }
  return nullptr;
}
template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* go, F&& fn) {
  GameObject* target = GetEventHandler<H>(go);
  if (target) Execute<H>(target, fn);
  return target;
}
}  // namespace ExecuteEvents

class EventSystem : public ComponentOf<EventSystem> {
 public:
  static EventSystem* Current();
  int PixelDragThreshold() const { return _dragThreshold; }
  void SetPixelDragThreshold(int px) { _dragThreshold = px < 0 ? 0 : px; }
  GameObject* CurrentSelectedGameObject() const { return _selected.Get(); }
  void SetSelectedGameObject(GameObject* go);
  // Whether this finger is on a raycast target: for the finger the UI follows, where it went
  // down; for any other, where it is now. Game code runs before the UI's event stage, so in
  // the frame a touch begins only the second answer is available, and it is the right one.
  bool IsPointerOverGameObject(int fingerId) const;

  // One frame of pointer events; the engine runs it in its UI-events stage.
  void Process();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Canvas;
  void Press(Vector2 position, int finger);
  void Move(Vector2 position);
  void Release(bool canceled);
  void Hover(GameObject* now);
  GameObject* RaycastObject(Vector2 position);
  void Refresh();  // pulls live objects out of the handles into _data

  int _dragThreshold = 10;
  bool _pressed = false;
  bool _overUi = false;
  int _finger = 0;
  PointerEventData _data;
  Ref<GameObject> _press, _rawPress, _drag, _enter;
  Ref<GameObject> _selected;
  bool _selecting = false;
  int _stageId = -1;
};

}  // namespace jk
