#pragma once
// A floating label (a small score over the play field) that drifts up, grows a little and
// fades out, then goes back to the Text pool by itself.
#include <cstdint>

#include "platform/core/Component.h"

namespace jk {

class RectTransform;
class Text;

class UITextMiscAnimateAndPool : public ComponentOf<UITextMiscAnimateAndPool> {
 public:
  enum class AnimationType : int32_t { PositionToUp = 0, PositionToRandomUp = 1 };

  // A second call while one runs starts a second routine.
  void StartAnimationAndPool(AnimationType animationType);
  // Stops the last routine started; the label keeps how it looks at this moment.
  void StopAnimation();
  bool Running() const;

 protected:
  void Awake() override;

 private:
  Routine AnimateAndPool(AnimationType animation);
  RectTransform* _rectTransform = nullptr;
  Text* _text = nullptr;
  AnimationType _animation = AnimationType::PositionToUp;
  RoutineHandle _routine;
};

}  // namespace jk
