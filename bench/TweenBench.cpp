// Tween runner figures. Built as its own executable `tween_bench` (bench/CMakeLists.txt:
// TweenBench.cpp linked with jk_game, nothing else: it counts allocations itself).
// Prints "name: value unit" lines:
//   - the cost of one frame step per active tween, for value tweens, Transform moves
//     and sequences;
//   - allocations per frame while 1,000 tweens (and 100 sequences) start and finish
//     every frame, once the pools are warm (goal: 0).
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/tween/Tweens.h"

namespace {
std::atomic<uint64_t> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

using namespace jk;
using Clock = std::chrono::steady_clock;

namespace {

constexpr float kDt = 1.0f / 60;

double NanosPerTweenFrame(int tweens, int frames, void (*start)(int i, std::vector<float>&, std::vector<GameObject*>&),
                          std::vector<float>& values, std::vector<GameObject*>& objects) {
  TweenRunner& runner = TweenRunner::Instance();
  runner.Clear();
  for (int i = 0; i < tweens; ++i) start(i, values, objects);
  runner.Update(kDt, kDt);  // first step reads start values
  auto t0 = Clock::now();
  for (int f = 0; f < frames; ++f) runner.Update(kDt, kDt);
  auto ns = std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
  runner.Clear();
  return ns / (static_cast<double>(frames) * tweens);
}

}  // namespace

int main() {
  TweenRunner& runner = TweenRunner::Instance();
  std::vector<float> values(10000, 0.0f);
  std::vector<GameObject*> objects;
  for (int i = 0; i < 1000; ++i) objects.push_back(&GameObject::Create("Bench"));

  // Long tweens so none finishes while measured.
  auto floatTween = [](int i, std::vector<float>& v, std::vector<GameObject*>&) {
    float* p = &v[static_cast<size_t>(i)];
    Tweens::To([p] { return *p; }, [p](float x) { *p = x; }, 100.0f, 1000.0f).SetEase(Ease::OutSine);
  };
  auto moveTween = [](int i, std::vector<float>&, std::vector<GameObject*>& o) {
    Tweens::Move(o[static_cast<size_t>(i) % o.size()]->transform(), {5, 5, 0}, 1000.0f);
  };
  auto sequence = [](int i, std::vector<float>& v, std::vector<GameObject*>&) {
    float* p = &v[static_cast<size_t>(i)];
    Tweens::NewSequence()
        .Append(Tweens::To([p] { return *p; }, [p](float x) { *p = x; }, 1.0f, 500.0f))
        .Append(Tweens::To([p] { return *p; }, [p](float x) { *p = x; }, 0.0f, 500.0f))
        .AppendCallback([p] { *p = -1; });
  };
  std::printf("tween_float_1k_cost: %.1f ns/tween/frame\n", NanosPerTweenFrame(1000, 2000, floatTween, values, objects));
  std::printf("tween_float_10k_cost: %.1f ns/tween/frame\n", NanosPerTweenFrame(10000, 300, floatTween, values, objects));
  std::printf("tween_move_1k_cost: %.1f ns/tween/frame\n", NanosPerTweenFrame(1000, 2000, moveTween, values, objects));
  std::printf("tween_sequence_1k_cost: %.1f ns/sequence/frame\n", NanosPerTweenFrame(1000, 2000, sequence, values, objects));

  // Churn: every frame 1,000 tweens start (0.05 s, three frames) with a completion callback,
  // and 100 two-step sequences; as many finish each frame once it is running.
  int completed = 0;
  auto churnFrame = [&](int frame) {
    for (int i = 0; i < 1000; ++i) {
      float* p = &values[static_cast<size_t>(i)];
      Tweens::To([p] { return *p; }, [p](float x) { *p = x; }, 1.0f, 0.05f).OnComplete([&completed] { ++completed; });
    }
    for (int i = 0; i < 100; ++i) {
      GameObject* g = objects[static_cast<size_t>(i + frame) % objects.size()];
      Tweens::NewSequence()
          .Append(Tweens::Scale(g->transform(), 1.2f, 0.02f))
          .Append(Tweens::Scale(g->transform(), 1.0f, 0.02f))
          .AppendCallback([&completed] { ++completed; });
    }
    runner.Update(kDt, kDt);
  };
  runner.Clear();
  for (int f = 0; f < 120; ++f) churnFrame(f);  // warm the pools
  const int frames = 1000;
  completed = 0;
  uint64_t before = g_allocations.load();
  size_t heapFns = SmallFn<void()>::HeapCount();
  auto t0 = Clock::now();
  for (int f = 0; f < frames; ++f) churnFrame(f);
  auto ns = std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
  uint64_t allocations = g_allocations.load() - before;
  std::printf("tween_churn_allocations: %.3f allocations/frame\n", static_cast<double>(allocations) / frames);
  std::printf("tween_churn_callable_heap_fallbacks: %zu callables\n", SmallFn<void()>::HeapCount() - heapFns);
  std::printf("tween_churn_frame_cost: %.1f us/frame\n", ns / frames / 1000.0);
  std::printf("tween_churn_completions: %.0f per frame\n", static_cast<double>(completed) / frames);
  std::printf("tween_pool_size: %zu tweens, %zu sequences\n", runner.PooledTweens(), runner.PooledSequences());
  runner.Clear();
  // Objects left alive at exit would be torn down after the object registry.
  for (GameObject* g : objects) GameObject::DestroyImmediate(g);
  return 0;
}
