/*
 * Checks how cars drive, follow, brake and crash, and then how a crash ends the round and moves
 * the camera. VehicleTest places its cars by hand on a board without a round, so each test decides
 * which cars can meet. CrashRoundTest starts an ordinary round instead, since the game-over states
 * and screen belong to one. Time passes only when a test steps frames, so a value read right after
 * a call shows its immediate effect, and one read after a step shows what the frame update made of
 * it.
 */
#include "game/GameFixture.h"
#include "progress/ShopItemAsset.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "util/ColorExtension.h"

namespace jk::testing {
namespace {

using Dir = WorldController::DrivingDirection;
using State = WorldController::GameStateType;

class VehicleTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    BuildGame(Start::NoRound);
    StepFrame();
  }
};

TEST_F(VehicleTest, StopIsImmediateAndAccelerationClimbsByOneAFrameToEighteen) {
  Vehicle& car = PlaceCar({1, -15, 0}, Dir::Up);
  StepFrame();
  EXPECT_FLOAT_EQ(car.SpeedMultiplier(), 6);
  car.StopVehicle();
  // Read before any frame is stepped: the multiplier drops inside the call itself, while the
  // resulting speed is checked after the next update.
  EXPECT_FLOAT_EQ(car.SpeedMultiplier(), 0);
  StepFrame();
  EXPECT_FLOAT_EQ(car.CurrentSpeed(), 0);
  car.AccelerateVehicle();
  StepFrame();
  EXPECT_FLOAT_EQ(car.SpeedMultiplier(), 6);  // from standstill straight to the base multiplier
  StepFrame();
  EXPECT_FLOAT_EQ(car.SpeedMultiplier(), 7);
  // Eleven more frames would take it from 7 to 18. The remaining ones show that it stays at the
  // limit.
  StepFrames(30);
  EXPECT_FLOAT_EQ(car.SpeedMultiplier(), 18);
  // The speed is the car's base speed times the multiplier, here 1.2 * 18 = 21.6.
  EXPECT_FLOAT_EQ(car.CurrentSpeed(), 1.2f * 18);
}

TEST_F(VehicleTest, FollowsASlowerCarOfItsLaneAndResumesAfterTheDelay) {
  Vehicle& slow = PlaceCar({1, -10, 0}, Dir::Up, 1.0f);
  // Both cars share the lane x = 1 and the faster one starts 2 units behind, close enough to begin
  // following in the first frame.
  Vehicle& fast = PlaceCar({1, -12, 0}, Dir::Up, 1.35f);
  StepFrame();
  ASSERT_TRUE(fast.Following());
  EXPECT_FLOAT_EQ(fast.VehicleBaseSpeed(), 1.0f);  // taken over from the car in front
  EXPECT_FLOAT_EQ(fast.CurrentSpeed(), slow.CurrentSpeed());
  // Told to accelerate, a follower stays in step.
  fast.AccelerateVehicle();
  StepFrame();
  EXPECT_FALSE(fast.Accelerating());
  EXPECT_TRUE(fast.Following());

  // The car in front leaves the lane: a fresh car resumes after 0.2 s, later resumes after 0.5 s.
  const double delays[] = {0.2, 0.5};
  for (double delay : delays) {
    slow.transform().SetPosition(fast.transform().Position() + Vector3{0, 12, 0});  // short of the return zone
    StepFrame();
    // At 60 frames a second 0.2 s is 12 frames. The step above plus these 10 make 11, so the car
    // still follows; three more make 14, and it must have resumed. For 0.5 s the counts are 29 and
    // 32 around a limit of 30.
    StepSeconds(delay - 2.0 / 60);
    EXPECT_TRUE(fast.Following()) << delay;
    StepFrames(3);
    EXPECT_FALSE(fast.Following()) << delay;
    // Meet it again, standing: the base speed taken over earlier stays, so only a slower
    // car in front is followed now.
    slow.StopVehicle();
    slow.transform().SetPosition(fast.transform().Position() + Vector3{0, 2, 0});
    StepFrame();
    // The second turn measures the later delay and needs a follower to start from, so the test
    // stops here if following did not begin again.
    ASSERT_TRUE(fast.Following());
  }
}

