#pragma once
// Marks a scene object that only the iOS build shows; everywhere else it hides itself as
// soon as it is created.
#include "platform/core/Component.h"

namespace jk {

class GameObjectDisabledNotOnIOS : public ComponentOf<GameObjectDisabledNotOnIOS> {
 protected:
  void Awake() override;
};

}  // namespace jk
