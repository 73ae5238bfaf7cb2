/*
 * Implements two widgets, a drop-down and a single-line text field. Opening the drop-down builds a
 * temporary list on a root canvas of its own, with rows whose clicks set the value and close it;
 * Hide destroys the list and clears the handles to it. The text field passes text through one
 * filter, Append, and stores it through Assign, which refreshes the display and notifies
 * listeners. While focused, its Update turns keyboard input into edits and moves the caret, and
 * focus ends through DeactivateInputField whichever way it is lost.
 */
#include "platform/ui/Dropdown.h"

#include <SDL.h>

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"

namespace jk {

namespace {
RectTransform& MakeUi(const std::string& name, Transform* parent) {
  GameObject& g = GameObject::Create(name, parent);
  return g.AddComponent<RectTransform>();
}
void Stretch(RectTransform& rt) {
  rt.SetAnchors({0, 0}, {1, 1});
  rt.SetSizeDelta({0, 0});
  rt.SetAnchoredPosition({0, 0});
}
// The list sits above every other canvas.
constexpr int kListSortingOrder = 30000;
}  // namespace

// ---- drop-down ------------------------------------------------------------------

void Dropdown::Awake() {
  Selectable::Awake();
  RefreshShownValue();
}

// The list is a separate root object, not a child, so it would stay on screen if it were not
// closed here.
void Dropdown::OnDisable() {
  Selectable::OnDisable();
  Hide();
}

// Listeners in the open list capture this, so the list has to go along with the drop-down.
void Dropdown::OnDestroy() { Hide(); }

void Dropdown::OnCloned(const CloneMap& map) {
  Selectable::OnCloned(map);
  _caption = map.Remap(_caption.Get());
  _captionImage = map.Remap(_captionImage.Get());
  _list = nullptr;  // the template's open list is not the copy's
  _listScroll = nullptr;
  _content = _handle = nullptr;
  _fadeTop = _fadeBottom = nullptr;
  _items.clear();
}

void Dropdown::SetCaptionText(Text* t) {
  _caption = t;
  RefreshShownValue();
}
void Dropdown::SetCaptionImage(Image* i) {
  _captionImage = i;
  RefreshShownValue();
}

// A shorter option list can pull the value down, and this happens without notifying: value 5 with
// three new options becomes 2.
void Dropdown::SetOptions(std::vector<OptionData> options) {
  _options = std::move(options);
  _value = Clamp(_value);
  RefreshShownValue();
}
void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const auto& t : texts) _options.push_back({t, nullptr});
  RefreshShownValue();
}
void Dropdown::ClearOptions() {
  _options.clear();
  _value = 0;
  RefreshShownValue();
}

// Gives 0 for an empty list, so _value is not an index by itself: readers check that options exist
// first.
int Dropdown::Clamp(int v) const {
  if (_options.empty()) return 0;
  return std::clamp(v, 0, static_cast<int>(_options.size()) - 1);
}

void Dropdown::SetValueWithoutNotify(int v) {
  _value = Clamp(v);
  RefreshShownValue();
}

// Listeners hear only of real changes, compared after clamping. With three options and value 2,
// asking for 9 clamps to 2 and stays silent.
void Dropdown::SetValue(int v) {
  int nv = Clamp(v);
  if (nv == _value) return;
  SetValueWithoutNotify(nv);
  _onValueChanged.Invoke(_value);
}

void Dropdown::RefreshShownValue() {
  const OptionData* o = _options.empty() ? nullptr : &_options[static_cast<size_t>(_value)];
  if (Text* t = _caption.Get()) t->SetText(o ? o->text : std::string());
  if (Image* i = _captionImage.Get()) {
    i->SetSprite(o ? o->image : nullptr);
    // With no sprite the image is switched off, as it would otherwise show as a plain rectangle.
    i->SetEnabled(o && o->image);
  }
}

