#pragma once
// Keeps the stored difficulty modifier in step with how the player's games go.
#include <cstdint>

#include "platform/core/Component.h"

namespace jk {

class FairnessController : public ComponentOf<FairnessController> {
 public:
  static FairnessController* Instance() { return _instance; }
  void AdjustFairness();
  // The growth base: the smallest multiple of 0.1 whose powers 0..N, summed and scaled by
  // 0.001, reach M; 0 when N < 1 or M <= 0.
  static float GrowthBase(int maximumConsecutiveGames, float maximumFairnessModifier);
  float Base() const { return _base; }
  int ConsecutiveGamesCounter() const { return _consecutiveGamesCounter; }

  int32_t _targetScore = 0;
  float _maximumFairnessModifier = 0.2f;
  int32_t _maximumConsecutiveGames = 7;
  float _delta = 0.001f;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline FairnessController* _instance = nullptr;
  int32_t _consecutiveGamesCounter = 0;
  float _base = 0;
  int32_t _recentPerformanceDirection = 0;
};

}  // namespace jk