TEST_F(VehicleTest, ACarOnItsApproachIgnoresTheCarInFront) {
  struct Case { Dir d; Vector3 follower; Vector3 ahead; bool follows; };
  // Each pair lies on either side of the point where the approach ends: between 12.5 and 11.5
  // units from the centre on the vertical road, between 11.5 and 10.5 on the horizontal one. At
  // 11.5 a vertical car therefore follows while a horizontal one does not yet.
  const Case cases[] = {
      {Dir::Up, {1, -12.5f, 0}, {0, 2, 0}, false},   {Dir::Up, {1, -11.5f, 0}, {0, 2, 0}, true},
      {Dir::Down, {-1, 12.5f, 0}, {0, -2, 0}, false}, {Dir::Down, {-1, 11.5f, 0}, {0, -2, 0}, true},
      {Dir::Left, {11.5f, 1, 0}, {-2, 0, 0}, false},  {Dir::Left, {10.5f, 1, 0}, {-2, 0, 0}, true},
      {Dir::Right, {-11.5f, -1, 0}, {2, 0, 0}, false}, {Dir::Right, {-10.5f, -1, 0}, {2, 0, 0}, true},
  };
  for (const Case& c : cases) {
    // The previous pair has to leave the board first, or its cars could be met by the ones placed
    // next.
    pools().ReturnAllPooledObjects();
    Vehicle& front = PlaceCar(c.follower + c.ahead, c.d);
    front.StopVehicle();
    Vehicle& back = PlaceCar(c.follower, c.d, 1.35f);
    // The follower is told to accelerate, so if it ends up stopped, that can only have come from
    // the standing car in front.
    back.AccelerateVehicle();
    StepFrame();
    EXPECT_EQ(back.Following(), c.follows) << static_cast<int>(c.d) << " at " << c.follower.x << "," << c.follower.y;
    // A stopped car in front stops the follower, however it was told to drive.
    if (c.follows) {
      EXPECT_TRUE(back.Stopped());
      EXPECT_FLOAT_EQ(back.SpeedMultiplier(), 0);
    }
  }
}

TEST_F(VehicleTest, CarsOfOtherLanesOrDirectionsAreNotFollowed) {
  // This car stands 1.5 units ahead and 1.5 to the side of the one below, near it but facing
  // across its lane.
  Vehicle& across = PlaceCar({2.5f, -8.5f, 0}, Dir::Left);
  across.StopVehicle();
  Vehicle& car = PlaceCar({1, -10, 0}, Dir::Up);
  StepFrame();
  EXPECT_FALSE(car.Following());
}

TEST_F(VehicleTest, ACrashBrakesFromEighteenToFourInAboutHalfASecond) {
  Vehicle& car = PlaceCar({1, -15, 0}, Dir::Up);
  car.AccelerateVehicle();
  // Climbing by one a frame from 6, the car needs about a dozen frames to reach 18, so 20 leave
  // some room.
  StepFrames(20);
  ASSERT_FLOAT_EQ(car.SpeedMultiplier(), 18);
  // The collision is reported directly, without a second car, so the braking is measured
  // undisturbed.
  car.VehicleCollision();
  StepSeconds(0.45);
  EXPECT_GT(car.SpeedMultiplier(), 4);
  StepSeconds(0.05);
  // Three frames earlier the multiplier was still above 4, and now it is exactly 0: the car does
  // not coast down through the low values but is halted at the end of the braking.
  EXPECT_FLOAT_EQ(car.SpeedMultiplier(), 0);
  EXPECT_TRUE(car.Crashed());
}

