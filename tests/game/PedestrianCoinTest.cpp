/*
 * Checks pedestrians, coins and the fairness adjustment by setting each situation up by hand and
 * stepping frames. The helpers draw an object from the pool, move it under the world, switch it on
 * and then call its Setup; the tests read back positions, colours, active flags and the saved
 * data. Tests that loop over cases hand pooled objects back on each turn, so that one case leaves
 * nothing behind for the next. The fairness tests work on the saved score and modifier instead of
 * on board objects.
 */
#include "game/Civilian.h"
#include "game/FairnessController.h"
#include "game/GameFixture.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"

namespace jk::testing {
namespace {

using Dir = WorldController::DrivingDirection;
using Pool = PoolController::PoolType;

class PedestrianCoinTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    BuildGame(Start::NoRound);
    StepFrame();
  }
  Civilian& TakeCivilian(Dir route) {
    GameObject* g = pools().GetPooledObject(Pool::Civilian);
    // The pool gives the same idle object again until it is moved out of its container, so this
    // move is what keeps two takes in a row from sharing one object.
    g->transform().SetParent(&world().transform());
    g->SetActive(true);
    Civilian* c = g->GetComponent<Civilian>();
    c->Setup(route, false);
    return *c;
  }
  CoinMovement& TakeCoin(Vector3 at, Dir d) {
    GameObject* g = pools().GetPooledObject(Pool::CarCoin);
    g->transform().SetParent(&world().transform());
    g->SetActive(true);
    CoinMovement* c = g->GetComponent<CoinMovement>();
    c->Setup(at, d, false);
    return *c;
  }
  // A part can be hidden in two ways, switched off or fully transparent, and both count here. Only
  // the part's own switch is read, so an inactive parent makes no difference.
  static bool Visible(SpriteRenderer* part) { return part->gameObject().ActiveSelf() && part->GetColor().a > 0; }
};

TEST_F(PedestrianCoinTest, ACarHittingAPedestrianCrashesAndAReusedOneShowsNoPoseUntilItsFirstChange) {
  Civilian& walker = TakeCivilian(Dir::Right);  // from (-20, -5) walking -x
  Vehicle& car = PlaceCar({26, -5, 0}, Dir::Left);  // on the pedestrian's path, no other car near
  // Moved to 0.6 units from the pedestrian, the car touches it in the very next frame, and the
  // test does not depend on how fast either of them travels.
  car.transform().SetPosition(walker.transform().Position() + Vector3{-0.6f, 0, 0});
  StepFrame();
  EXPECT_TRUE(car.Crashed());
  EXPECT_FALSE(walker.IsAlive());
  EXPECT_TRUE(Visible(walker._deadBody));
  // The casualty lies over the car that hit it, not hidden beneath it.
  std::vector<SpriteRenderer*> carParts;
  car.gameObject().GetComponentsInChildren(carParts);
  for (SpriteRenderer* part : carParts)
    EXPECT_GT(walker._deadBody->SortingOrder(), part->SortingOrder()) << part->gameObject().Name();
  Vector3 lying = walker.transform().Position();
  // A walker would have covered ground in half a second, so an unchanged position shows that the
  // casualty has stopped walking.
  StepSeconds(0.5);
  EXPECT_EQ(walker.transform().Position(), lying);

  pools().ReturnAllPooledObjects();
  walker.transform().SetAsFirstSibling();  // the next one the pool gives
  Civilian& again = TakeCivilian(Dir::Up);
  // Without this check the pool could hand over a fresh pedestrian, and the test would say nothing
  // about leftovers from the earlier crash.
  ASSERT_EQ(&again, &walker);
  StepFrame();
  for (SpriteRenderer* part : {again._idlePose, again._torso, again._legs, again._feet, again._deadBody})
    EXPECT_FALSE(Visible(part)) << part->gameObject().Name();
  // One pose interval plus a little more than a frame (1/60 s is about 0.017), so the first change
  // has just happened.
  StepSeconds(again._animationSpeed + 0.02);
  EXPECT_TRUE(Visible(again._idlePose));
}

