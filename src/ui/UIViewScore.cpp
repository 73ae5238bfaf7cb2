/*
 * Shows the saved score on a label: Start puts the record up at once, and UpdateScoreText counts
 * from the shown number to the score the record holds when it is called.
 */
#include "ui/UIViewScore.h"

#include "game/SaveSeam.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace jk {

namespace {
int Record() { return Save::Data().Score; }
}  // namespace

void UIViewScore::Awake() {
  if (!_instance) _instance = this;
  if (!_scoreText) _scoreText = GetComponent<Text>();
}

void UIViewScore::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}

void UIViewScore::Start() { _label.ShowAt(_scoreText, Record()); }

void UIViewScore::UpdateScoreText(float duration) { _label.CountTo(*this, _scoreText, Record(), duration); }

}  // namespace jk
