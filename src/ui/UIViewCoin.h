#pragma once
// The coin label: counts from what it shows to the record's balance over a given time.
#include "platform/core/Component.h"
#include "ui/CountingLabel.h"

namespace jk {

class Text;

class UIViewCoin : public ComponentOf<UIViewCoin> {
 public:
  static UIViewCoin* Instance() { return _instance; }
  void UpdateCoinText(float duration);
  int ShownAmount() const { return _label.Shown(); }

  Text* _coinText = nullptr;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static inline UIViewCoin* _instance = nullptr;
  CountingLabel _label;
};

}  // namespace jk
