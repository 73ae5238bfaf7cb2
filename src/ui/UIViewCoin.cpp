/*
 * Shows the saved coin balance as text: Start puts it there at once, and UpdateCoinText counts to
 * what the record holds, so the record must change before that call.
 */
#include "ui/UIViewCoin.h"

#include "game/SaveSeam.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace jk {

namespace {
int Record() { return Save::Data().Coin; }
}  // namespace

void UIViewCoin::Awake() {
  if (!_instance) _instance = this;
  if (!_coinText) _coinText = GetComponent<Text>();
}

void UIViewCoin::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}

void UIViewCoin::Start() { _label.ShowAt(_coinText, Record()); }

void UIViewCoin::UpdateCoinText(float duration) { _label.CountTo(*this, _coinText, Record(), duration); }

}  // namespace jk