RectTransform* Dropdown::ItemRect(int index) const {
  if (index < 0 || index >= static_cast<int>(_items.size())) return nullptr;
  return _items[static_cast<size_t>(index)].Get();
}

void Dropdown::OnPointerClick(PointerEventData&) {
  if (!IsInteractable()) return;
  Show();
}

// Does nothing while a list is open, so a second click cannot stack another. The geometry is
// worked out in the list canvas's units first, then the panel, mask, content and rows are built
// from it.
void Dropdown::Show() {
  if (_list || !IsActiveAndEnabled() || _options.empty()) return;
  Canvas* own = nullptr;
  for (Transform* t = &transform(); t; t = t->Parent())
    if (auto* c = t->gameObject().GetComponent<Canvas>(); c && c->IsActiveAndEnabled()) own = c;
  float scale = own ? own->ScaleFactor() : 1.0f;
  // A drop-down on a panel that is shrunk to fit the screen opens a list shrunk alike, so
  // the options look like the caption they replace.
  Vector2 corners[4];
  rectTransform().GetWorldCorners(corners);
  // Corner 0 is the bottom left, 1 the top left and 3 the bottom right, in screen pixels. A
  // caption 200 units wide that spans 100 pixels gives a scale of 0.5. An empty or mirrored
  // rectangle keeps the canvas's factor.
  if (float w = rectTransform().Size().x; w > 0 && corners[3].x > corners[0].x) scale = (corners[3].x - corners[0].x) / w;

  GameObject& root = GameObject::Create("Dropdown List");
  _list = &root;
  auto& canvas = root.AddComponent<Canvas>();
  canvas.SetSortingOrder(kListSortingOrder);
  auto& scaler = root.AddComponent<CanvasScaler>();
  scaler.SetScaleFactor(scale);
  // The scaler joined after the canvas, so this rebuild brings in its factor before children are
  // added.
  canvas.Rebuild();

  // A clear full-screen blocker under the list: a tap outside closes without choosing.
  RectTransform& blocker = MakeUi("Blocker", &root.transform());
  Stretch(blocker);
  // Fully transparent, but still a graphic for the hit test to find. It is created before the
  // panel, so the panel lies above it and gets touches first.
  blocker.gameObject().AddComponent<Image>().SetColor({0, 0, 0, 0});
  auto& blockerButton = blocker.gameObject().AddComponent<Button>();
  blockerButton.SetTransition(Selectable::Transition::None);
  blockerButton.OnClick().AddListener([this] { Hide(); });

  // Below the drop-down, or above it when there is more room there, and never closer to
  // the screen's edges than the margin: a list too long for the room scrolls.
  Vector2 screen = Canvas::ScreenSize();
  // Screen pixels to list units measured from the screen's centre. On a 1000 pixel wide screen at
  // scale 2, x = 700 becomes (700 - 500) / 2 = 100.
  auto toList = [&](Vector2 p) { return (p - screen * 0.5f) / scale; };
  Vector2 bottomLeft = toList(corners[0]), topLeft = toList(corners[1]);
  Vector2 half = screen * 0.5f / scale;
  float margin = _style.screenMargin;
  float width = std::min((corners[3].x - corners[0].x) / scale, std::max(0.0f, 2 * (half.x - margin)));
  // The inner max keeps the upper bound from dropping below the lower one, which std::clamp
  // requires, when the screen is narrower than its margins.
  float left = std::clamp(bottomLeft.x, -half.x + margin, std::max(-half.x + margin, half.x - margin - width));
  float contentHeight = _style.itemHeight * static_cast<float>(_options.size());
  // Panel art has soft edges; the options scroll inside them, not over them.
  Vector2 inset{4, 6};
  // Positions count from the centre, so adding half the height gives the distance to the bottom
  // edge. With half.y 400, the caption's bottom at -100 and margin 10, the room is -100 + 400 - 10
  // - 12 = 278.
  float roomBelow = bottomLeft.y + half.y - margin - 2 * inset.y;
  float roomAbove = half.y - margin - topLeft.y - 2 * inset.y;
  float wanted = std::min(contentHeight, _style.maxHeight);
  bool below = roomBelow >= wanted || roomBelow >= roomAbove;
  // At least one row high even where neither side has room for it.
  float height = std::min(wanted, std::max(below ? roomBelow : roomAbove, _style.itemHeight));
  if (contentHeight > height + 0.5f && _style.itemHeight > 0) {
    // A window that hides options ends partway through one, so the cut shows there is more.
    float rows = height / _style.itemHeight;
    float whole = std::floor(rows);
    // With rows of 40 and a height of 200, exactly 5 rows fit, so the window shrinks to 4.5 rows,
    // or 180. A height of 232 is 5.8 rows and becomes 5.5, or 220. Both adjustments only shrink
    // the window, so it still fits the room found above.
    if (rows - whole < 0.3f && whole >= 2) height = (whole - 0.5f) * _style.itemHeight;
    else if (rows - whole > 0.7f) height = (whole + 0.5f) * _style.itemHeight;
  }

  RectTransform& panel = MakeUi("List", &root.transform());
  // The pivot is the edge that meets the caption, so the panel grows away from it: down from the
  // top edge, or up from the bottom one.
  panel.SetPivot({0, below ? 1.0f : 0.0f});
  panel.SetSizeDelta({width, height + 2 * inset.y});
  panel.SetAnchoredPosition({left, below ? bottomLeft.y : topLeft.y});
  auto& bg = panel.gameObject().AddComponent<Image>();
  bg.SetSprite(_style.background);
  bg.SetType(_style.background ? Image::Type::Sliced : Image::Type::Simple);
  bg.SetColor(_style.backgroundColor);
  RectTransform& viewport = MakeUi("Viewport", &panel.transform());
  Stretch(viewport);
  viewport.SetSizeDelta({-2 * inset.x, -2 * inset.y});
  viewport.gameObject().AddComponent<RectMask2D>();
  auto& scroll = panel.gameObject().AddComponent<ScrollRect>();
  scroll.SetHorizontal(false);
  scroll.SetViewport(&viewport);
  _listScroll = &scroll;

  RectTransform& content = MakeUi("Content", &viewport.transform());
  content.SetAnchors({0, 1}, {1, 1});
  // Content hangs from the viewport's top, so a positive y position scrolls it up and reveals
  // later rows.
  content.SetPivot({0.5f, 1});
  content.SetSizeDelta({0, contentHeight});
  content.SetAnchoredPosition({0, 0});
  scroll.SetContent(&content);

  Text* caption = _caption.Get();
  // The style's size wins, then the caption's, then 18 when there is no caption.
  float fontSize = _style.fontSize > 0 ? _style.fontSize : caption ? caption->FontSize() : 18.0f;
  _items.clear();
  for (size_t i = 0; i < _options.size(); ++i) {
    RectTransform& item = MakeUi("Item " + std::to_string(i) + ": " + _options[i].text, &content.transform());
    item.SetAnchors({0, 1}, {1, 1});
    item.SetPivot({0.5f, 1});
    item.SetSizeDelta({0, _style.itemHeight});
    // Rows are placed by hand, not by a layout group: with a height of 40, row 3 sits at -120.
    item.SetAnchoredPosition({0, -_style.itemHeight * static_cast<float>(i)});
    auto& itemBg = item.gameObject().AddComponent<Image>();
    itemBg.SetColor(static_cast<int>(i) == _value ? _style.selectedItemColor : _style.itemColor);
    auto& button = item.gameObject().AddComponent<Button>();
    int index = static_cast<int>(i);
    // Choosing the current option again notifies nobody but still closes the list. The index is
    // captured by value, since the loop variable is gone by the time of the click.
    button.OnClick().AddListener([this, index] {
      SetValue(index);
      Hide();
    });
    RectTransform& label = MakeUi("Item Label", &item.transform());
    Stretch(label);
    label.SetSizeDelta({-2 * _style.padding, 0});
    auto& text = label.gameObject().AddComponent<Text>();
    text.SetText(_options[i].text);
    text.SetFontSize(fontSize);
    text.SetColor(_style.textColor);
    text.SetAlignment(TextAnchor::MiddleLeft);
    text.SetWordWrap(false);
    text.SetSupportRichText(false);
    // The label covers the row and would otherwise take the touch meant for the button's own
    // object.
    text.SetRaycastTarget(false);
    _items.emplace_back(&item);
  }
  // Open with the chosen option in view, the window's top on a row's edge so that the cut
  // row, where there is one, is the last: part of its text still shows there.
  float top = _style.itemHeight * static_cast<float>(_value) - (height - _style.itemHeight) * 0.5f;
  if (_style.itemHeight > 0) top = std::round(top / _style.itemHeight) * _style.itemHeight;
  // Ten rows of 40 in a window of 180 with value 7: 280 - 70 = 210 rounds to 200, within the limit
  // of 220, so row 7 at 280..320 is in view. For value 9 rounding gives 280, and the clamp to 220
  // puts the cut at the top instead.
  top = std::clamp(top, 0.0f, std::max(0.0f, contentHeight - height));
  content.SetAnchoredPosition({0, top});
  _content = &content;
  // Kept for UpdateScrollCues and set before BuildScrollCues, which calls it.
  _viewHeight = height;
  if (contentHeight > height + 0.5f) BuildScrollCues(panel, viewport, inset);
  canvas.Rebuild();
}

