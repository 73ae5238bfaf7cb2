#include "game/GameFixture.h"
#include "platform/ui/RectTransform.h"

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

// The pause button sits over the grass at the top left; a car is put right under it.
class HudInputTest : public InputTest {
 protected:
  Vector2 ButtonCentre() {
    GameObject* pause = GameObject::Find("DisplayUIPause");
    EXPECT_NE(pause, nullptr);
    Vector2 s = pause->GetComponent<RectTransform>()->ScreenBounds().center();
    Vector3 w = Camera::Main()->ScreenToWorldPoint({s.x, s.y, 10});
    return {w.x, w.y};
  }
  Vehicle& UpCarUnderTheButton() {
    Vehicle& car = UpCar();
    Vector2 at = ButtonCentre();
    VehicleData data = VehicleAsset::Instance().VehicleDictionary.at(WorldController::VehicleType::Car_Red);
    car.Setup(data, {at.x, at.y, 0}, 90, Dir::Up, false, false);
    return car;
  }
  void TapAt(Vector2 w) {
    Down(w);
    StepFrame();
    Up(w);
    StepFrame();
  }
  UIController& ui() { return *UIController::Instance(); }
};

TEST_F(HudInputTest, AFingerThatLandsOnTheButtonIsTheButtonsButTheCarStillTakesTheRest) {
  Vehicle& car = UpCarUnderTheButton();
  const Vector2 offTheButton = ButtonCentre() + Vector2{0, -2};  // 60 px below, still near the car
  ASSERT_NE(ui().ActiveUI(), UIController::UIType::Pause);

  // A drag that starts on the button and leaves it against the car's way: no stop, no pause.
  Down(ButtonCentre());
  StepFrame();
  Move(ButtonCentre() + Vector2{0, -2});
  StepFrame();
  Up(ButtonCentre() + Vector2{0, -2});
  StepFrame();
  EXPECT_FALSE(car.Stopped());
  EXPECT_EQ(ui().ActiveUI(), UIController::UIType::Game);

  // The car is picked by a drag along its way off the button; a tap on the button then
  // pauses the game and does not stop the car the last gesture picked.
  Down(offTheButton);
  StepFrame();
  Move(offTheButton + Vector2{0, 1});
  StepFrame();
  Up(offTheButton + Vector2{0, 1});
  StepFrame();
  ASSERT_TRUE(car.Accelerating());
  TapAt(ButtonCentre());
  EXPECT_FALSE(car.Stopped());
  EXPECT_TRUE(car.Accelerating());
  EXPECT_EQ(ui().ActiveUI(), UIController::UIType::Pause);

  ui().UIHide();
  for (int i = 0; i < 120 && ui().ActiveUI() != UIController::UIType::Game; ++i) StepFrame();
  ASSERT_EQ(ui().ActiveUI(), UIController::UIType::Game);
  Vehicle& again = UpCarUnderTheButton();
  TapAt(offTheButton);
  EXPECT_TRUE(again.Stopped());
  EXPECT_EQ(ui().ActiveUI(), UIController::UIType::Game);
}

}  // namespace
}  // namespace jk::testing
