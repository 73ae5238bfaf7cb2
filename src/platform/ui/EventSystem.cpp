/*
 * Follows one finger at a time through a gesture: each frame Process either looks for a new touch
 * and hands it to Press, or passes the followed finger to Move and, once it lifts or vanishes, to
 * Release. Other fingers are ignored until then. The objects a gesture concerns live in handles
 * between frames; Refresh copies them into the raw pointers of _data, and runs again after
 * handlers that may have destroyed some of them.
 */
#include "platform/ui/EventSystem.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace jk {

namespace {
EventSystem* g_current = nullptr;

// A null b has no ancestors and gives false, so Hover to or from nothing covers the whole chain.
bool IsSelfOrAncestorOf(const GameObject* a, const GameObject* b) {
  for (const Transform* t = b ? &b->transform() : nullptr; t; t = t->Parent())
    if (&t->gameObject() == a) return true;
  return false;
}
GameObject* ParentOf(GameObject* g) {
  Transform* p = g->transform().Parent();
  return p ? &p->gameObject() : nullptr;
}
}  // namespace

EventSystem* EventSystem::Current() { return g_current; }

void EventSystem::OnEnable() {
  if (g_current && g_current != this) return;  // the first one runs the UI; a second one idles
  g_current = this;
  _stageId = Engine::Instance().AddStage(FrameStage::UIEvents, [this] { Process(); });
}

void EventSystem::OnDisable() {
  if (g_current != this) return;
  // Done while g_current is still set, so handlers that ask for Current() during the cancel still
  // find this object.
  if (_pressed) Release(true);
  Engine::Instance().RemoveStage(_stageId);
  _stageId = -1;
  g_current = nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
  if (_selecting || go == _selected.Get()) return;
  _selecting = true;  // a deselect handler that selects something else must not recurse
  GameObject* old = _selected.Get();
  // Stored before the handlers run, so both already see the new selection.
  _selected = go;
  ExecuteEvents::Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
  ExecuteEvents::Execute<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
  _selecting = false;
}

bool EventSystem::IsPointerOverGameObject(int fingerId) const {
  if (_pressed && fingerId == _finger) return _overUi;
  // The rectangles are still where the last frame drew them: what the finger landed on.
  for (const Touch& t : Input::Touches()) {
    if (t.fingerId != fingerId) continue;
    UiRaycastHit hit;
    return Canvas::RaycastAll(t.position, &hit);
  }
  return false;
}

GameObject* EventSystem::RaycastObject(Vector2 position) {
  UiRaycastHit hit;
  return Canvas::RaycastAll(position, &hit) ? hit.gameObject : nullptr;
}

void EventSystem::Refresh() {
  _data.pointerPress = _press.Get();
  _data.rawPointerPress = _rawPress.Get();
  _data.pointerDrag = _drag.Get();
  _data.pointerEnter = _enter.Get();
}

// Walks each chain from the object up to the root and skips what both share: going from a button's
// label to the button itself exits the label alone and enters nothing. During these events
// pointerEnter still names the old object.
void EventSystem::Hover(GameObject* now) {
  GameObject* old = _enter.Get();
  if (old == now) return;
  Refresh();
  for (GameObject* g = old; g; g = ParentOf(g))
    if (!IsSelfOrAncestorOf(g, now))
      ExecuteEvents::Execute<IPointerExitHandler>(g, [&](IPointerExitHandler& h) { h.OnPointerExit(_data); });
  for (GameObject* g = now; g; g = ParentOf(g))
    if (!IsSelfOrAncestorOf(g, old))
      ExecuteEvents::Execute<IPointerEnterHandler>(g, [&](IPointerEnterHandler& h) { h.OnPointerEnter(_data); });
  _enter = now;
  _data.pointerEnter = now;
}

void EventSystem::Press(Vector2 position, int finger) {
  _pressed = true;
  _finger = finger;
  // A fresh record also restores useDragThreshold, so a handler's opt-out lasts for one gesture.
  _data = PointerEventData{};
  _data.pointerId = finger;
  _data.position = _data.pressPosition = position;
  _data.eligibleForClick = true;
  GameObject* over = RaycastObject(position);
  _overUi = over != nullptr;
  _data.pointerCurrentRaycast = over;
  Hover(over);

  // Touching anything but the selected widget lets go of it (an open text field ends).
  if (ExecuteEvents::GetEventHandler<ISelectHandler>(over) != _selected.Get()) SetSelectedGameObject(nullptr);

  Refresh();
  GameObject* pressed =
      ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(over, [&](IPointerDownHandler& h) { h.OnPointerDown(_data); });
  // A widget without a pointer-down handler can still be clicked, since Release needs a pressed
  // object to compare with.
  if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
  _press = pressed;
  _rawPress = over;
  _drag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
  Refresh();
  // Sent before any movement, so the handler can clear useDragThreshold in time for the first
  // Move.
  if (_data.pointerDrag)
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(
        _data.pointerDrag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(_data); });
}