// Adds the fades and scrollbar, called only when the content is taller than the window. The fades
// belong to the viewport rather than the content, so they stay put while the rows scroll.
void Dropdown::BuildScrollCues(RectTransform& panel, RectTransform& viewport, Vector2 inset) {
  // Over the options, so they are drawn last and let every touch through.
  auto fade = [&](const char* name, Sprite* art, bool top) -> Image* {
    // A style without this art simply has no fade, and UpdateScrollCues skips the null handle.
    if (!art) return nullptr;
    RectTransform& rt = MakeUi(name, &viewport.transform());
    rt.SetAnchors({0, top ? 1.0f : 0.0f}, {1, top ? 1.0f : 0.0f});
    rt.SetPivot({0.5f, top ? 1.0f : 0.0f});
    rt.SetSizeDelta({0, _style.fadeHeight});
    rt.SetAnchoredPosition({0, 0});
    auto& image = rt.gameObject().AddComponent<Image>();
    image.SetSprite(art);
    image.SetColor(_style.fadeColor);
    image.SetRaycastTarget(false);
    return &image;
  };
  _fadeTop = fade("Fade Top", _style.fadeTop, true);
  _fadeBottom = fade("Fade Bottom", _style.fadeBottom, false);

  RectTransform& track = MakeUi("Scrollbar", &panel.transform());
  track.SetAnchors({1, 0}, {1, 1});
  track.SetPivot({1, 0.5f});
  // The panel is the window height plus 12 and this takes off 18, leaving the window height less
  // 6. UpdateScrollCues computes the same length from _viewHeight, so the two must change
  // together.
  track.SetSizeDelta({_style.scrollHandleWidth, -2 * inset.y - 6});
  track.SetAnchoredPosition({-inset.x - 3, 0});
  RectTransform& handle = MakeUi("Handle", &track.transform());
  handle.SetAnchors({0, 1}, {1, 1});
  handle.SetPivot({0.5f, 1});
  auto& image = handle.gameObject().AddComponent<Image>();
  image.SetSprite(_style.scrollHandle);  // none: a plain bar
  image.SetType(_style.scrollHandle ? Image::Type::Sliced : Image::Type::Simple);
  image.SetColor(_style.scrollHandleColor);
  image.SetRaycastTarget(false);
  _handle = &handle;
  // Sets the first state by hand, as the listener below only runs on later scrolling.
  UpdateScrollCues();
  _listScroll->OnValueChanged().AddListener([this](Vector2) { UpdateScrollCues(); });
}

