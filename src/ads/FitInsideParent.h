#pragma once
// Shrinks its rectangle (never grows it) until it fits inside its parent's with a margin,
// so a form laid out for a wide screen stays whole on a narrow one.
#include "platform/core/Component.h"

namespace jk {

class FitInsideParent : public ComponentOf<FitInsideParent> {
 public:
  float _margin = 8;
  // The scale the rectangle needs now; 1 when it fits as it is.
  float FittingScale() const;

 protected:
  void OnEnable() override { Fit(); }
  void Update() override { Fit(); }  // the screen may turn or be resized at any frame

 private:
  void Fit();
};

}  // namespace jk
