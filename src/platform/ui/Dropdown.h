#pragma once
// A drop-down list: a caption shows the chosen option; a tap opens the options as a list
// on a canvas above everything else, and the list closes when an option is picked or
// when the finger lands anywhere outside it.
#include <string>
#include <vector>

#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace jk {

class ScrollRect;

class Dropdown : public ComponentOf<Dropdown, Selectable>, public IPointerClickHandler {
 public:
  struct OptionData {
    std::string text;
    Sprite* image = nullptr;
  };
  // How the open list looks; a scene sets it once.
  struct ListStyle {
    float itemHeight = 36;
    float maxHeight = 220;
    float fontSize = 0;  // 0: the caption's size
    Sprite* background = nullptr;
    Color backgroundColor{1, 1, 1, 1};
    Color itemColor{1, 1, 1, 0};
    Color selectedItemColor{0.85f, 0.92f, 1.0f, 1};
    Color textColor{0.12f, 0.14f, 0.16f, 1};
    float padding = 10;
    // The list stays this far inside the screen's edges, shorter if it must.
    float screenMargin = 8;
    // A list longer than its window shows it scrolls: a handle along its right edge (the
    // plain white picture when none is given) and fades over the ends that hide options.
    Sprite* scrollHandle = nullptr;
    Color scrollHandleColor{0.12f, 0.14f, 0.16f, 0.35f};
    float scrollHandleWidth = 4;
    Sprite* fadeTop = nullptr;     // opaque at its top
    Sprite* fadeBottom = nullptr;  // opaque at its bottom
    Color fadeColor{1, 1, 1, 1};   // the colour the list's background shows
    float fadeHeight = 16;
  };

  Text* CaptionText() const { return _caption.Get(); }
  void SetCaptionText(Text* t);
  Image* CaptionImage() const { return _captionImage.Get(); }
  void SetCaptionImage(Image* i);
  const std::vector<OptionData>& Options() const { return _options; }
  void SetOptions(std::vector<OptionData> options);
  void AddOptions(const std::vector<std::string>& texts);
  void ClearOptions();
  int Value() const { return _value; }
  // Clamped to the options; fires on-value-changed when it changes.
  void SetValue(int v);
  void SetValueWithoutNotify(int v);
  void RefreshShownValue();
  UiEvent<int>& OnValueChanged() { return _onValueChanged; }
  ListStyle& Style() { return _style; }

  void Show();
  void Hide();
  bool IsExpanded() const { return static_cast<bool>(_list); }
  // While open: the list's root object and each option's rectangle.
  GameObject* ListObject() const { return _list.Get(); }
  RectTransform* ItemRect(int index) const;
  ScrollRect* ListScrollRect() const { return _listScroll.Get(); }
  // While open and longer than its window: the scroll handle and the two end fades (each
  // enabled only while options lie beyond its end); null otherwise.
  RectTransform* ScrollHandle() const { return _handle.Get(); }
  Image* FadeTop() const { return _fadeTop.Get(); }
  Image* FadeBottom() const { return _fadeBottom.Get(); }

  void OnPointerClick(PointerEventData& e) override;

 protected:
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnCloned(const CloneMap& map) override;

 private:
  int Clamp(int v) const;
  void BuildScrollCues(RectTransform& panel, RectTransform& viewport, Vector2 inset);
  void UpdateScrollCues();
  Ref<Text> _caption;
  Ref<Image> _captionImage;
  std::vector<OptionData> _options;
  int _value = 0;
  UiEvent<int> _onValueChanged;
  ListStyle _style;
  Ref<GameObject> _list;
  Ref<ScrollRect> _listScroll;
  Ref<RectTransform> _content, _handle;
  Ref<Image> _fadeTop, _fadeBottom;
  float _viewHeight = 0;
  std::vector<Ref<RectTransform>> _items;
};

// A single-line text field. A tap focuses it and opens the on-screen keyboard (SDL text
// input); typed text passes the content-type filter and the character limit; Return,
// or a tap elsewhere, ends the edit.
class InputField : public ComponentOf<InputField, Selectable>, public IPointerClickHandler {
 public:
  enum class ContentType : int32_t {
    Standard = 0, Autocorrected = 1, IntegerNumber = 2, DecimalNumber = 3, Alphanumeric = 4, Name = 5,
    EmailAddress = 6, Password = 7, Pin = 8,
  };

  const std::string& GetText() const { return _text; }
  // Filtered like typing; fires on-value-changed when the text changes.
  void SetText(std::string_view text);
  void SetTextWithoutNotify(std::string_view text);
  int CharacterLimit() const { return _limit; }
  void SetCharacterLimit(int limit);  // 0: no limit
  ContentType GetContentType() const { return _type; }
  void SetContentType(ContentType t);
  Text* TextComponent() const { return _textComponent.Get(); }
  void SetTextComponent(Text* t);
  Graphic* Placeholder() const { return _placeholder.Get(); }
  void SetPlaceholder(Graphic* g);
  Color CaretColor() const { return _caretColor; }
  void SetCaretColor(Color c) { _caretColor = c; }

  bool IsFocused() const { return _focused; }
  void ActivateInputField();
  void DeactivateInputField();
  int CaretPosition() const;  // in characters; typing always goes to the end

  UiEvent<const std::string&>& OnValueChanged() { return _onValueChanged; }
  UiEvent<const std::string&>& OnEndEdit() { return _onEndEdit; }

  // What the text becomes when typed is added at its end under the content type and
  // limit (in characters). Characters that do not fit the type are dropped one by one.
  static std::string Append(ContentType type, std::string_view current, std::string_view typed, int limit);

  void OnPointerClick(PointerEventData& e) override;
  void OnDeselect() override;

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnCloned(const CloneMap& map) override;

 private:
  void Assign(std::string text, bool notify);
  void ShowText();
  void PlaceCaret();

  std::string _text;
  int _limit = 0;
  ContentType _type = ContentType::Standard;
  Ref<Text> _textComponent;
  Ref<Graphic> _placeholder;
  Ref<GameObject> _caret;
  Color _caretColor{0.2f, 0.2f, 0.2f, 1};
  bool _focused = false;
  double _focusTime = 0;
  UiEvent<const std::string&> _onValueChanged, _onEndEdit;
};

}  // namespace jk
