/*
 * Turns events queued between frames into the touch, mouse and key state that is read during a
 * frame. The Queue methods only store, and BeginFrame applies the whole batch, so it must run
 * before the frame's readers. A finger keeps a Live record from its down until the frame after its
 * end was reported; the touch list is rebuilt from those records, and the mouse follows the first
 * touch in it.
 */
#include "platform/input/Input.h"

#include <algorithm>

namespace jk {

void Input::QueueTouch(RawKind kind, int fingerId, Vector2 screenPosition) {
  _raw.push_back({kind, fingerId, screenPosition});
}

void Input::QueueKey(KeyCode key, bool down) { _rawKeys.emplace_back(key, down); }

void Input::QueueText(const char* utf8) { _pendingText += utf8; }

void Input::BeginFrame(float deltaTime) {
  // Touches reported as ended or cancelled last frame are gone now.
  _live.erase(std::remove_if(_live.begin(), _live.end(), [](const Live& l) { return l.endReported; }), _live.end());
  // Taken before the queue is applied, so a delta spans the whole batch: from x 10, moves to 14
  // and 19 give one Moved touch with delta 9.
  for (Live& l : _live) {
    l.moved = false;
    l.lastPosition = l.position;
  }
  for (const Raw& r : _raw) {
    auto it = std::find_if(_live.begin(), _live.end(), [&](const Live& l) { return l.fingerId == r.fingerId; });
    switch (r.kind) {
      case RawKind::Down:
        if (it != _live.end()) break;  // a second down for a finger already down is noise
        _live.push_back({r.fingerId, r.position, r.position});
        break;
      case RawKind::Move:
        if (it == _live.end() || it->ended || it->canceled) break;
        it->position = r.position;
        it->moved = true;
        break;
      case RawKind::Up:
      case RawKind::Cancel:
        // The first end wins, so a finger is either ended or cancelled, never both.
        if (it == _live.end() || it->ended || it->canceled) break;
        it->position = r.position;
        (r.kind == RawKind::Up ? it->ended : it->canceled) = true;
        break;
    }
  }
  _raw.clear();

  _touches.clear();
  for (Live& l : _live) {
    Touch t;
    t.fingerId = l.fingerId;
    t.position = l.position;
    t.deltaPosition = l.beganReported ? l.position - l.lastPosition : Vector2{};
    t.deltaTime = deltaTime;
    // A touch that began and ended between two frames still shows Began first, End next frame.
    if (!l.beganReported) {
      t.phase = TouchPhase::Began;
      l.beganReported = true;
      l.lastPosition = l.position;
    } else if (l.ended || l.canceled) {
      t.phase = l.ended ? TouchPhase::Ended : TouchPhase::Canceled;
      l.endReported = true;
    } else if (l.moved && t.deltaPosition.SqrMagnitude() > 0) {
      t.phase = TouchPhase::Moved;
    } else {
      t.phase = TouchPhase::Stationary;
    }
    // With multi-touch off the hidden fingers still advance through their phases above, so one
    // that becomes first later can appear without a Began.
    if (_multiTouch || _touches.empty()) _touches.push_back(t);
  }

  bool wasDown = _mouseDown;
  _mouseDown = false;
  if (!_touches.empty()) {
    const Touch& first = _touches.front();
    _mousePosition = first.position;
    _mouseDown = first.phase != TouchPhase::Ended && first.phase != TouchPhase::Canceled;
  }
  _mousePressed = _mouseDown && !wasDown;
  _mouseReleased = !_mouseDown && wasDown;

  std::fill(std::begin(_keyDown), std::end(_keyDown), false);
  for (auto [key, down] : _rawKeys) {
    auto k = static_cast<size_t>(key);
    if (k >= 8) continue;
    // Only a change from up to down counts, so repeated downs give no new press. A key pressed and
    // released within one batch still shows as pressed, though no longer held.
    if (down && !_keyHeld[k]) _keyDown[k] = true;
    _keyHeld[k] = down;
  }
  _rawKeys.clear();
  _text.swap(_pendingText);
  _pendingText.clear();
}

bool Input::GetMouseButton(int button) { return button == 0 && _mouseDown; }
bool Input::GetMouseButtonDown(int button) { return button == 0 && _mousePressed; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && _mouseReleased; }

bool Input::GetKeyDown(KeyCode key) {
  auto k = static_cast<size_t>(key);
  return k < 8 && _keyDown[k];
}
bool Input::GetKey(KeyCode key) {
  auto k = static_cast<size_t>(key);
  return k < 8 && _keyHeld[k];
}

// A lifted finger still counts until the next BeginFrame drops its record.
bool Input::Quiet() {
  if (!_live.empty() || !_raw.empty() || !_rawKeys.empty() || !_text.empty() || !_pendingText.empty()) return false;
  return std::none_of(std::begin(_keyHeld), std::end(_keyHeld), [](bool b) { return b; }) &&
         std::none_of(std::begin(_keyDown), std::end(_keyDown), [](bool b) { return b; });
}

// Nothing held gets a release, and a finger still on the glass is ignored until its next down. The
// mouse position stays.
void Input::Reset() {
  _touches.clear();
  _raw.clear();
  _live.clear();
  _rawKeys.clear();
  std::fill(std::begin(_keyDown), std::end(_keyDown), false);
  std::fill(std::begin(_keyHeld), std::end(_keyHeld), false);
  _mouseDown = _mousePressed = _mouseReleased = false;
  _text.clear();
  _pendingText.clear();
  _multiTouch = true;
}

}  // namespace jk
