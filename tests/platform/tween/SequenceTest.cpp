// Sequences: where steps land on the time line, callbacks, eases, kills and big steps.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "TweenTestSupport.h"

namespace jk {
namespace {

// Builds sequences from small tweens that report their start and end, advances time by hand, and
// checks the order and moment of the reports. Reports go into two parallel lists, one of texts and
// one of game times, which When searches together. Tests that care about values animate a real
// transform and read it between frames. A sequence must be filled before its first frame, because
// steps offered after that are refused.
class SequenceTest : public testing::TweenFixture {
 protected:
  // A tween that notes, on the shared log, when it starts and ends (in sequence time).
  Tween& Step(const char* name, float seconds) {
    // The animated value is thrown away; only the two reports matter. The ease is fixed to Linear
    // so that a changed default cannot affect a test. A step that no sequence takes plays on its
    // own.
    return Tweens::Float(0, 1, seconds, [](float) {})
        .SetEase(Ease::Linear)
        .OnStart([this, name] { Note(std::string(name) + " start"); })
        .OnComplete([this, name] { Note(std::string(name) + " end"); });
  }
  // Text and time share an index, so both lists must grow together; When gives wrong times once
  // only one has been cleared.
  void Note(std::string what) {
    log.push_back(what);
    at.push_back(Time::GameTime());
  }
  // Gives the time of the first match, or -1 if the text was never noted.
  double When(const std::string& what) const {
    for (size_t i = 0; i < log.size(); ++i)
      if (log[i] == what) return at[i];
    return -1;
  }
  std::vector<std::string> log;
  std::vector<double> at;
};

TEST_F(SequenceTest, AppendJoinAfterAnIntervalAndInsertBeyondTheEnd) {
  Sequence& s = Tweens::NewSequence();
  // The resulting time line is a from 0 to 0.5, b from 0.5 to 0.8 and c from 1.5 to 1.7. The
  // inserted step moves the end, so the appended callback lands at 1.7, while the early one runs
  // at 0.1 although it was added last.
  s.Append(Step("a", 0.5f))
      .AppendInterval(0.2f)
      .Join(Step("b", 0.3f))           // where the interval starts: 0.5
      .Insert(1.5f, Step("c", 0.2f))   // past the end (0.8): an implied gap
      .AppendCallback([this] { Note("tail"); })
      .InsertCallback(0.1f, [this] { Note("early"); });
  s.OnComplete([this] { Note("done"); });
  EXPECT_FLOAT_EQ(s.Duration(), 1.7f);
  Frames(200, 0.01);
  EXPECT_EQ(log, (std::vector<std::string>{"a start", "early", "a end", "b start", "b end", "c start", "c end",
                                           "tail", "done"}));
  EXPECT_NEAR(When("a start"), 0.01, 1e-9);  // made before the first frame
  EXPECT_NEAR(When("early"), 0.10, 1e-9);
  EXPECT_NEAR(When("a end"), 0.50, 1e-9);
  EXPECT_NEAR(When("b start"), 0.50, 1e-9);
  EXPECT_NEAR(When("b end"), 0.80, 1e-9);
  EXPECT_NEAR(When("c start"), 1.50, 1e-9);
  EXPECT_NEAR(When("done"), 1.70, 1e-9);
}

TEST_F(SequenceTest, OneHugeFrameStillRunsEveryStepAndCallbackInOrder) {
  Sequence& s = Tweens::NewSequence();
  for (const char* name : {"1", "2", "3", "4"})
    s.Append(Step(name, 0.1f)).AppendCallback([this, name] { Note(std::string("after ") + name); });
  s.OnComplete([this] { Note("done"); });
  TweenRunner::Instance().Update(1.0f, 1.0f);  // unclamped: a whole second in one step
  // The order must follow the time line, with each step ending before its callback and before the
  // next step starts, even though the 1 s step passes the whole 0.4 s.
  EXPECT_EQ(log, (std::vector<std::string>{"1 start", "1 end", "after 1", "2 start", "2 end", "after 2", "3 start",
                                           "3 end", "after 3", "4 start", "4 end", "after 4", "done"}));
}

TEST_F(SequenceTest, TheSequenceEaseShapesItsWholeTime) {
  // The double pulse: four 0.2 s steps under one OutSine, so the steps don't end at 0.2 s marks.
  Transform& t = Make("Badge").transform();
  Sequence& s = Tweens::NewSequence().SetEase(Ease::OutSine);
  // A new sequence runs evenly unless told otherwise, so its steps keep their own timing.
  EXPECT_EQ(Tweens::NewSequence().GetEase(), Ease::Linear);
  s.Append(Tweens::Scale(t, 1.04f, 0.2f).SetEase(Ease::Linear).OnComplete([this] { Note("first"); }))
      .Append(Tweens::Scale(t, 1.0f, 0.2f).SetEase(Ease::Linear))
      .Append(Tweens::Scale(t, 1.08f, 0.2f).SetEase(Ease::Linear))
      .Append(Tweens::Scale(t, 1.0f, 0.2f).SetEase(Ease::Linear).OnComplete([this] { Note("last"); }));
  Frames(100, 0.01);
  // OutSine(u)·0.8 reaches 0.2 at u = asin(0.25)·2/π.
  double first = std::asin(0.25) * 2 / 3.14159265358979 * 0.8;
  // The first step ends at about 0.129 s and not at 0.2, because OutSine moves fast at the
  // beginning. The tolerance is one frame, as the end is noticed at the next update.
  EXPECT_NEAR(When("first"), first, 0.01);
  EXPECT_NEAR(When("last"), 0.8, 1e-9);
  EXPECT_EQ(t.LocalScale(), Vector3::One());
}

TEST_F(SequenceTest, KillStopsEveryStepAndCompleteRunsWhatIsLeftInOrder) {
  Sequence& s = Tweens::NewSequence();
  s.Append(Step("a", 0.2f)).Append(Step("b", 0.2f)).AppendCallback([this] { Note("cb"); });
  s.OnComplete([this] { Note("done"); });
  // The handle is what gets asked after the kill, when the sequence itself may no longer be used.
  SequenceHandle h = s;
  // At 0.3 s step b is halfway, so the kill must suppress its end, the callback and the
  // completion.
  Frames(3, 0.1);
  h.Kill();
  Frames(10, 0.1);
  EXPECT_EQ(log, (std::vector<std::string>{"a start", "a end", "b start"}));
  EXPECT_FALSE(h.IsActive());

  log.clear();
  Sequence& s2 = Tweens::NewSequence();
  s2.Append(Step("a", 0.2f)).Append(Step("b", 0.2f)).AppendCallback([this] { Note("cb"); });
  s2.OnComplete([this] { Note("done"); });
  Frame(0.1);
  // Completing runs the remaining steps and callbacks at once. The count is 1 because steps inside
  // a sequence are not counted separately.
  EXPECT_EQ(Tweens::KillAll(true), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"a start", "a end", "b start", "b end", "cb", "done"}));
}

