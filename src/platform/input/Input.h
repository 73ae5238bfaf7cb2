#pragma once
// Touches with phases, as a phone reports them. In a desktop window the left mouse button
// is the first touch; Escape (and Android's back button) is the back key. Positions are
// game-screen pixels with the origin at the bottom-left, y up.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace jk {

enum class TouchPhase : int32_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;
  float deltaTime = 0;
  int tapCount = 1;
  TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode : int32_t { None = 0, Escape, Space, Return, Backspace, F3, Back = Escape };

class Input {
 public:
  static int TouchCount() { return static_cast<int>(_touches.size()); }
  static const Touch& GetTouch(int index) { return _touches.at(static_cast<size_t>(index)); }
  static const std::vector<Touch>& Touches() { return _touches; }
  static bool MultiTouchEnabled() { return _multiTouch; }
  static void SetMultiTouchEnabled(bool enabled) { _multiTouch = enabled; }
  // The first touch seen as a mouse, as the editor does.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector2 MousePosition() { return _mousePosition; }
  static bool GetKeyDown(KeyCode key);
  static bool GetKey(KeyCode key);

  // Engine and test side: raw events, applied at the start of the next frame.
  enum class RawKind : uint8_t { Down, Move, Up, Cancel };
  static void QueueTouch(RawKind kind, int fingerId, Vector2 screenPosition);
  static void QueueKey(KeyCode key, bool down);
  static void BeginFrame(float deltaTime);
  static void Reset();
  // No finger down or lifting, no key held or pressed, nothing typed or waiting to be read.
  static bool Quiet();
  // Text typed this frame (SDL text input), for focused input fields.
  static const std::string& TextInput() { return _text; }
  static void QueueText(const char* utf8);

 private:
  struct Raw { RawKind kind; int fingerId; Vector2 position; };
  struct Live {
    int fingerId; Vector2 position; Vector2 lastPosition;
    bool beganReported = false, moved = false, ended = false, canceled = false, endReported = false;
  };
  static inline std::vector<Touch> _touches;
  static inline std::vector<Raw> _raw;
  static inline std::vector<Live> _live;
  static inline bool _multiTouch = true;
  static inline Vector2 _mousePosition;
  static inline bool _mouseDown = false, _mousePressed = false, _mouseReleased = false;
  static inline std::vector<std::pair<KeyCode, bool>> _rawKeys;
  static inline bool _keyHeld[8] = {};
  static inline bool _keyDown[8] = {};
  static inline std::string _text, _pendingText;
};

}  // namespace jk
