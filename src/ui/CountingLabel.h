#pragma once
// A number label that counts from what it shows to a new value over a given game time,
// shared by the score and coin views.
#include "platform/core/Routine.h"

namespace jk {

class Component;
class Text;

class CountingLabel {
 public:
  void ShowAt(Text* label, int value);
  // The routine belongs to the owner, so it stops with the owner's object.
  void CountTo(Component& owner, Text* label, int target, float duration);
  int Shown() const { return _amount; }

 private:
  Routine Count(Text* label, int target, float duration);
  int _amount = 0;
  RoutineHandle _routine;
};

}  // namespace jk
