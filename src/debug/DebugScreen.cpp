/*
 * Keeps the newest messages as ready-made coloured entries and shows them joined in one label. The
 * four Log methods go through Add; a tap changes _anchor, and Update calls Place when it differs
 * from the anchor last used.
 */
#include "debug/DebugScreen.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace jk {

void DebugScreen::Awake() {
  if (!Enabled()) return;
  _debugController = GetComponent<DebugController>();
  if (!_debugController || !_debugController->Container(_anchor)) return;
  GameObject& g = GameObject::Create("Debug Screen", &gameObject().transform());
  _rectTransform = &g.AddComponent<RectTransform>();
  _text = &g.AddComponent<Text>();
  if (!_fontAsset.empty()) _text->SetFont(_fontAsset);
  _text->SetWordWrap(false);
  _text->SetFontSize(_fontSize);
  _button = &g.AddComponent<Button>();
  _button->SetTargetGraphic(_text);
  _button->SetTransition(Selectable::Transition::None);
  _button->OnClick().AddPersistentListener([this] { ChangeAnchorPosition(); });
  _created = true;
  Place();
}

// The log sits beyond the frame-rate panel: first in a bottom container, last in a top one.
void DebugScreen::Place() {
  _debugController->SetAnchorPosition(_anchor, *_rectTransform, *_text);
  if (DebugController::IsTop(_anchor)) _rectTransform->transform().SetAsLastSibling();
  else _rectTransform->transform().SetAsFirstSibling();
  _previousAnchor = _anchor;
}

void DebugScreen::Update() {
  if (_created && _anchor != _previousAnchor) Place();
}

void DebugScreen::ChangeAnchorPosition() {
  if (Enabled()) _anchor = DebugController::Switched(_anchor);
}

void DebugScreen::Add(const std::string& colorTag, std::string_view message) {
  if (!Enabled()) return;
  std::string entry;
  // The 9 covers the closing colour tag (8 characters) and the line break.
  entry.reserve(colorTag.size() + message.size() + 9);
  entry.append(colorTag).append(message).append("</color>\n");
  // With a limit of 4, the fifth message removes the first. The check for an empty list guards the
  // erase when the limit is 0 or less, in which case the list still holds one entry.
  if (!_textArray.empty() && static_cast<int>(_textArray.size()) >= _maxMessages) _textArray.erase(_textArray.begin());
  _textArray.push_back(std::move(entry));
  // Without a label the messages are still kept, and Messages() returns them.
  if (!_text) return;
  std::string joined;
  for (const std::string& e : _textArray) joined += e;
  _text->SetText(std::move(joined));
}

}  // namespace jk
