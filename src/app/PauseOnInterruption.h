#pragma once
// A player called away in the middle of a round comes back to the pause screen, not to a
// crash: when the window is minimised or hidden (the app sent to the background) and
// brought back, and while it is without the keyboard. Only where the round allows pausing
// at that moment; during its start, continue and end animations it plays on.
#include "platform/core/Component.h"

namespace jk {

class PauseOnInterruption : public ComponentOf<PauseOnInterruption> {
 protected:
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool hasFocus) override;
  void Update() override;

 private:
  void PauseTheRound();
  // Away with the window still drawn (another window has the keyboard): the round pauses
  // as soon as it allows it, rather than play on unwatched.
  bool _unfocused = false;
};

}  // namespace jk
