#pragma once
// The coin label: counts from what it shows to the record's balance over a given time.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace jk {

class Text;

class UIViewCoin : public ComponentOf<UIViewCoin> {
 public:
  static UIViewCoin* Instance() { return _instance; }
  void UpdateCoinText(float duration);
  int ShownAmount() const { return _coinAmount; }

  Text* _coinText = nullptr;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  Routine Count(int target, float duration);
  void Show(int value);
  static inline UIViewCoin* _instance = nullptr;
  int _coinAmount = 0;
  RoutineHandle _animationRoutine;
};

}  // namespace jk
