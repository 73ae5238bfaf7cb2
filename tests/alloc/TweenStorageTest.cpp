// Sequences come from a pool that hands out whichever slot was freed last: a long sequence
// in a slot that last held a short one reuses its storage instead of growing it.
#include <gtest/gtest.h>

#include "AllocCounter.h"
#include "platform/tween/TweenTestSupport.h"

namespace jk::testing {
namespace {

class TweenStorageTest : public TweenFixture {
 protected:
  // Plays a sequence of this many steps to its end; returns the allocations it made.
  uint64_t PlaySequence(int steps) {
    uint64_t before = bench::ThreadAllocationCount();
    Sequence& s = Tweens::NewSequence();
    for (int i = 0; i < steps; ++i) {
      if (i % 4 == 3) s.AppendCallback([this] { ++_callbacks; });
      else s.Append(Tweens::To([this] { return _value; }, [this](float v) { _value = v; }, static_cast<float>(i), 0.05f));
    }
    Frames(10, 1.0 / 60);
    return bench::ThreadAllocationCount() - before;
  }
  float _value = 0;
  int _callbacks = 0;
};

TEST_F(TweenStorageTest, SequencesOfUpToEightStepsAllocateNothingWhateverTheirSlotHeldBefore) {
  // The pools' first blocks and room in the runner's list for a dozen tweens at once.
  for (int i = 0; i < 12; ++i) Tweens::To([this] { return _value; }, [this](float v) { _value = v; }, 1.0f, 0.05f);
  Frames(10, 1.0 / 60);
  PlaySequence(1);
  ASSERT_EQ(TweenRunner::Instance().ActiveCount(), 0u);
  // A hint's two-step pulse, then the crash flash's eight steps, in the slot the last freed.
  for (int steps : {2, 8, 1, 5, 8, 3}) EXPECT_EQ(PlaySequence(steps), 0u) << steps << " steps";
  EXPECT_EQ(_callbacks, 5);
}

}  // namespace
}  // namespace jk::testing
