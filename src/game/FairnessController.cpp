/*
 * Nudges the saved AlphaModifier after a game: up when the score fell short of the target, down
 * otherwise, in steps that grow along a streak. Awake must run first, as it derives the base of
 * that growth.
 */
#include "game/FairnessController.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/SaveSeam.h"
#include "platform/core/GameObject.h"

namespace jk {

float FairnessController::GrowthBase(int maximumConsecutiveGames, float maximumFairnessModifier) {
  if (maximumConsecutiveGames < 1 || maximumFairnessModifier <= 0) return 0;
  float b = 0;
  // Bounded so a modifier out of reach cannot hang the start-up.
  for (int step = 0; step < 100000; ++step) {
    b += 0.1f;
    float sum = 0;
    for (int k = 0; k <= maximumConsecutiveGames; ++k) sum += std::pow(b, static_cast<float>(k));
    // With the defaults 7 and 0.2 the sum must reach 200: b = 1.9 gives about 188, b = 2.0 gives
    // 255, so the base is about 2.
    if (sum * 0.001f >= maximumFairnessModifier) return b;
  }
  return b;
}

void FairnessController::Awake() {
  if (_instance && _instance != this) {
    GameObject::Destroy(&gameObject());
    return;
  }
  _instance = this;
  _base = GrowthBase(_maximumConsecutiveGames, _maximumFairnessModifier);
}

void FairnessController::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}

void FairnessController::AdjustFairness() {
  if (_targetScore <= 0) return;
  SavedProgress& save = Save::Data();
  bool below = save.Score < _targetScore;
  // A change of direction resets the streak to 0, giving the smallest step. With base 2, two low
  // scores from a fresh start add 0.002 and 0.004, then a good one takes off 0.001.
  if (below) _consecutiveGamesCounter = _consecutiveGamesCounter >= 0 ? _consecutiveGamesCounter + 1 : 0;
  else _consecutiveGamesCounter = _consecutiveGamesCounter <= 0 ? _consecutiveGamesCounter - 1 : 0;
  _recentPerformanceDirection = below ? 1 : -1;
  save.AlphaModifier += _delta * static_cast<float>(_recentPerformanceDirection) *
                        std::pow(_base, static_cast<float>(std::abs(_consecutiveGamesCounter)));
  save.AlphaModifier = std::clamp(save.AlphaModifier, 0.0f, _maximumFairnessModifier);
  Save::SaveGame();
}

}  // namespace jk