TEST_F(VehicleTest, TheDamageOverlayFlashesForOnePointTwoSecondsThenClears) {
  Vehicle& car = PlaceCar({1, -15, 0}, Dir::Up);
  std::vector<SpriteRenderer*> sprites;
  car.gameObject().GetComponentsInChildren<SpriteRenderer>(sprites);
  ASSERT_GE(sprites.size(), 2u);
  // The overlay is found by its place, as the second sprite renderer in the car's hierarchy.
  // Reordering the car's children would make this pick another part.
  SpriteRenderer* overlay = sprites[1];
  EXPECT_EQ(overlay->GetColor().a, 0);
  car.VehicleCollision();
  // Counted from the crash, the checks fall at 0.2 s near a peak of 0.75, at 0.3 s in a dip to
  // 0.2, and at 1.25 s, just after the flashing has ended.
  StepSeconds(0.2);
  EXPECT_NEAR(overlay->GetColor().a, 0.75f, 0.02f);
  StepSeconds(0.1);
  EXPECT_NEAR(overlay->GetColor().a, 0.2f, 0.02f);
  StepSeconds(0.95);
  EXPECT_NEAR(overlay->GetColor().a, 0.0f, 1e-3);
}

TEST_F(VehicleTest, SmokeTakesTheEquippedSkinsColoursOrFallsBackToWhiteAndRed) {
  ShopItemData& skin = ShopItemAsset::Instance().ShopItemDictionary[UIShop::ShopItemType::ShopItem2];
  // A copy, because skin is a reference into the shared table and the edits below change the table
  // itself.
  const ShopItemData shipped = skin;
  Save::Data().CurrentEquippedShopItem = 1;  // ShopItem2
  skin.Color1 = "FF9AD5FF";
  skin.Color2 = "9AD0FF";
  Vehicle& car = PlaceCar({1, -15, 0}, Dir::Up);
  auto* smoke = car.gameObject().GetComponentInChildren<ParticleSystem>();
  ASSERT_NE(smoke, nullptr);
  EXPECT_EQ(ColorExtension::ColorToHex(smoke->StartColorMin()), "FF9AD5FF");
  // The second colour was given as six digits without alpha and comes back with FF added, fully
  // opaque. The first already had eight digits and is unchanged.
  EXPECT_EQ(ColorExtension::ColorToHex(smoke->StartColorMax()), "9AD0FFFF");
  // A colour text that does not parse: each puff goes from white to red over its life.
  skin.Color2 = "not a colour";
  pools().ReturnAllPooledObjects();
  // A car is placed again after the edit so that its smoke is set up from the changed skin.
  Vehicle& other = PlaceCar({1, -15, 0}, Dir::Up);
  auto* fallback = other.gameObject().GetComponentInChildren<ParticleSystem>();
  EXPECT_EQ(fallback->ColorOverLifetimeStart(), (Color{1, 1, 1, 1}));
  EXPECT_EQ(fallback->ColorOverLifetimeEnd().r, 1);
  EXPECT_EQ(fallback->ColorOverLifetimeEnd().g, 0);
  EXPECT_EQ(fallback->ColorOverLifetimeEnd().b, 0);
  // Only the second text is unreadable, yet the first colour is not used either. Equal start
  // colours give every puff the same tint, leaving the change over its life to do the colouring.
  EXPECT_EQ(fallback->StartColorMin(), fallback->StartColorMax());
  skin = shipped;  // the table lives for the whole test run
}

class CrashRoundTest : public GameFixture {};