TEST_F(SequenceTest, APulseRestartedByIdPicksUpFromWhereTheOldOneStopped) {
  Transform& hint = Make("Hint").transform();
  // Killing by id first keeps two pulses from writing the same scale. The new pulse takes whatever
  // scale it finds as its start.
  auto pulse = [&] {
    Tweens::Kill("scale");
    Tweens::NewSequence().SetId("scale").Append(Tweens::Scale(hint, 1.2f, 0.5f)).Append(Tweens::Scale(hint, 1.0f, 0.5f));
  };
  pulse();
  Frames(3, 0.1);
  float mid = hint.LocalScale().x;
  EXPECT_GT(mid, 1.0f);
  pulse();
  // A frame of no length starts the new pulse without advancing it, so a jump back to the resting
  // scale would show here.
  Frame(0.0);
  EXPECT_EQ(hint.LocalScale().x, mid);
  Frames(10, 0.1);
  EXPECT_EQ(hint.LocalScale(), Vector3::One());
  // Neither the killed pulse nor the finished one may stay behind in the runner.
  EXPECT_EQ(TweenRunner::Instance().ActiveCount(), 0u);
}

TEST_F(SequenceTest, SecondStepReadsItsStartWhenReachedNotWhenMade) {
  Transform& t = Make("Coin").transform();
  Tweens::NewSequence()
      .AppendInterval(0.2f)
      .Append(Tweens::MoveLocal(t, {10, 0, 0}, 0.2f).SetEase(Ease::Linear))
      .Join(Tweens::Scale(t, 0.0f, 0.24f).SetEase(Ease::Linear));
  Frame(0.1);
  // Moved before the interval ends at 0.2, so the step must start from 4. At 0.3 it is halfway
  // from 4 to 10, which is 7; a start read at creation would give 5.
  t.SetLocalPosition({4, 0, 0});
  Frames(2, 0.1);
  EXPECT_NEAR(t.LocalPosition().x, 7.0f, 1e-4);
  // The joined scale runs until 0.44, longer than the move, so time goes on to 0.6 to let both
  // finish.
  Frames(3, 0.1);
  EXPECT_EQ(t.LocalPosition().x, 10.0f);
  EXPECT_EQ(t.LocalScale(), Vector3::Zero());
}