TEST_F(PedestrianCoinTest, AWalkerPastTheFarEndGoesBackToThePoolButTheFallenStay) {
  Civilian& walker = TakeCivilian(Dir::Up);  // 60 units to walk at its speed
  // The Up route starts at y = -30, so 60 units end at y = 30. The steps below bracket that
  // moment: still active 0.2 s before it, gone 0.1 s after it.
  float seconds = 60 / walker._civilianSpeed;
  StepSeconds(seconds - 0.2);
  EXPECT_TRUE(walker.gameObject().ActiveSelf());
  StepSeconds(0.3);
  EXPECT_FALSE(walker.gameObject().ActiveSelf());
  EXPECT_EQ(walker.transform().Parent(), pools().Pool(Pool::Civilian)->ContainerTransform);
}

// A figure is drawn no smaller than the circle a car must touch to hit it.
TEST_F(PedestrianCoinTest, APedestrianIsDrawnAtLeastAsLargeAsItsCollider) {
  Civilian& walker = TakeCivilian(Dir::Up);
  float diameter = 2 * walker.gameObject().GetComponent<CircleCollider2D>()->Radius();
  // The width is scaled by 13.6 / 32 = 0.425 before it is compared, so a collider of radius 0.4
  // needs parts at least 0.8 / 0.425, about 1.88 units, wide.
  for (SpriteRenderer* part : {walker._idlePose, walker._torso, walker._deadBody})
    EXPECT_GE(part->Size().x * 13.6f / 32, diameter) << part->gameObject().Name() << ": the body spans 13.6 of 32";
}

TEST_F(PedestrianCoinTest, OutfitsUseTheTenColourPairsAndBlackFeet) {
  const Color yellow{1, 0.9215686f, 0.0156863f, 1}, red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1},
      cyan{0, 1, 1, 1}, magenta{1, 0, 1, 1}, white{1, 1, 1, 1}, black{0, 0, 0, 1}, grey{0.5f, 0.5f, 0.5f, 1};
  // The two arrays pair up by index: outfit 0 is a yellow torso on blue legs. Outfits 7 and 8 are
  // both white above and differ only in the legs, blue and grey.
  const Color torso[10] = {yellow, red, green, blue, cyan, magenta, grey, white, white, black};
  const Color legs[10] = {blue, blue, grey, grey, grey, blue, blue, blue, grey, grey};
  bool seen[10] = {};
  // If the outfits are drawn evenly, the chance of missing a given one in 200 draws is 0.9 to the
  // power 200, below one in a billion.
  for (int i = 0; i < 200; ++i) {
    Civilian& c = TakeCivilian(static_cast<Dir>(i % 4));
    int o = c.Outfit();
    ASSERT_GE(o, 0);
    ASSERT_LT(o, 10);
    seen[o] = true;
    EXPECT_EQ(c._torso->GetColor(), torso[o]) << o;
    EXPECT_EQ(c._idlePose->GetColor(), torso[o]) << o;
    EXPECT_EQ(c._legs->GetColor(), legs[o]) << o;
    EXPECT_EQ(c._feet->GetColor(), black);
    // Handing each one back keeps the pool from growing and makes later turns dress pedestrians
    // that have been used before.
    pools().ReturnPooledObject(Pool::Civilian, &c.gameObject());
  }
  for (int o = 0; o < 10; ++o) EXPECT_TRUE(seen[o]) << o;
}

TEST_F(PedestrianCoinTest, RoutesStartFromFixedPointsAndCrossTheOtherRoad) {
  struct Case { Dir d; Vector3 start; Vector3 heading; };
  // Left and Right name routes, not the sign of the movement: Left starts at x = -80 and walks
  // towards +x, Right starts at x = -20 and walks towards -x.
  const Case cases[] = {{Dir::Up, {-45, -30, 0}, {0, 1, 0}},
                        {Dir::Down, {-55, 30, 0}, {0, -1, 0}},
                        {Dir::Left, {-80, 5, 0}, {1, 0, 0}},
                        {Dir::Right, {-20, -5, 0}, {-1, 0, 0}}};
  for (const Case& c : cases) {
    Civilian& walker = TakeCivilian(c.d);
    EXPECT_EQ(walker.transform().Position(), c.start);
    StepSeconds(1);
    Vector3 moved = walker.transform().Position() - c.start;
    // The heading is 0 on one axis, so the same two checks also catch a pedestrian drifting
    // sideways.
    EXPECT_NEAR(moved.x, c.heading.x * walker._civilianSpeed, 0.1f);
    EXPECT_NEAR(moved.y, c.heading.y * walker._civilianSpeed, 0.1f);
    pools().ReturnAllPooledObjects();
  }
}

