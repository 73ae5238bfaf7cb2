// Touch phases as the game reads them.
#include <gtest/gtest.h>

#include "platform/input/Input.h"

namespace jk {
namespace {

TEST(InputTest, PhasesFollowTheFinger) {
  Input::Reset();
  // A queued event shows only after the next BeginFrame, so each step below queues first and then
  // begins a frame.
  Input::QueueTouch(Input::RawKind::Down, 1, {10, 20});
  Input::BeginFrame(0.016f);
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  Input::BeginFrame(0.016f);
  // With no event queued for the finger, the touch stays listed but must not repeat Began.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  Input::QueueTouch(Input::RawKind::Move, 1, {15, 20});
  Input::BeginFrame(0.016f);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.x, 5);
  Input::QueueTouch(Input::RawKind::Up, 1, {15, 20});
  Input::BeginFrame(0.016f);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  // Ended is reported for one frame; the touch leaves the list on the next.
  Input::BeginFrame(0.016f);
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST(InputTest, QuickTapBetweenFramesStillBeginsThenEnds) {
  Input::Reset();
  Input::QueueTouch(Input::RawKind::Down, 3, {1, 1});
  Input::QueueTouch(Input::RawKind::Up, 3, {1, 1});
  // Both events are waiting here, yet only Began may show. The Up is held over to the next frame,
  // so code that looks for Began cannot miss a fast tap.
  Input::BeginFrame(0.016f);
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  Input::BeginFrame(0.016f);
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Input::BeginFrame(0.016f);
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST(InputTest, SingleTouchModeReportsOnlyTheFirstFingerAndKeysLastOneFrame) {
  Input::Reset();
  Input::SetMultiTouchEnabled(false);
  Input::QueueTouch(Input::RawKind::Down, 1, {1, 1});
  Input::QueueTouch(Input::RawKind::Down, 2, {5, 5});
  Input::QueueKey(KeyCode::Escape, true);
  Input::BeginFrame(0.016f);
  EXPECT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  // Queued as Escape and read as Back: both codes have to reach the same key.
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Back));
  Input::BeginFrame(0.016f);
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Back));
  EXPECT_TRUE(Input::GetKey(KeyCode::Back));
  Input::SetMultiTouchEnabled(true);
  // No new Down is queued, so a count of 2 shows that the second finger was tracked while hidden.
  Input::BeginFrame(0.016f);
  EXPECT_EQ(Input::TouchCount(), 2);
  // Input's state is static; the reset drops the fingers and the key still held.
  Input::Reset();
}

}  // namespace
}  // namespace jk