void EventSystem::Move(Vector2 position) {
  _data.delta = position - _data.position;
  _data.position = position;
  // A still finger sends nothing, and its hover stays as it was even if the UI moves beneath it.
  if (_data.delta.x == 0 && _data.delta.y == 0) return;
  GameObject* over = RaycastObject(position);
  _data.pointerCurrentRaycast = over;
  Hover(over);
  Refresh();
  GameObject* drag = _data.pointerDrag;
  if (!drag) return;
  if (!_data.dragging) {
    float t = static_cast<float>(_dragThreshold);
    // Measured from where the finger went down, so slow movement adds up. With a threshold of 10,
    // an offset of (6, 8) gives 100 >= 100 and starts the drag; (6, 7) gives 85 and does not.
    if (!_data.useDragThreshold || (_data.position - _data.pressPosition).SqrMagnitude() >= t * t) {
      ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(_data); });
      _data.dragging = true;
    }
  }
  if (!_data.dragging) return;
  Refresh();
  if (_data.pointerPress && _data.pointerPress != _data.pointerDrag) {
    // The drag belongs to something above the pressed widget: the press is called off.
    ExecuteEvents::Execute<IPointerUpHandler>(_data.pointerPress, [&](IPointerUpHandler& h) { h.OnPointerUp(_data); });
    _data.eligibleForClick = false;
    // With the press forgotten, later moves skip this block and Release sends neither a second
    // pointer-up nor a click.
    _press = nullptr;
    _rawPress = nullptr;
    Refresh();
  }
  if (_data.pointerDrag)
    ExecuteEvents::Execute<IDragHandler>(_data.pointerDrag, [&](IDragHandler& h) { h.OnDrag(_data); });
}

// The order is pointer-up, click, end drag; a canceled release leaves out only the click.
void EventSystem::Release(bool canceled) {
  Refresh();
  GameObject* over = _data.pointerCurrentRaycast = RaycastObject(_data.position);
  if (_data.pointerPress)
    ExecuteEvents::Execute<IPointerUpHandler>(_data.pointerPress, [&](IPointerUpHandler& h) { h.OnPointerUp(_data); });
  Refresh();
  GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
  // The finger must lift over the widget it pressed. One that handles both press and drag stays
  // eligible after dragging, and can tell by the dragging flag, cleared only further down.
  if (!canceled && _data.pointerPress && _data.pointerPress == clickHandler && _data.eligibleForClick) {
    _data.clickCount = 1;
    ExecuteEvents::Execute<IPointerClickHandler>(_data.pointerPress, [&](IPointerClickHandler& h) { h.OnPointerClick(_data); });
  }
  Refresh();
  if (_data.pointerDrag && _data.dragging)
    ExecuteEvents::Execute<IEndDragHandler>(_data.pointerDrag, [&](IEndDragHandler& h) { h.OnEndDrag(_data); });
  _data.dragging = false;
  _press = nullptr;
  _rawPress = nullptr;
  _drag = nullptr;
  _pressed = false;
  Hover(nullptr);  // a lifted finger hovers nothing
  _overUi = false;
}

void EventSystem::Process() {
  Canvas::UpdateChangedCanvases();
  const auto& touches = Input::Touches();
  if (!_pressed) {
    for (const Touch& t : touches) {
      // A finger already down when the last gesture ended starts nothing until it touches anew.
      if (t.phase != TouchPhase::Began) continue;
      Press(t.position, t.fingerId);
      break;
    }
    return;
  }
  const Touch* mine = nullptr;
  for (const Touch& t : touches)
    if (t.fingerId == _finger) mine = &t;
  if (!mine) {
    Release(true);  // the finger vanished (input reset, app paused)
    return;
  }
  // Runs on the final frame too, so Release tests the spot where the finger lifted.
  Move(mine->position);
  if (mine->phase == TouchPhase::Ended) Release(false);
  else if (mine->phase == TouchPhase::Canceled) Release(true);
}

}  // namespace jk
