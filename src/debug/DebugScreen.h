#pragma once
// The on-screen log: the last few messages in the colour of their kind, in a corner of the
// overlay. Tapping it moves it to the other side.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "debug/DebugController.h"

namespace jk {

class Button;

class DebugScreen : public ComponentOf<DebugScreen> {
 public:
  using AnchorType = DebugController::AnchorType;

  void Log(std::string_view message) { Add(_normalColor, message); }
  void LogWarning(std::string_view message) { Add(_warningColor, message); }
  void LogError(std::string_view message) { Add(_errorColor, message); }
  void LogException(std::string_view message) { Add(_exceptionColor, message); }
  void ChangeAnchorPosition();
  // Oldest first, each already in its colour tags.
  const std::vector<std::string>& Messages() const { return _textArray; }
  Text* Label() const { return _text; }

  // Editor-set.
  AnchorType _anchor = AnchorType::TopLeft;
  std::string _fontAsset;
  int32_t _maxMessages = 4;
  float _fontSize = 6;
  std::string _normalColor = "<#FFFFFFFF>", _warningColor = "<#ECE058FF>", _errorColor = "<#F95B5BFF>",
              _exceptionColor = "<#E35BF9FF>";

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Add(const std::string& colorTag, std::string_view message);
  void Place();
  AnchorType _previousAnchor = AnchorType::TopLeft;
  RectTransform* _rectTransform = nullptr;
  Button* _button = nullptr;
  Text* _text = nullptr;
  std::vector<std::string> _textArray;
  DebugController* _debugController = nullptr;
  bool _created = false;
};

}  // namespace jk
