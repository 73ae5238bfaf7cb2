#pragma once
// Owns every tween and sequence, pooled, and steps them once per frame in the tween
// stage. Nothing here allocates once the pools have grown to the game's busiest moment.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/tween/Tween.h"

namespace jk {

class TweenRunner {
 public:
  static TweenRunner& Instance();

  // The frame step: game-time tweens by Time::DeltaTime(), real-time ones by
  // Time::UnscaledDeltaTime(). A second call in the same frame only starts new tweens.
  void Update();
  // An explicit step, unclamped (tests, tools): every tween made before the call moves.
  void Update(float gameDelta, float realDelta);

  // Root tweens and sequences only: a tween inside a sequence belongs to it.
  int Kill(std::string_view id, bool complete = false);
  int KillTarget(ObjectId target, bool complete = false);
  int KillAll(bool complete = false);
  bool IsTweening(std::string_view id) const;
  // Drops everything without callbacks and forgets the frame: a clean slate for tests.
  void Clear();

  size_t ActiveCount() const;      // root tweens and sequences alive
  size_t PooledTweens() const { return _tweens.count; }
  size_t PooledSequences() const { return _sequences.count; }

  Tween& CreateTween();
  Sequence& CreateSequence();
  Tween* Resolve(TweenHandle h) const { return h.Get(); }

 private:
  friend class TweenCore;
  friend class Tween;
  friend class Sequence;
  friend Tween* ResolveTween(uint32_t, uint32_t);
  friend Sequence* ResolveSequence(uint32_t, uint32_t);

  template <class T> struct Pool {
    static constexpr uint32_t kBlock = 128;
    std::vector<std::unique_ptr<T[]>> blocks;
    std::vector<uint32_t> free;
    uint32_t count = 0;
    T* At(uint32_t slot) const {
      if (slot == 0 || slot > count) return nullptr;
      uint32_t i = slot - 1;
      return &blocks[i / kBlock][i % kBlock];
    }
    T& Acquire();
    void Release(T& node) { free.push_back(node._slot); }
  };

  TweenRunner() = default;
  void Step(int64_t gameTicks, int64_t realTicks, uint64_t freshFrame);
  void Adopt(TweenCore& node);
  void MarkDead(TweenCore& node);
  void Release(TweenCore& node);
  void Compact();

  Pool<Tween> _tweens;
  Pool<Sequence> _sequences;
  std::vector<TweenCore*> _active;  // roots in the order they were made
  uint64_t _lastFrame = UINT64_MAX;
  bool _updating = false;
};

// Hooks the runner into the engine's tween stage; safe to call more than once.
void InstallTweenRunner();

}  // namespace jk