TEST_F(SequenceTest, RealTimeSequenceDrivesItsStepsWhilePaused) {
  Transform& panel = Make("Panel").transform();
  Time::SetTimeScale(0);
  // Only the sequence is set to real time; the step inside has no setting of its own and must
  // follow it.
  Tweens::NewSequence().SetUpdate(true).Append(Tweens::Scale(panel, 0.0f, 0.1f)).AppendCallback([this] { Note("x"); });
  // Seven frames are about 0.117 s, just past the 0.1 s step, so rounding cannot leave it
  // unfinished.
  Frames(7, 1.0 / 60);
  EXPECT_EQ(panel.LocalScale(), Vector3::Zero());
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(SequenceTest, StepsCannotBeAddedOnceStartedNorTakenTwice) {
  std::vector<std::string> warnings;
  // The listener writes to a local list by reference, so it must be removed before the test
  // returns.
  int listener = Log::AddListener([&](LogLevel, std::string_view m) { warnings.emplace_back(m); });
  Sequence& s = Tweens::NewSequence();
  Tween& a = Step("a", 0.2f);
  s.Append(a);
  s.Append(a);  // already in it
  EXPECT_EQ(s.StepCount(), 1u);
  Frame(0.1);
  // Made at 0.1 with a length of 0.1, it ends at 0.2 when playing alone, the same moment as step
  // a.
  TweenHandle late = Step("late", 0.1f);
  s.Append(*late.Get()).AppendInterval(5).AppendCallback([this] { Note("never"); });
  EXPECT_FLOAT_EQ(s.Duration(), 0.2f);
  Frames(3, 0.1);
  Log::RemoveListener(listener);
  // One warning for the repeated step, then one each for the late step, interval and callback.
  EXPECT_EQ(warnings.size(), 4u);
  // The refused tween plays on its own; the sequence ends on time without the late steps.
  EXPECT_EQ(When("late end"), When("a end"));
  EXPECT_EQ(When("never"), -1);
}

TEST_F(SequenceTest, NestedSequencesAndATargetDestroyedMidway) {
  GameObject& coin = Make("Coin");
  Sequence& inner = Tweens::NewSequence();
  inner.Append(Step("i1", 0.1f)).Append(Tweens::Scale(coin.transform(), 0.0f, 0.2f));
  Sequence& outer = Tweens::NewSequence();
  // The inner sequence runs on the outer one's time from 0.1 to 0.4, with i1 ending at 0.2 and the
  // scale following.
  outer.Append(Step("o1", 0.1f)).Append(inner).AppendCallback([this] { Note("after inner"); });
  EXPECT_FLOAT_EQ(outer.Duration(), 0.4f);
  Frames(2, 0.1);
  // At 0.2 s the scale step is just due. Losing its target must not stop the callback at 0.4.
  GameObject::DestroyImmediate(&coin);  // the scale step goes quiet; the rest plays on
  Frames(3, 0.1);
  EXPECT_EQ(log, (std::vector<std::string>{"o1 start", "o1 end", "i1 start", "i1 end", "after inner"}));
}

}  // namespace
}  // namespace jk
