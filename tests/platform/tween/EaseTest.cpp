// Every ease against its textbook formula, worked in double so a float slip shows.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/tween/Ease.h"

namespace jk {
namespace {

// Checks the ease functions against independent formulas, then against properties the formulas
// don't show directly. The table pairs each ease with a function in double; the first test walks
// it and compares at seven points, with the ends checked exactly. The later tests look at
// overshoot, at the symmetry between the In, Out and InOut forms, and at the conversion between
// eases and names. They depend on the enum values being contiguous from kFirst to kLast.
constexpr double kPi = 3.14159265358979323846;
// Sets how far the Back eases overshoot. OutBack peaks where u - 1 = -2s / (3(s + 1)), about
// -0.42, so at u = 0.58 with a value of 1.10.
constexpr double kS = 1.70158;

// Four parabolas that meet at 1. Because n is d squared, a distance of 0.5/d from a centre adds
// exactly 0.25, so the second piece runs from 1 down to 0.75 and back to 1. For u = 0.5 the second
// piece applies: u becomes about -0.0455 and the result is 0.015625 + 0.75 = 0.765625.
double Bounce(double u) {
  const double n = 7.5625, d = 2.75;
  if (u < 1 / d) return n * u * u;
  if (u < 2 / d) { u -= 1.5 / d; return n * u * u + 0.75; }
  if (u < 2.5 / d) { u -= 2.25 / d; return n * u * u + 0.9375; }
  u -= 2.625 / d;
  return n * u * u + 0.984375;
}

struct Formula {
  Ease ease;
  std::function<double(double)> f;
};

// A new ease needs a row here, since the first test compares the number of rows with the enum's
// range. Rows are looked up by their ease value, so their order doesn't matter.
const Formula kFormulas[] = {
    {Ease::Linear, [](double u) { return u; }},
    {Ease::InSine, [](double u) { return 1 - std::cos(u * kPi / 2); }},
    {Ease::OutSine, [](double u) { return std::sin(u * kPi / 2); }},
    {Ease::InOutSine, [](double u) { return -(std::cos(kPi * u) - 1) / 2; }},
    {Ease::InQuad, [](double u) { return u * u; }},
    {Ease::OutQuad, [](double u) { return 1 - (1 - u) * (1 - u); }},
    {Ease::InOutQuad, [](double u) { return u < 0.5 ? 2 * u * u : 1 - std::pow(-2 * u + 2, 2) / 2; }},
    {Ease::InCubic, [](double u) { return u * u * u; }},
    {Ease::OutCubic, [](double u) { return 1 - std::pow(1 - u, 3); }},
    {Ease::InOutCubic, [](double u) { return u < 0.5 ? 4 * u * u * u : 1 - std::pow(-2 * u + 2, 3) / 2; }},
    {Ease::InQuart, [](double u) { return std::pow(u, 4); }},
    {Ease::OutQuart, [](double u) { return 1 - std::pow(1 - u, 4); }},
    {Ease::InOutQuart, [](double u) { return u < 0.5 ? 8 * std::pow(u, 4) : 1 - std::pow(-2 * u + 2, 4) / 2; }},
    {Ease::InQuint, [](double u) { return std::pow(u, 5); }},
    {Ease::OutQuint, [](double u) { return 1 - std::pow(1 - u, 5); }},
    {Ease::InOutQuint, [](double u) { return u < 0.5 ? 16 * std::pow(u, 5) : 1 - std::pow(-2 * u + 2, 5) / 2; }},
    {Ease::InExpo, [](double u) { return std::pow(2, 10 * u - 10); }},
    {Ease::OutExpo, [](double u) { return 1 - std::pow(2, -10 * u); }},
    {Ease::InOutExpo, [](double u) { return u < 0.5 ? std::pow(2, 20 * u - 10) / 2 : (2 - std::pow(2, -20 * u + 10)) / 2; }},
    {Ease::InCirc, [](double u) { return 1 - std::sqrt(1 - u * u); }},
    {Ease::OutCirc, [](double u) { return std::sqrt(1 - (u - 1) * (u - 1)); }},
    {Ease::InOutCirc,
     [](double u) {
       // Each half is the one-sided curve at double speed and half height. At u = 0.25 this gives
       // (1 - sqrt(0.75)) / 2, about 0.067.
       return u < 0.5 ? (1 - std::sqrt(1 - 4 * u * u)) / 2 : (std::sqrt(1 - std::pow(-2 * u + 2, 2)) + 1) / 2;
     }},
    {Ease::InElastic, [](double u) { return -std::pow(2, 10 * u - 10) * std::sin((10 * u - 10.75) * 2 * kPi / 3); }},
    {Ease::OutElastic, [](double u) { return std::pow(2, -10 * u) * std::sin((10 * u - 0.75) * 2 * kPi / 3) + 1; }},
    {Ease::InOutElastic,
     [](double u) {
       // The two-sided form uses a period of 4.5 where the one-sided forms use 3. At u = 0.5 the
       // second branch gives sin(-1.125c) = sin(-pi/2) = -1, so -1/2 + 1 = 0.5 and the halves
       // meet.
       double c = 2 * kPi / 4.5;
       return u < 0.5 ? -(std::pow(2, 20 * u - 10) * std::sin((20 * u - 11.125) * c)) / 2
                      : std::pow(2, -20 * u + 10) * std::sin((20 * u - 11.125) * c) / 2 + 1;
     }},
    {Ease::InBack, [](double u) { return (kS + 1) * u * u * u - kS * u * u; }},
    // The form the design gives: (u−1)²((s+1)(u−1)+s)+1.
    {Ease::OutBack, [](double u) { return (u - 1) * (u - 1) * ((kS + 1) * (u - 1) + kS) + 1; }},
    {Ease::InOutBack,
     [](double u) {
       // The larger overshoot, about 2.595, applies to this form only; InBack and OutBack use kS
       // as it is.
       double s = kS * 1.525;
       return u < 0.5 ? std::pow(2 * u, 2) * ((s + 1) * 2 * u - s) / 2
                      : (std::pow(2 * u - 2, 2) * ((s + 1) * (2 * u - 2) + s) + 2) / 2;
     }},
    {Ease::InBounce, [](double u) { return 1 - Bounce(1 - u); }},
    {Ease::OutBounce, [](double u) { return Bounce(u); }},
    {Ease::InOutBounce, [](double u) { return u < 0.5 ? (1 - Bounce(1 - 2 * u)) / 2 : (1 + Bounce(2 * u - 1)) / 2; }},
};

TEST(EaseTest, EveryEaseMatchesItsFormulaAndPinsTheEnds) {
  // Both ends of the range count, hence the + 1.
  ASSERT_EQ(std::size(kFormulas), static_cast<size_t>(Eases::kLast) - static_cast<size_t>(Eases::kFirst) + 1)
      << "an ease without a formula here";
  for (const Formula& row : kFormulas) {
    SCOPED_TRACE(std::string(Eases::Name(row.ease)));
    // At 0.5 the condition u < 0.5 is false, so this point checks the second branch of the InOut
    // formulas. The tolerance allows for evaluating in float what the table works out in double.
    for (double u : {0.1, 0.25, 0.4, 0.5, 0.6, 0.75, 0.9})
      EXPECT_NEAR(Eases::Evaluate(row.ease, static_cast<float>(u)), row.f(u), 2e-5) << "at u = " << u;
    // The ends are compared with 0 and 1 and not with the formulas, because some formulas miss
    // them: InExpo gives 2^-10, about 0.001, at 0, and OutExpo gives about 0.999 at 1.
    EXPECT_EQ(Eases::Evaluate(row.ease, 0), 0.0f);
    EXPECT_EQ(Eases::Evaluate(row.ease, 1), 1.0f);
  }
}

TEST(EaseTest, KnownValuesAndShapes) {
  EXPECT_NEAR(Eases::Evaluate(Ease::OutSine, 0.5f), std::sin(kPi / 4), 1e-6);
  EXPECT_NEAR(Eases::Evaluate(Ease::OutQuad, 0.5f), 0.75, 1e-6);
  // OutBack overshoots 1 before settling; its peak is about 1.1 near u = 0.6.
  float peak = 0;
  // Steps of 0.01 pass close enough to the peak to measure it within the bounds below.
  for (int i = 1; i < 100; ++i) peak = std::max(peak, Eases::Evaluate(Ease::OutBack, i / 100.0f));
  EXPECT_GT(peak, 1.09f);
  EXPECT_LT(peak, 1.11f);
  // InBack dips below 0 first; the two-sided Back overshoots both ways by the ×1.525 factor.
  EXPECT_LT(Eases::Evaluate(Ease::InBack, 0.3f), 0.0f);
  // By the formula this is 0.04 * (3.595 * 0.2 - 2.595) / 2, about -0.038.
  EXPECT_LT(Eases::Evaluate(Ease::InOutBack, 0.1f), 0.0f);
  EXPECT_GT(Eases::Evaluate(Ease::InOutBack, 0.9f), 1.0f);
  // Here the sine is at its top, so the value is 1 + 2^-1.5, about 1.35.
  EXPECT_GT(Eases::Evaluate(Ease::OutElastic, 0.15f), 1.0f);
}

TEST(EaseTest, InIsOutMirroredAndInOutIsHalfwayAtTheMiddle) {
  // Each row holds the In, Out and InOut forms in that order, which the indices below rely on.
  // Linear has no such forms and is left out.
  const Ease families[][3] = {
      {Ease::InSine, Ease::OutSine, Ease::InOutSine},       {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
      {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},    {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
      {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},    {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
      {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},       {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
      {Ease::InBack, Ease::OutBack, Ease::InOutBack},       {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
  };
  for (auto& f : families) {
    SCOPED_TRACE(std::string(Eases::Name(f[0])));
    // Mirroring turns the curve about its centre: InQuad at 0.2 is 0.04, and OutQuad at 0.8 is
    // 0.96, which is 1 - 0.04.
    for (float u : {0.2f, 0.35f, 0.7f})
      EXPECT_NEAR(Eases::Evaluate(f[0], u), 1 - Eases::Evaluate(f[1], 1 - u), 1e-5);
    EXPECT_NEAR(Eases::Evaluate(f[2], 0.5f), 0.5f, 1e-5);
  }
}

TEST(EaseTest, NamesRoundTripAndUnknownNamesAreRefused) {
  for (int i = static_cast<int>(Eases::kFirst); i <= static_cast<int>(Eases::kLast); ++i) {
    Ease e = static_cast<Ease>(i);
    // Stops at once on an unnamed value, since an empty name cannot be parsed back.
    ASSERT_FALSE(Eases::Name(e).empty());
    EXPECT_EQ(Eases::Parse(Eases::Name(e)), e) << Eases::Name(e);
  }
  EXPECT_EQ(Eases::Parse("OutBack"), Ease::OutBack);
  // Names are matched with their exact case.
  EXPECT_EQ(Eases::Parse("outback"), std::nullopt);
  EXPECT_EQ(Eases::Parse(""), std::nullopt);
  EXPECT_EQ(Eases::Parse("Flash"), std::nullopt);
  // Zero lies outside the named range, so a zeroed value is recognisable by its empty name.
  EXPECT_EQ(Eases::Name(static_cast<Ease>(0)), "");
}

}  // namespace
}  // namespace jk
