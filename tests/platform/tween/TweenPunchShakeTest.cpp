// Punch and shake: how many hops, where each hop lands, and that both come to rest
// exactly where they began.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/Random.h"
#include "TweenTestSupport.h"

namespace jk {
namespace {

// Follows punches and shakes along their path and checks where the swings turn, how strong they
// are and that they end at the source. Two approaches are used: Trace samples finely until the
// tween ends, while the hop tests advance by the computed length of a hop and look exactly at its
// target. A Linear ease in those tests keeps hop boundaries at the computed times. Shakes draw on
// the shared random generator, so a test that needs a repeatable path seeds it first.
class TweenPunchShakeTest : public testing::TweenFixture {
 protected:
  // Samples x every step of `dt` until the tween ends, with the end included.
  std::vector<Vector3> Trace(TweenHandle h, Transform& t, double dt) {
    // Reads the position after each update, so the last sample is the resting place. The loop ends
    // only when the tween does, so it must not be given an endless one.
    std::vector<Vector3> out;
    while (h.IsActive()) {
      TweenRunner::Instance().Update(static_cast<float>(dt), static_cast<float>(dt));
      out.push_back(t.LocalPosition());
    }
    return out;
  }
  // Counts changes of direction along x. Equal neighbours are skipped without forgetting the last
  // direction, so 0, 1, 1, 0, 2 has two turns.
  static int TurningPoints(const std::vector<Vector3>& path) {
    int turns = 0;
    float last = 0;
    for (size_t i = 1; i < path.size(); ++i) {
      float d = path[i].x - path[i - 1].x;
      if (d == 0) continue;
      if (last != 0 && (d > 0) != (last > 0)) ++turns;
      last = d;
    }
    return turns;
  }
  // Where hop i ends when hops last in proportion to i + 1.
  static double WeightedEnd(int i, int n, double seconds) { return seconds * (i + 1) * (i + 2) / (n * (n + 1.0)); }
};

TEST_F(TweenPunchShakeTest, PunchHopCountFollowsVibratoTimesDurationWithAtLeastTwo) {
  struct Row { int vibrato; float seconds; int hops; };
  // The product is rounded down and then raised to at least 2: 8 * 0.4 = 3.2 gives 3 hops, while
  // 10 * 0.1 = 1 and a vibrato of 0 both give 2.
  for (Row row : {Row{10, 1.0f, 10}, Row{8, 0.4f, 3}, Row{10, 2.5f, 25}, Row{10, 0.1f, 2}, Row{0, 1.0f, 2}}) {
    SCOPED_TRACE(::testing::Message() << "vibrato " << row.vibrato << " over " << row.seconds << " s");
    Transform& t = Make("Badge").transform();
    t.SetLocalPosition({3, 4, 5});
    TweenHandle h = Tweens::PunchPosition(t, {1, 0, 0}, row.seconds, row.vibrato).SetEase(Ease::Linear);
    // The shortest hop, the first of 25 over 2.5 s, lasts about 0.0077 s, so this step still takes
    // some fifteen samples of it.
    std::vector<Vector3> path = Trace(h, t, 0.0005);
    // With full elasticity every target but the last is a turning point.
    EXPECT_EQ(TurningPoints(path), row.hops - 1);
    EXPECT_EQ(path.back(), (Vector3{3, 4, 5}));
  }
}

TEST_F(TweenPunchShakeTest, PunchTargetsAlternateAndWeaken) {
  Transform& t = Make("Label").transform();
  const int n = 10;
  const double seconds = 1.0;
  Tweens::PunchPosition(t, {2, 0, 0}, static_cast<float>(seconds), 10, 0.5f).SetEase(Ease::Linear);
  double now = 0;
  for (int i = 0; i < n; ++i) {
    // With ten hops over 1 s the first ends at 2/110, about 0.018, the second at 6/110, about
    // 0.055, and the last at exactly 1.
    double end = WeightedEnd(i, n, seconds);
    // Advances by the difference from the previous end, because the runner takes a step and not a
    // point in time.
    TweenRunner::Instance().Update(static_cast<float>(end - now), 0);
    now = end;
    // Strength falls by a tenth of the punch per hop, and elasticity halves the swings to the
    // other side: 2, -0.9, 1.6, -0.7 and so on, with the last hop at 0.
    double strength = 2.0 - i * 2.0 / n;
    double want = i == n - 1 ? 0 : (i % 2 == 0 ? strength : -strength * 0.5);
    EXPECT_NEAR(t.LocalPosition().x, want, 1e-3) << "hop " << i;
    EXPECT_EQ(t.LocalPosition().y, 0.0f);
  }
  EXPECT_EQ(t.LocalPosition(), Vector3::Zero());
}

TEST_F(TweenPunchShakeTest, PunchScaleWithNoElasticityOnlyFallsBackToTheSource) {
  Transform& t = Make("Badge").transform();
  // With elasticity 0 the return swings stop at the source. OutSine doesn't overshoot, so the ease
  // itself cannot push the scale below 1.
  TweenHandle h = Tweens::PunchScale(t, {0.1f, 0.1f, 0.1f}, 2.5f, 10, 0).SetEase(Ease::OutSine);
  float lowest = 1;
  while (h.IsActive()) {
    TweenRunner::Instance().Update(0.01f, 0.01f);
    lowest = std::min(lowest, t.LocalScale().x);
  }
  EXPECT_GE(lowest, 1.0f - 1e-6f);
  EXPECT_EQ(t.LocalScale(), Vector3::One());
}

TEST_F(TweenPunchShakeTest, ShakeEndsAtTheStartAndFadesHopByHop) {
  Transform& cam = Make("Camera").transform();
  cam.SetLocalPosition({0, 0, -10});
  Random::InitState(7);
  // A vibrato of 20 over 0.5 s gives the ten hops.
  const int n = 10;
  const double seconds = 0.5;
  const float strength = 0.4f;
  Tweens::ShakePosition(cam, static_cast<float>(seconds), strength, 20, 0).SetEase(Ease::Linear);
  double now = 0;
  Vector2 previous;
  // The last hop is left out because it goes back to the start, where there is no direction to
  // compare.
  for (int i = 0; i < n - 1; ++i) {
    double end = WeightedEnd(i, n, seconds);
    TweenRunner::Instance().Update(static_cast<float>(end - now), 0);
    now = end;
    // The conversion drops z, and x and y start at 0, so the position is itself the offset from
    // the start.
    Vector2 offset = cam.LocalPosition();
    // Magnitudes fall from 0.4 to 0.36 and on to 0.04 * 2 = 0.08 at the ninth hop.
    EXPECT_NEAR(offset.Magnitude(), strength * (1 - static_cast<float>(i) / n), 1e-3) << "hop " << i;
    EXPECT_EQ(cam.LocalPosition().z, -10.0f);
    // No randomness: each direction is the exact opposite of the last.
    if (i > 0) {
      EXPECT_NEAR(Vector2::Dot(offset.Normalized(), previous.Normalized()), -1.0f, 1e-3) << "hop " << i;
    }
    previous = offset;
  }
  // Steps well past the end; the tween must stop at the start and not run beyond it.
  TweenRunner::Instance().Update(1.0f, 0);
  EXPECT_EQ(cam.LocalPosition(), (Vector3{0, 0, -10}));
}

TEST_F(TweenPunchShakeTest, ShakeWithoutFadeHasEvenFullStrengthHopsWithinTheRandomness) {
  Transform& t = Make("Camera").transform();
  const int n = 10;
  Tweens::ShakePosition(t, 1.0f, Vector3{1, 1, 1}, 10, 30, false).SetEase(Ease::Linear);
  float previousAngle = 0;
  for (int i = 0; i < n - 1; ++i) {
    // Without fading the hops are equally long, so ten over 1 s take 0.1 s each.
    TweenRunner::Instance().Update(0.1f, 0);
    Vector2 offset = t.LocalPosition();
    EXPECT_NEAR(offset.Magnitude(), 1.0f, 1e-3) << "hop " << i;
    float angle = std::atan2(offset.y, offset.x) * kRad2Deg;
    if (i > 0) {
      // A hop should point opposite the previous one, give or take the randomness. DeltaAngle
      // handles the wrap: after an angle of 10 the opposite is -170, and a new angle of 175 is
      // only 15 degrees away, not 345.
      EXPECT_LE(std::fabs(Mathf::DeltaAngle(previousAngle - 180, angle)), 30.0f + 1e-3f) << "hop " << i;
    }
    previousAngle = angle;
  }
  TweenRunner::Instance().Update(0.1f, 0);
  EXPECT_EQ(t.LocalPosition(), Vector3::Zero());
}

TEST_F(TweenPunchShakeTest, ShakeReplaysFromTheGameSeed) {
  auto run = [this](uint64_t seed) {
    Transform& t = Make("Camera").transform();
    // Seeding comes before the shake is made, so its draws start from the same point in both runs
    // with that seed.
    Random::InitState(seed);
    TweenHandle h = Tweens::ShakePosition(t, 0.3f, 1.0f);
    std::vector<Vector3> path;
    while (h.IsActive()) {
      TweenRunner::Instance().Update(1.0f / 60, 1.0f / 60);
      path.push_back(t.LocalPosition());
    }
    return path;
  };
  auto a = run(42), b = run(42), c = run(43);
  // Exact equality is meant: the same seed and the same steps must repeat the path to the last
  // bit. The third run shows that the seed really matters.
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

}  // namespace
}  // namespace jk