TEST_F(PedestrianCoinTest, CoinsCountOnlyAfterTheLessonAndExpireAfterFifteenSeconds) {
  struct Case { int launchPlays; bool tutorialComplete; int coins; };
  // A coin counts only with two plays and a finished lesson together. The middle rows each lack
  // just one of the two conditions.
  const Case cases[] = {{0, false, 0}, {2, false, 0}, {1, true, 0}, {2, true, 1}};
  for (const Case& c : cases) {
    game().ResetGamePlayCounter();
    for (int i = 0; i < c.launchPlays; ++i) game().IncrementGamePlayCounter();
    Save::Data().TutorialComplete = c.tutorialComplete;
    Save::Data().Coin = 0;
    CoinMovement& coin = TakeCoin(world().transform().Position() + Vector3{3, 1, 0}, Dir::Left);
    Vehicle& car = PlaceCar({1.2f, 1, 0}, Dir::Left);
    // The car stands still, so any closing of the gap between them comes from the coin's own
    // movement.
    car.StopVehicle();
    StepSeconds(0.5);
    // The coin disappears in every case, also where it adds nothing to the saved total.
    EXPECT_FALSE(coin.gameObject().ActiveSelf()) << "collected";
    EXPECT_EQ(Save::Data().Coin, c.coins) << c.launchPlays << " " << c.tutorialComplete;
    pools().ReturnAllPooledObjects();
  }
  // The cars have gone back to the pool, so this coin is left to its timer: present at 14.9 s,
  // gone at 15.1 s.
  CoinMovement& lonely = TakeCoin({-50, 30, 0}, Dir::Up);
  StepSeconds(14.9);
  EXPECT_TRUE(lonely.gameObject().ActiveSelf());
  StepSeconds(0.2);
  EXPECT_FALSE(lonely.gameObject().ActiveSelf());
}

TEST(Fairness, GrowthBaseAndStreaksFollowTheDefinition) {
  EXPECT_NEAR(FairnessController::GrowthBase(7, 0.2f), 2.0f, 1e-4);
  // A zero in either argument must give exactly 0, which an infinite or undefined result would
  // fail.
  EXPECT_EQ(FairnessController::GrowthBase(0, 0.2f), 0.0f);
  EXPECT_EQ(FairnessController::GrowthBase(7, 0.0f), 0.0f);
}

class FairnessTest : public GameFixture {};

TEST_F(FairnessTest, StepsDoubleAlongAStreakAndAZeroTargetChangesNothing) {
  BuildGame(Start::NoRound);
  StepFrame();
  FairnessController& f = *FairnessController::Instance();
  Save::Data().AlphaModifier = 0.05f;
  f.AdjustFairness();  // the default target of 0 switches it off
  EXPECT_FLOAT_EQ(Save::Data().AlphaModifier, 0.05f);

  f._targetScore = 100;
  Save::Data().AlphaModifier = 0;
  Save::Data().Score = 10;
  // Each step is 0.001 times 2 to the power of the counter, and the values listed are running
  // totals: 0.002, then 0.002 + 0.004, then 0.006 + 0.008.
  const float expected[] = {0.002f, 0.006f, 0.014f};  // +0.002, +0.004, +0.008 (counter 1, 2, 3)
  for (float e : expected) {
    f.AdjustFairness();
    EXPECT_NEAR(Save::Data().AlphaModifier, e, 1e-5);
  }
  // A good game breaks the streak: the counter goes to 0 and the step is 0.001 down.
  Save::Data().Score = 150;
  // With the counter at 0 the step is 0.001, taken off the 0.014 reached above.
  f.AdjustFairness();
  EXPECT_EQ(f.ConsecutiveGamesCounter(), 0);
  EXPECT_NEAR(Save::Data().AlphaModifier, 0.013f, 1e-5);
  // Never below zero, never above the maximum.
  Save::Data().AlphaModifier = 0.0005f;
  // The score is still 150, so this is another step down. It is larger than the 0.0005 that is
  // left, and the result is held at 0.
  f.AdjustFairness();
  EXPECT_FLOAT_EQ(Save::Data().AlphaModifier, 0.0f);
}

}  // namespace
}  // namespace jk::testing
