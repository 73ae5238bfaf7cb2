#pragma once
// Marks a scene object that children under 13 must not see (cross-promotion of other
// games, store links): it hides itself for them once the age range is known.
#include "platform/core/Component.h"

namespace jk {

class GameObjectDisabledOnUnderAge : public ComponentOf<GameObjectDisabledOnUnderAge> {
 public:
  void DisabledOnUnderAge();

 protected:
  void Start() override { DisabledOnUnderAge(); }
};

}  // namespace jk