void Dropdown::UpdateScrollCues() {
  RectTransform* content = _content.Get();
  RectTransform* handle = _handle.Get();
  if (!content || !handle) return;
  float contentHeight = _style.itemHeight * static_cast<float>(_options.size());
  // At least 1, so the division below cannot be by zero.
  float travel = std::max(1.0f, contentHeight - _viewHeight);
  float top = content->AnchoredPosition().y;
  float track = _viewHeight - 6;  // the scrollbar's own inset
  // The handle covers the visible share of the track, but at least 16 units, or the whole track if
  // that is shorter. A content of 400 in a window of 180 has a track of 174 and a handle of 174 *
  // 180 / 400 = 78.3.
  float length = std::max(std::min(track, 16.0f), track * _viewHeight / contentHeight);
  float along = std::clamp(top / travel, 0.0f, 1.0f);
  handle->SetSizeDelta({0, length});
  // The handle hangs from the track's top and moves down by its share of the free length. In that
  // example, top = 200 of a travel of 220 puts it at about -87.
  handle->SetAnchoredPosition({0, -along * (track - length)});
  // Each fade shows only while rows are hidden on its side; half a unit of slack ignores rounding
  // at the ends.
  if (Image* f = _fadeTop.Get()) f->SetEnabled(top > 0.5f);
  if (Image* f = _fadeBottom.Get()) f->SetEnabled(top < travel - 0.5f);
}

