#pragma once
// The score label: counts from what it shows to the record's score over a given time.
#include "platform/core/Component.h"
#include "ui/CountingLabel.h"

namespace jk {

class Text;

class UIViewScore : public ComponentOf<UIViewScore> {
 public:
  static UIViewScore* Instance() { return _instance; }
  void UpdateScoreText(float duration);
  int ShownAmount() const { return _label.Shown(); }

  Text* _scoreText = nullptr;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static inline UIViewScore* _instance = nullptr;
  CountingLabel _label;
};

}  // namespace jk
