#include "game/GameFixture.h"

namespace jk::testing {
namespace {

using Dir = WorldController::DrivingDirection;

// Touches go through the engine's real input path: raw finger events, then frames.
class InputTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    BuildGame(Start::OrdinaryRound);
    StepUntilPlaying();
    // Clear the spawner's first cars away so only the car under test is near the finger.
    pools().ReturnAllPooledObjects();
  }
  // The spawned cars the finger can pick are the round's list; place one there.
  Vehicle& CarInList() {
    StepFrame();
    for (int i = 0; i < 600; ++i) {
      for (GameObject* g : world().VehicleList())
        if (g->ActiveInHierarchy()) {
          Vehicle* v = g->GetComponent<Vehicle>();
          pools().ReturnAllPooledObjects(PoolController::PoolType::Civilian);
          v->transform().SetPosition({-49, -14, 0});
          v->transform().SetRotation(90);
          return *v;
        }
      StepFrame();
    }
    ADD_FAILURE() << "no car was spawned";
    return *world().VehicleList().front()->GetComponent<Vehicle>();
  }
  void Down(Vector2 w, int finger = 0) { Input::QueueTouch(Input::RawKind::Down, finger, ScreenOf(w)); }
  void Move(Vector2 w, int finger = 0) { Input::QueueTouch(Input::RawKind::Move, finger, ScreenOf(w)); }
  void Up(Vector2 w, int finger = 0) { Input::QueueTouch(Input::RawKind::Up, finger, ScreenOf(w)); }
  // Drives the car as if it had been set up on the Up lane, whatever the spawner gave it.
  Vehicle& UpCar() {
    Vehicle& car = CarInList();
    VehicleData data = VehicleAsset::Instance().VehicleDictionary.at(WorldController::VehicleType::Car_Red);
    car.Setup(data, {-49, -14, 0}, 90, Dir::Up, false, false);
    return car;
  }
  // A held drag of the given length along +y (the car's way) or -y, from the car's middle.
  void Drag(Vehicle& car, float dy) {
    Vector2 p = car.transform().Position();
    Down(p);
    StepFrame();
    Move(p + Vector2{0, dy});
    StepFrame();
    Up(p + Vector2{0, dy});
    StepFrame();
  }
};

TEST_F(InputTest, ShortDragsAreTapsAndLongOnesCommandByDirection) {
  struct Case { float dy; bool stopped; bool accelerating; };
  const Case cases[] = {
      {0.3f, true, false},   // under 0.4: a tap, the car stops on release
      {-0.3f, true, false},
      {0.6f, false, true},   // along the car: on
      {-0.6f, true, false},  // against it: stop
  };
  for (const Case& c : cases) {
    Vehicle& car = UpCar();
    Drag(car, c.dy);
    EXPECT_EQ(car.Stopped(), c.stopped) << c.dy;
    EXPECT_EQ(car.Accelerating(), c.accelerating) << c.dy;
  }
}

TEST_F(InputTest, AQuickTapAfterASwipeStillStopsTheCar) {
  Vehicle& car = UpCar();
  Drag(car, 3.0f);  // leaves the last held point three units away
  ASSERT_TRUE(car.Accelerating());
  Vector2 p = car.transform().Position();
  Down(p);
  StepFrame();
  Up(p);  // no held frame between down and up
  StepFrame();
  EXPECT_TRUE(car.Stopped());
}

TEST_F(InputTest, TheVeryFirstQuickTapStopsTheCar) {
  Vehicle& car = UpCar();
  Vector2 p = car.transform().Position();
  Down(p);
  StepFrame();
  Up(p);
  StepFrame();
  EXPECT_TRUE(car.Stopped());
}

TEST_F(InputTest, TouchesFarFromEveryCarOrFromASecondFingerDoNothing) {
  Vehicle& car = UpCar();
  Vector2 p = car.transform().Position();
  Vector2 far = p + Vector2{2.6f, 0};
  Down(far);
  StepFrame();
  Up(far);
  StepFrame();
  EXPECT_FALSE(car.Stopped());

  // First finger rests on the grass; a second one taps the car.
  Vector2 grass = p + Vector2{-6, 6};
  Down(grass, 0);
  StepFrame();
  Down(p, 1);
  StepFrame();
  Up(p, 1);
  StepFrame();
  EXPECT_FALSE(car.Stopped());
  Up(grass, 0);
  StepFrame();
}

TEST_F(InputTest, NoTouchCountsDuringTheGameOverCountdown) {
  Vehicle& car = UpCar();
  world().GameOver();
  Vector2 p = car.transform().Position();
  Down(p);
  StepFrame();
  Up(p);
  StepFrame();
  EXPECT_FALSE(car.Stopped());
}

}  // namespace
}  // namespace jk::testing
