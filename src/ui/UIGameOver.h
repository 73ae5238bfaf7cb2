#pragma once
// The end of a round: score and high score, and the bookkeeping that follows every round.
#include "ui/UIScreen.h"

namespace jk {

class Text;

class UIGameOver : public ComponentOf<UIGameOver, UIScreen> {
 public:
  void Display(bool displayUIBackground) override;
  void Hide(bool hideUIBackground) override;
  UIController::UIType Type() const override { return UIController::UIType::GameOver; }
  void SetScoreText();
  void SetHighScoreText();

  Text* _scoreText = nullptr;
  Text* _highScoreText = nullptr;
};

}  // namespace jk
