#pragma once
// The score label: counts from what it shows to the record's score over a given time.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace jk {

class Text;

class UIViewScore : public ComponentOf<UIViewScore> {
 public:
  static UIViewScore* Instance() { return _instance; }
  void UpdateScoreText(float duration);
  int ShownAmount() const { return _scoreAmount; }

  Text* _scoreText = nullptr;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  Routine Count(int target, float duration);
  void Show(int value);
  static inline UIViewScore* _instance = nullptr;
  int _scoreAmount = 0;
  RoutineHandle _animationRoutine;
};

}  // namespace jk