// May be called with no list open, and is called again by OnDisable and OnDestroy. Clearing _list
// is what lets Show open a new one.
void Dropdown::Hide() {
  if (GameObject* list = _list.Get()) GameObject::Destroy(list);
  _list = nullptr;
  _listScroll = nullptr;
  _content = nullptr;
  _handle = nullptr;
  _fadeTop = _fadeBottom = nullptr;
  _items.clear();
}

// ---- input field ------------------------------------------------------------------

namespace {
// Counts characters by skipping UTF-8 continuation bytes, those of the form 10xxxxxx, so a
// two-byte letter counts once.
size_t Utf8Length(std::string_view s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80 ? 1 : 0;
  return n;
}
}  // namespace

// Adds the typed characters that the content type accepts, one whole UTF-8 character at a time,
// until the limit; 0 means no limit. With an empty current text it doubles as a filter for
// complete strings.
std::string InputField::Append(ContentType type, std::string_view current, std::string_view typed, int limit) {
  std::string out(current);
  size_t count = Utf8Length(out);
  size_t i = 0;
  while (i < typed.size()) {
    unsigned char c = static_cast<unsigned char>(typed[i]);
    // The lead byte tells the length: 0xE2 >> 4 is 14, so three bytes. A stray continuation byte
    // is taken as one, so the loop moves on.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    // A sequence cut off at the end of the input is shortened to what is there.
    len = std::min(len, typed.size() - i);
    std::string_view ch = typed.substr(i, len);
    i += len;
    if (limit > 0 && count >= static_cast<size_t>(limit)) break;
    bool ok;
    bool digit = c >= '0' && c <= '9';
    switch (type) {
      case ContentType::IntegerNumber:
        // A minus only in front, once; nothing may go before it.
        ok = digit || (c == '-' && out.empty());
        break;
      case ContentType::DecimalNumber:
        // The checks look at what was accepted so far, so "1.2.3" comes out as "1.23".
        ok = digit || (c == '-' && out.empty()) || (c == '.' && out.find('.') == std::string::npos);
        break;
      case ContentType::Pin: ok = digit; break;
      case ContentType::Alphanumeric: ok = digit || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); break;
      // Only the first byte is judged, so characters beyond ASCII pass as a whole.
      default: ok = c >= 0x20 && c != 0x7F; break;  // single line: no breaks or control codes
    }
    // Refused characters are skipped and use up none of the limit: "a1b2c3" as an integer with
    // limit 3 gives "123".
    if (!ok) continue;
    out.append(ch);
    ++count;
  }
  return out;
}

