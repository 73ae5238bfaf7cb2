#pragma once
// A button of the game's style follows its state: its own art while it can be pressed, the
// flat disabled art with a caption colour readable on it while it cannot. A colour tint alone
// would fade the button into the card and leave a white caption on a pale ground.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace jk {

class Button;
class Image;
class Text;
struct Sprite;

class UIButtonLook : public ComponentOf<UIButtonLook> {
 public:
  Sprite* _sprite = nullptr;
  Sprite* _disabledSprite = nullptr;
  Color _captionColor = Color::White();
  Color _disabledCaptionColor = Color::White();
  // Off where another component colours the caption itself.
  bool _tintCaption = true;

  // Whether the disabled look is on now.
  bool ShowsDisabled() const { return _shown == 0; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void Apply(bool interactable);
  Button* _button = nullptr;
  Image* _image = nullptr;
  Text* _caption = nullptr;
  int _shown = -1;  // the state last drawn: 1 interactable, 0 not, -1 none yet
};

}  // namespace jk