TEST_F(CrashRoundTest, ThreeCarsCrashingEndTheRoundOnceAfterOneAndAHalfSeconds) {
  BuildGame(Start::OrdinaryRound);
  StepUntilPlaying();
  // The three cars stand within 0.3 units of each other on both axes, so they all touch in the
  // first frame.
  Vehicle& a = PlaceCar({1, -2, 0}, Dir::Up);
  Vehicle& b = PlaceCar({1.3f, -1.7f, 0}, Dir::Left);
  Vehicle& c = PlaceCar({0.7f, -2.3f, 0}, Dir::Right);
  StepFrame();
  ASSERT_TRUE(a.Crashed() && b.Crashed() && c.Crashed());
  // The checks at 1.4 s and 1.55 s enclose the delay of one and a half seconds before the round
  // ends.
  StepSeconds(1.4);
  EXPECT_EQ(world().CurrentGameState(), State::GamePlaying);
  StepSeconds(0.15);
  EXPECT_EQ(world().CurrentGameState(), State::GameOverAnimation);
  StepSeconds(1.1);
  EXPECT_EQ(world().CurrentGameState(), State::GameOver);
  EXPECT_EQ(UIController::Instance()->ActiveUI(), UIController::UIType::GameOver);
  int overAnimations = 0;
  for (auto& s : TraceEvents("state")) overAnimations += s["to"] == "GameOverAnimation";
  // Three cars crashed, but the trace must show the round ending once, not once for each car.
  EXPECT_EQ(overAnimations, 1);
}

}  // namespace
}  // namespace jk::testing

namespace jk::testing {
namespace {

// A crash out at the end of a long queue, past the screen's right edge: the player is shown
// it before the game-over screen, the cars stay where they met behind that screen, and the
// next round opens on the crossing again.
TEST_F(CrashRoundTest, ACrashPastTheScreensEdgeIsBroughtIntoViewUntilTheNextRound) {
  BuildGame(Start::OrdinaryRound);
  StepUntilPlaying();
  Camera& camera = *Camera::Main();
  const Vector3 home = camera.transform().Position();
  // With a base speed of 0 the cars cannot drive off, and at 0.4 units apart they collide at once
  // where they stand.
  Vehicle& a = PlaceCar({13, 3, 0}, Dir::Left, 0);
  Vehicle& b = PlaceCar({13.4f, 3, 0}, Dir::Left, 0);
  auto inView = [&](const Vehicle& v) {
    // Viewport coordinates run from 0 to 1 across the screen. The margin of 0.05 asks for the
    // car's centre to be clearly inside, not just on the edge.
    Vector3 p = camera.WorldToViewportPoint(v.transform().Position());
    return p.x > 0.05f && p.x < 0.95f && p.y > 0.05f && p.y < 0.95f;
  };
  ASSERT_FALSE(inView(a)) << "the crash must start off screen to show anything";
  StepFrame();
  ASSERT_TRUE(a.Crashed() && b.Crashed());
  for (Vehicle* v : {&a, &b}) {  // both throw their sparks and smoke
    std::vector<ParticleSystem*> systems;
    v->_impactGameObject->GetComponentsInChildren(systems);
    ASSERT_EQ(systems.size(), 2u);
    for (ParticleSystem* ps : systems) EXPECT_FALSE(ps->Particles().empty()) << ps->gameObject().Name();
  }
  const Vector3 crashedAt = a.transform().Position();
  // Long enough for the delay of 1.5 s and the game-over animation of about a second, so the
  // game-over screen is up.
  StepSeconds(2.6);
  ASSERT_EQ(UIController::Instance()->ActiveUI(), UIController::UIType::GameOver);
  EXPECT_TRUE(inView(a) && inView(b)) << "camera at " << camera.transform().Position().x;
  EXPECT_TRUE(a.gameObject().ActiveInHierarchy());
  EXPECT_NEAR(a.transform().Position().x, crashedAt.x, 0.01f);
  auto crashes = TraceEvents("crash");
  // One event for each car; both must record the crash as on screen, near the place where the cars
  // met.
  ASSERT_EQ(crashes.size(), 2u);
  for (auto& c : crashes) {
    EXPECT_EQ(c["onScreen"], true) << c.dump();
    EXPECT_NEAR(c["x"].get<float>(), crashedAt.x, 0.5f) << c.dump();
  }

  UIController::Instance()->DisplayUIGame();
  StepUntilPlaying();
  // Gives the camera time to travel back before it is compared with the position saved at the
  // start.
  StepSeconds(0.7);
  EXPECT_NEAR(camera.transform().Position().x, home.x, 1e-3f);
  EXPECT_NEAR(camera.transform().Position().y, home.y, 1e-3f);
}

}  // namespace
}  // namespace jk::testing