void InputField::Awake() {
  Selectable::Awake();
  ShowText();
}

void InputField::OnCloned(const CloneMap& map) {
  Selectable::OnCloned(map);
  _textComponent = map.Remap(_textComponent.Get());
  _placeholder = map.Remap(_placeholder.Get());
  _caret = map.Remap(_caret.Get());
  // The copy did not start text input itself, so it must not act as the focused field.
  _focused = false;
}

void InputField::SetTextComponent(Text* t) {
  _textComponent = t;
  if (t) t->SetSupportRichText(false);  // what is typed is shown as typed
  ShowText();
}
void InputField::SetPlaceholder(Graphic* g) {
  _placeholder = g;
  ShowText();
}
void InputField::SetCharacterLimit(int limit) {
  _limit = std::max(0, limit);
  // Filters the present text again under the new rule, which may shorten it and notify listeners.
  // SetContentType does the same.
  Assign(Append(_type, "", _text, _limit), true);
}
void InputField::SetContentType(ContentType t) {
  _type = t;
  Assign(Append(_type, "", _text, _limit), true);
}

// The stored text and the display are both current before listeners run, so they can read the
// field back. Unchanged text is shown again but not announced.
void InputField::Assign(std::string text, bool notify) {
  if (text == _text) {
    ShowText();
    return;
  }
  _text = std::move(text);
  ShowText();
  if (notify) _onValueChanged.Invoke(_text);
}

void InputField::SetText(std::string_view text) { Assign(Append(_type, "", text, _limit), true); }
void InputField::SetTextWithoutNotify(std::string_view text) { Assign(Append(_type, "", text, _limit), false); }

int InputField::CaretPosition() const { return static_cast<int>(Utf8Length(_text)); }

void InputField::ShowText() {
  if (Text* t = _textComponent.Get()) t->SetText(_type == ContentType::Password ? std::string(Utf8Length(_text), '*') : _text);
  if (Graphic* p = _placeholder.Get()) p->SetEnabled(_text.empty());
}

void InputField::ActivateInputField() {
  if (_focused || !IsInteractable()) return;
  _focused = true;
  _focusTime = Time::UnscaledTime();
  // Selecting comes before SDL_StartTextInput: if it deselects another field, that field's
  // OnDeselect stops text input and would otherwise cancel this one's.
  if (EventSystem* es = EventSystem::Current()) es->SetSelectedGameObject(&gameObject());
  jk::Rect r = rectTransform().ScreenBounds();
  float h = Canvas::ScreenSize().y;
  // SDL counts from the top of the screen, the UI from the bottom: on a height of 800, a field at
  // y = 100 and 50 high starts at 800 - 150 = 650.
  SDL_Rect area{static_cast<int>(r.x), static_cast<int>(h - r.yMax()), static_cast<int>(r.width), static_cast<int>(r.height)};
  SDL_SetTextInputRect(&area);
  SDL_StartTextInput();  // phones show their keyboard
  // Made on first focus and kept for later ones. It ignores touches so that a tap on it reaches
  // the field.
  if (!_caret && _textComponent) {
    RectTransform& caret = MakeUi("Caret", &transform());
    caret.gameObject().AddComponent<Image>().SetRaycastTarget(false);
    _caret = &caret.gameObject();
  }
  PlaceCaret();
}

