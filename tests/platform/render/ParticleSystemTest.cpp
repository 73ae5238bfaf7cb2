// Particle emission, lifetime, colours, control and drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "support/EngineFixture.h"

namespace jk::testing {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class ParticleSystemTest : public EngineFixture {
 protected:
  // A system that is set up before it is enabled, as a template's would be.
  ParticleSystem& Make(const std::string& name = "Smoke", bool play = true) {
    GameObject& g = GameObject::Create(name);
    // Inactive while it is being set up, so that play on start takes effect only at
    // SetActive(true), with the settings below in place. They give one particle per kFrame, each
    // living 60 frames.
    g.SetActive(false);
    auto& ps = g.AddComponent<ParticleSystem>();
    ps.SetPlayOnStart(play);
    ps.SetEmissionRate(60);
    ps.SetStartLifetime(1);
    ps.SetStartSpeed(2);
    g.SetActive(true);
    return ps;
  }
  // Advances this one system directly, without the engine's frame loop or game time.
  static void Run(ParticleSystem& ps, int frames) {
    for (int i = 0; i < frames; ++i) ps.Simulate(kFrame);
  }
};

TEST_F(ParticleSystemTest, SameSeedGivesTheSameParticles) {
  auto snapshot = [&](uint64_t seed) {
    // Spread and start colour both draw from this shared source, so it is seeded again for each
    // snapshot.
    Random::InitState(seed);
    ParticleSystem& ps = Make();
    ps.SetSpreadAngle(40);
    ps.SetStartColor({1, 0, 0, 1}, {0, 0, 1, 1});
    Run(ps, 30);
    std::vector<float> values;
    for (const auto& p : ps.Particles())
      values.insert(values.end(), {p.position.x, p.position.y, p.velocity.x, p.velocity.y, p.startColor.r});
    GameObject::DestroyImmediate(&ps.gameObject());
    return values;
  };
  std::vector<float> first = snapshot(7);
  // Two empty snapshots would compare equal and prove nothing.
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(snapshot(7), first);
  EXPECT_NE(snapshot(8), first);
}

TEST_F(ParticleSystemTest, EmitsTheRateOverTimeWhateverTheFrameLength) {
  struct Case {
    float rate;
    float dt;
    int frames;
    int expected;
  };
  // Fractions of a particle must carry over between frames: 1000 a second is 16.67 per frame, and
  // dropping the rest each time would give 96 after 6 frames instead of 100. At 7.5 a second one
  // particle takes 8 frames.
  const Case cases[] = {{30, kFrame, 60, 30}, {7.5f, kFrame, 120, 15}, {60, 0.25f, 2, 30}, {1000, kFrame, 6, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    ParticleSystem& ps = Make();
    ps.SetEmissionRate(c.rate);
    // Long enough that none dies before the count.
    ps.SetStartLifetime(100);
    for (int i = 0; i < c.frames; ++i) ps.Simulate(c.dt);
    EXPECT_EQ(ps.ParticleCount(), c.expected);
    GameObject::DestroyImmediate(&ps.gameObject());
  }
}

TEST_F(ParticleSystemTest, ParticlesOfALongFrameAreBornAlongIt) {
  ParticleSystem& ps = Make();
  ps.SetEmissionRate(20);
  ps.SetSpreadAngle(0);
  ps.Simulate(0.5f);
  ASSERT_EQ(ps.ParticleCount(), 10);
  // One every 0.05 s, so they leave as a line rather than a clump at the emitter.
  for (int i = 0; i < 10; ++i) EXPECT_NEAR(ps.Particles()[static_cast<size_t>(i)].age, 0.5f - 0.05f * (i + 1), 1e-4f);
  // The oldest was born 0.05 s into the step and has flown for 0.45 s at speed 2. It goes towards
  // negative x because an unturned system emits backwards.
  EXPECT_NEAR(ps.Particles()[0].position.x, -2 * 0.45f, 1e-4f);
}

TEST_F(ParticleSystemTest, EmitsBehindTheObjectInsideTheCone) {
  for (float rotation : {0.0f, 90.0f, 180.0f, 225.0f}) {
    SCOPED_TRACE(rotation);
    ParticleSystem& ps = Make();
    ps.transform().SetLocalRotation(rotation);
    ps.SetSpreadAngle(30);
    Run(ps, 60);
    float r = (rotation + 180) * kDeg2Rad;
    Vector2 behind{std::cos(r), std::sin(r)};
    float widest = 0;
    for (const auto& p : ps.Particles()) {
      Vector2 v = p.velocity.Normalized();
      // Rounding can push the dot product of two unit vectors slightly past 1, where acos would
      // return NaN.
      float angle = std::acos(std::clamp(Vector2::Dot(v, behind), -1.0f, 1.0f)) * kRad2Deg;
      widest = std::max(widest, angle);
      EXPECT_NEAR(p.velocity.Magnitude(), 2, 1e-4f);
    }
    // The spread is the full opening of the cone, so 30 degrees allow 15 to either side of the
    // axis, plus a little for rounding.
    EXPECT_LE(widest, 15.01f);
    EXPECT_GT(widest, 5);  // the cone is used, not just its axis
    GameObject::DestroyImmediate(&ps.gameObject());
  }
}

// A burst fanned out evenly takes nothing from the game's random sequence and reaches every
// side of a full circle.
TEST_F(ParticleSystemTest, AnEvenBurstFansOutWithoutDrawingFromTheRandomSource) {
  ParticleSystem& ps = Make("Sparks", false);
  ps.SetMaxParticles(16);
  ps.SetSpreadAngle(360);
  // Two different colours, so that choosing a start colour would also be caught if it drew a
  // random number.
  ps.SetStartColor({1, 1, 0, 1}, {1, 0, 0, 1});
  ps.SetEvenSpread(true);
  Random::InitState(3);
  // Notes the first number that seed 3 yields, then seeds again. If Emit drew anything, the next
  // number after it would be a later one of the sequence.
  uint32_t untouched = Random::NextUInt();
  Random::InitState(3);
  ps.Emit(16);
  EXPECT_EQ(Random::NextUInt(), untouched);
  ASSERT_EQ(ps.Particles().size(), 16u);
  Vector2 sum{};
  int quadrants[4] = {};
  for (const auto& p : ps.Particles()) {
    Vector2 v = p.velocity.Normalized();
    sum += v;
    // The sign of x adds 0 or 1 and the sign of y adds 0 or 2, so (-, +) counts in slot 1. Sixteen
    // directions 22.5 degrees apart put 4 in each quadrant, and opposite ones cancel in the sum.
    quadrants[(v.x >= 0 ? 0 : 1) + (v.y >= 0 ? 0 : 2)]++;
  }
  EXPECT_LT(sum.Magnitude(), 1e-3f) << "an even fan is balanced";
  for (int q : quadrants) EXPECT_EQ(q, 4);
}

TEST_F(ParticleSystemTest, StopLetsLiveParticlesFinish) {
  ParticleSystem& ps = Make();
  Run(ps, 30);
  int alive = ps.ParticleCount();
  ASSERT_GT(alive, 0);
  ps.Stop();
  EXPECT_FALSE(ps.IsEmitting());
  EXPECT_TRUE(ps.IsPlaying());  // until the last one has died
  int previous = alive;
  // The youngest particle was born in the last frame before Stop. After 59 more frames it is still
  // short of its 1 s life, and the 2 frames after the loop take it past that.
  for (int i = 0; i < 59; ++i) {
    ps.Simulate(kFrame);
    EXPECT_LE(ps.ParticleCount(), previous);
    previous = ps.ParticleCount();
  }
  EXPECT_GT(ps.ParticleCount(), 0);  // the youngest is not a second old yet
  Run(ps, 2);
  EXPECT_EQ(ps.ParticleCount(), 0);
  EXPECT_FALSE(ps.IsPlaying());
}

TEST_F(ParticleSystemTest, ClearEmptiesButKeepsEmitting) {
  ParticleSystem& ps = Make();
  Run(ps, 20);
  ps.Clear();
  EXPECT_EQ(ps.ParticleCount(), 0);
  EXPECT_TRUE(ps.IsEmitting());
  Run(ps, 10);
  EXPECT_EQ(ps.ParticleCount(), 10);
  // Clearing leaves no particle to wait for, so IsPlaying turns false at once, unlike after a
  // plain Stop.
  ps.Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
  EXPECT_EQ(ps.ParticleCount(), 0);
  EXPECT_FALSE(ps.IsPlaying());
}

TEST_F(ParticleSystemTest, ControlReachesChildSystemsUnlessToldNot) {
  ParticleSystem& parent = Make("Parent");
  GameObject& childObject = GameObject::Create("Child", &parent.transform());
  auto& child = childObject.AddComponent<ParticleSystem>();
  Run(parent, 10);
  Run(child, 10);
  parent.Stop(false, ParticleSystem::StopBehavior::StopEmittingAndClear);
  EXPECT_EQ(parent.ParticleCount(), 0);
  EXPECT_TRUE(child.IsEmitting());
  EXPECT_GT(child.ParticleCount(), 0);
  // Starts the parent again, since it is already stopped and the check on it at the end would
  // otherwise hold without the second Stop.
  parent.Play();
  parent.Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
  EXPECT_FALSE(child.IsPlaying());
  EXPECT_FALSE(parent.IsPlaying());
}

TEST_F(ParticleSystemTest, StartColourIsABlendOfTheTwoColours) {
  ParticleSystem& ps = Make();
  ps.SetStartColor({1, 0, 0, 1}, {0, 0, 1, 0.5f});
  Run(ps, 60);
  ASSERT_EQ(ps.ParticleCount(), 60);
  int between = 0;
  float least = 1, most = 0;
  for (const auto& p : ps.Particles()) {
    const Color& c = p.startColor;
    // On the line between the two colours, alpha included.
    EXPECT_NEAR(c.r + c.b, 1, 1e-5f);
    EXPECT_EQ(c.g, 0);
    // Alpha moves with the same blend factor as the colour: a blue of 0.4 goes with a red of 0.6
    // and an alpha of 0.8.
    EXPECT_NEAR(c.a, 1 - 0.5f * c.b, 1e-5f);
    between += c.r > 0.05f && c.r < 0.95f;
    least = std::min(least, c.r);
    most = std::max(most, c.r);
  }
  // An even blend puts about 54 of 60 between the limits, so 40 leaves room for chance.
  EXPECT_GT(between, 40);  // a blend, not a pick of one or the other
  EXPECT_LT(least, 0.3f);
  EXPECT_GT(most, 0.7f);
}

TEST_F(ParticleSystemTest, ColourOverLifetimeMultipliesTheStartColour) {
  ParticleSystem& ps = Make();
  ps.SetStartColor({0.5f, 1, 1, 1});
  ps.SetColorOverLifetime({1, 1, 1, 1}, {1, 0, 1, 0});
  ps.SetStartLifetime(2);
  ps.Simulate(0.01f);
  // Drops what the running system has emitted, so that the particle from Emit is the first in the
  // list. The system goes on emitting during the 1 s step, which is why the count is checked as at
  // least 1 and only index 0 is read.
  ps.Clear();
  ps.Emit(1);
  ps.Simulate(1.0f);  // half its life
  ASSERT_GE(ps.ParticleCount(), 1);
  Color c = ps.CurrentColor(ps.Particles()[0]);
  // Halfway through, the lifetime colour is {1, 0.5, 1, 0.5}. Multiplied by the start colour {0.5,
  // 1, 1, 1} it gives {0.5, 0.5, 1, 0.5}.
  EXPECT_NEAR(c.r, 0.5f, 1e-5f);
  EXPECT_NEAR(c.g, 0.5f, 1e-5f);
  EXPECT_NEAR(c.b, 1.0f, 1e-5f);
  EXPECT_NEAR(c.a, 0.5f, 1e-5f);
}

TEST_F(ParticleSystemTest, BufferIsSizedOnceAndCapped) {
  ParticleSystem& ps = Make();
  ps.SetMaxParticles(10);
  ps.SetEmissionRate(1000);
  ps.SetStartLifetime(5);
  // One frame at 1000 a second asks for 16 particles, so the cap of 10 is reached before the
  // capacity is noted. The 120 frames that follow last 2 s, less than the 5 s life, so the buffer
  // stays full.
  Run(ps, 1);
  size_t capacity = ps.Particles().capacity();
  Run(ps, 120);
  EXPECT_EQ(ps.ParticleCount(), 10);
  EXPECT_EQ(ps.Particles().capacity(), capacity);
}

TEST_F(ParticleSystemTest, NonLoopingSystemEmitsForItsDurationOnly) {
  ParticleSystem& ps = Make("Puff", false);
  ps.SetLooping(false);
  ps.SetDuration(0.5f);
  ps.SetBurstCount(5);
  ps.SetEmissionRate(20);
  ps.SetStartLifetime(2);
  ps.Play();
  // The burst comes out inside Play, before any time has passed.
  EXPECT_EQ(ps.ParticleCount(), 5);
  Run(ps, 60);
  EXPECT_FALSE(ps.IsEmitting());
  EXPECT_EQ(ps.ParticleCount(), 15);  // the burst and 0.5 s at 20 a second
  EXPECT_TRUE(ps.IsPlaying());
  // This makes 3 s in all; the last particle, born at 0.5 s with a life of 2 s, is gone by 2.5 s.
  Run(ps, 120);
  EXPECT_FALSE(ps.IsPlaying());
}

TEST_F(ParticleSystemTest, PlayOnStartPlaysWheneverEnabledAndStaleSmokeIsGone) {
  ParticleSystem& silent = Make("Silent", false);
  EXPECT_FALSE(silent.IsPlaying());
  ParticleSystem& exhaust = Make("Exhaust", true);
  EXPECT_TRUE(exhaust.IsPlaying());
  Run(exhaust, 30);
  // Back to the pool and out again somewhere else.
  exhaust.gameObject().SetActive(false);
  EXPECT_FALSE(exhaust.IsPlaying());
  exhaust.transform().SetPosition({50, 0});
  exhaust.gameObject().SetActive(true);
  EXPECT_TRUE(exhaust.IsEmitting());
  EXPECT_EQ(exhaust.ParticleCount(), 0);
  Run(exhaust, 5);
  // At speed 2, five frames carry a particle at most 0.17 from the emitter at x 50. One left over
  // from before the move would be near x 0.
  for (const auto& p : exhaust.Particles()) EXPECT_GT(p.position.x, 49);
}

TEST_F(ParticleSystemTest, FollowsGameTimeSoAPausedGameFreezesIt) {
  ParticleSystem& ps = Make();
  StepFrames(30);  // Update runs with the frame's game time
  int count = ps.ParticleCount();
  ASSERT_GT(count, 0);
  Vector2 first = ps.Particles()[0].position;
  Time::SetTimeScale(0);
  StepFrames(10);
  // The time scale is global, so it is put back before the checks and cannot leak into later
  // tests.
  Time::SetTimeScale(1);
  EXPECT_EQ(ps.ParticleCount(), count);
  EXPECT_EQ(ps.Particles()[0].position, first);
}

TEST_F(ParticleSystemTest, TemplateCopyTakesSettingsNotParticles) {
  ParticleSystem& original = Make();
  original.SetStartColor({1, 0, 0, 1}, {0, 1, 0, 1});
  original.SetSortingOrder(4);
  Run(original, 20);
  GameObject& copyObject = GameObject::Instantiate(original.gameObject());
  auto* copy = copyObject.GetComponent<ParticleSystem>();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->ParticleCount(), 0);
  EXPECT_EQ(copy->StartColorMax(), (Color{0, 1, 0, 1}));
  EXPECT_EQ(copy->SortingOrder(), 4);
  // Only the copy advances, so the original keeps its 20 unless the two share particles.
  Run(*copy, 10);
  EXPECT_EQ(original.ParticleCount(), 20);
}

TEST_F(ParticleSystemTest, DrawsEachParticleAsATintedSquare) {
  GameObject& cam = GameObject::Create("Main Camera");
  cam.transform().SetPosition({0, 0, -10});
  cam.AddComponent<Camera>().SetBackgroundColor(Color::Black());
  ParticleSystem& ps = Make("Spark", false);
  // Without speed the particle stays at the origin, straight in front of the camera, and so covers
  // the centre pixel.
  ps.SetStartSpeed(0);
  ps.SetStartSize(4);
  ps.SetStartLifetime(10);
  ps.SetStartColor({1, 0, 0, 1});
  ps.Emit(1);
  StepFrame();
  std::vector<uint32_t> pixels;
  int w = 0, h = 0;
  ASSERT_TRUE(Engine::Instance().GetRenderer()->ReadPixels(&pixels, &w, &h));
  ASSERT_GT(w, 0);
  uint32_t centre = pixels[static_cast<size_t>(h / 2) * static_cast<size_t>(w) + static_cast<size_t>(w / 2)];
  uint32_t corner = pixels[0];
  // The mask leaves out the top byte and compares only the colour, which has red in its highest
  // byte. The corner must differ, or a screen filled with red would pass too.
  EXPECT_EQ(centre & 0xFFFFFFu, 0xFF0000u);
  EXPECT_NE(corner & 0xFFFFFFu, 0xFF0000u);
}

}  // namespace
}  // namespace jk::testing