void InputField::DeactivateInputField() {
  if (!_focused) return;
  // Cleared before the callbacks, so a nested call, such as OnDeselect during a selection change,
  // returns at once and the end of editing is announced once.
  _focused = false;
  SDL_StopTextInput();
  if (GameObject* c = _caret.Get()) c->SetActive(false);
  _onEndEdit.Invoke(_text);
}

void InputField::OnPointerClick(PointerEventData&) {
  if (!IsInteractable()) return;
  ActivateInputField();
}

void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::OnDisable() {
  Selectable::OnDisable();
  DeactivateInputField();
}

void InputField::Update() {
  if (!_focused) return;
  if (!IsInteractable()) {
    DeactivateInputField();
    return;
  }
  const std::string& typed = Input::TextInput();
  // Typing and Backspace in the same frame work on one copy, so listeners get a single change with
  // the final text.
  std::string next = _text;
  if (!typed.empty()) next = Append(_type, next, typed, _limit);
  if (Input::GetKeyDown(KeyCode::Backspace) && !next.empty()) {
    // Steps back over continuation bytes to the start of the last character, so Backspace removes
    // it whole and leaves valid UTF-8.
    size_t i = next.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(next[i]) & 0xC0) == 0x80) --i;
    next.resize(i);
  }
  if (next != _text) Assign(std::move(next), true);
  if (Input::GetKeyDown(KeyCode::Return)) {
    DeactivateInputField();
    // An end-edit listener may already have selected something else, so the selection is cleared
    // only if it is still this field.
    if (EventSystem* es = EventSystem::Current(); es && es->CurrentSelectedGameObject() == &gameObject())
      es->SetSelectedGameObject(nullptr);
    return;
  }
  PlaceCaret();
}

void InputField::PlaceCaret() {
  GameObject* caretObject = _caret.Get();
  Text* text = _textComponent.Get();
  if (!caretObject || !text) return;
  // Blinks at the usual rate, visible first.
  bool on = std::fmod(Time::UnscaledTime() - _focusTime, 1.06) < 0.53;
  caretObject->SetActive(_focused);
  auto* img = caretObject->GetComponent<Image>();
  // Blinking changes only the alpha; the object stays active for as long as the field has focus.
  if (img) img->SetColor({_caretColor.r, _caretColor.g, _caretColor.b, on ? _caretColor.a : 0.0f});
  // After the last character of the (single-line) text, in the field's own space.
  RectTransform& tr = text->rectTransform();
  jk::Rect r = tr.GetRect();
  Vector2 size = text->TextSize();
  Vector2 align = AnchorToPivot(text->Alignment());
  // The text's left edge depends on its alignment, then its width and a gap of 1 are added. For a
  // rectangle from -100 to 100 and text 60 wide, left alignment gives -39 and centred gives -100 +
  // 70 + 60 + 1 = 31.
  float x = r.x + (r.width - size.x) * align.x + size.x + 1;
  float lineHeight = text->FontSize() * 1.2f;
  float y = r.y + (r.height - size.y) * align.y + size.y * 0.5f;
  // Text with no height has no middle line to follow, so the alignment point of the rectangle is
  // used.
  if (size.y <= 0) y = r.y + r.height * align.y;
  // The text may have its own offset or scale inside the field, so the point goes through screen
  // space to reach the field's coordinates.
  Vector2 screen = tr.LocalPointToScreenPoint({x, y});
  Vector2 local;
  RectTransform& caret = *caretObject->GetComponent<RectTransform>();
  if (!rectTransform().ScreenPointToLocalPoint(screen, &local)) return;
  jk::Rect own = rectTransform().GetRect();
  caret.SetAnchors({0, 0}, {0, 0});
  caret.SetSizeDelta({2, lineHeight});
  // The caret is anchored to the field's bottom-left corner, so that corner is subtracted: local x
  // = -39 in a field starting at -100 becomes 61.
  caret.SetAnchoredPosition(local - Vector2{own.x, own.y});
}

}  // namespace jk
