#include <functional>
#include <vector>

#include "game/Civilian.h"
#include "game/GameFixture.h"

namespace jk::testing {
namespace {

using Dir = WorldController::DrivingDirection;
using State = WorldController::GameStateType;

class LessonTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    BuildGame(Start::Lesson);
    StepUntilPlaying();
    StepFrame();
  }
  Vehicle* PlayersCar() {
    for (GameObject* g : world().VehicleList())
      if (g->ActiveInHierarchy() && g->GetComponent<Vehicle>()->TutorialVehicle()) return g->GetComponent<Vehicle>();
    return nullptr;
  }
  void Tap(Vector2 w) {
    Input::QueueTouch(Input::RawKind::Down, 0, ScreenOf(w));
    StepFrame();
    Input::QueueTouch(Input::RawKind::Up, 0, ScreenOf(w));
    StepFrame();
  }
  void Swipe(Vector2 from, Vector2 to) {
    Input::QueueTouch(Input::RawKind::Down, 0, ScreenOf(from));
    StepFrame();
    Input::QueueTouch(Input::RawKind::Move, 0, ScreenOf(to));
    StepFrame();
    Input::QueueTouch(Input::RawKind::Up, 0, ScreenOf(to));
    StepFrame();
  }
  int Civilians() {
    int n = 0;
    for (Transform* c : world().transform().Children())
      n += c->gameObject().ActiveInHierarchy() && c->gameObject().GetComponent<Civilian>();
    return n;
  }
};

TEST_F(LessonTest, OpensWithThePlayersCarAStreamCarAndOnePedestrian) {
  Vehicle* car = PlayersCar();
  ASSERT_NE(car, nullptr);
  EXPECT_FLOAT_EQ(car->SpeedMultiplier(), 3);
  EXPECT_FLOAT_EQ(car->transform().Position().x, -49);
  EXPECT_EQ(world().VehicleList().size(), 1u);  // stream cars cannot be picked
  EXPECT_EQ(world().TotalTutorialVehicles(), 1);
  EXPECT_EQ(Civilians(), 1);
  StepSeconds(5);
  EXPECT_EQ(Civilians(), 1);  // only one pedestrian, ever
  EXPECT_GE(world().TotalTutorialVehicles(), 14);
  EXPECT_EQ(game().GamePlayCounter(), 0);
}

TEST_F(LessonTest, TappingAStreamCarDoesNothing) {
  ASSERT_FALSE(world().TutorialVehicleList().empty());
  Vehicle* stream = world().TutorialVehicleList().back()->GetComponent<Vehicle>();
  StepSeconds(1.5);  // into view
  Tap(stream->transform().Position());
  EXPECT_FALSE(stream->Stopped());
}

TEST_F(LessonTest, TheWholeLessonTapWaitSwipeThenReadyGoIntoAnOrdinaryRound) {
  Vehicle* car = PlayersCar();
  ASSERT_NE(car, nullptr);
  StepSeconds(1.0);
  Tap(car->transform().Position());
  ASSERT_TRUE(car->Stopped());
  EXPECT_FALSE(InputController::Instance()->InputEnabled());  // the tap hint switched the finger off
  // The stream passes; coins follow from 6 s; the swipe hint and the finger come back at 10 s.
  StepSeconds(9.5);
  EXPECT_TRUE(InputController::Instance()->InputEnabled());
  EXPECT_EQ(Save::Data().Coin, 0);  // coins met during the lesson count for nothing
  EXPECT_EQ(Save::Data().Score, 0);
  EXPECT_GT(world().TutorialVehiclesPassed(), 0);  // stream cars are counted instead of scored
  Vector2 p = car->transform().Position();
  Swipe(p, p + Vector2{0, 3});
  ASSERT_TRUE(car->Accelerating());
  // Through the phase zones, the closing messages, then "Ready" and "Go".
  for (int i = 0; i < 60 * 12 && game().GamePlayCounter() < 2; ++i) StepFrame();
  EXPECT_EQ(game().GamePlayCounter(), 2);
  EXPECT_TRUE(Save::Data().TutorialComplete);
  EXPECT_EQ(world().TutorialPhase(), 5);
  EXPECT_EQ(world().CurrentGameState(), State::GamePlaying);
  auto phases = TraceEvents("phase");
  ASSERT_EQ(phases.size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(phases[static_cast<size_t>(i)]["phase"], i + 1);
  // The ordinary spawner takes over at once, starting with its companion spawn.
  StepFrame();
  EXPECT_FALSE(world().VehicleList().empty());
}

TEST_F(LessonTest, ACrashRestartsTheLessonInsteadOfEndingTheRound) {
  // Nobody taps: the player's car runs into the stream.
  for (int i = 0; i < 60 * 20; ++i) {
    StepFrame();
    if (world().TutorialPhase() == 0 && world().TotalTutorialVehicles() == 1 && i > 60) break;  // started over
  }
  auto crashes = TraceEvents("crash");
  ASSERT_FALSE(crashes.empty());
  EXPECT_EQ(world().CurrentGameState(), State::GamePlaying);
  EXPECT_EQ(world().TotalTutorialVehicles(), 1);
  ASSERT_NE(PlayersCar(), nullptr);
  EXPECT_FALSE(PlayersCar()->Crashed());
  EXPECT_NE(UIController::Instance()->ActiveUI(), UIController::UIType::GameOver);
}

// The lesson's own texts never share the screen with "Ready" or "Go": not at its finish,
// even when zone contacts in one frame skip the closing phases, and not in the next round
// of a new player's first session (the main menu shown once, so the saved counter is 1).
class LessonHandoverTest : public LessonTest {
 protected:
  // Steps until done() holds; false if it never did or a lesson text showed in the opening.
  bool StepWatchingTexts(const std::function<bool()>& done, int limit = 60 * 12) {
    for (int i = 0; i < limit; ++i) {
      StepFrame();
      if (world()._tutorialReadyGameObject->ActiveSelf() || world()._tutorialGoGameObject->ActiveSelf()) {
        EXPECT_FALSE(world()._tutorialTextGameObject->ActiveSelf()) << "frame " << i << ", phase " << world().TutorialPhase();
        EXPECT_FALSE(world()._tutorialCoinGameObject->ActiveSelf()) << "frame " << i << ", phase " << world().TutorialPhase();
        if (HasFailure()) return false;
      }
      if (done()) return true;
    }
    return false;
  }
  // contacts[i] zone contacts arrive in the i-th frame.
  void FinishWithZoneContactsThenPlayTheNextRound(std::vector<int> contacts) {
    Save::Data().GamePlayCounter = 1;
    ASSERT_TRUE(world()._tutorialTextGameObject->ActiveSelf());  // the instruction is up
    Tap(PlayersCar()->transform().Position());  // held back from the stream, so nothing crashes
    for (size_t frame = 0; frame < contacts.size(); ++frame) {
      if (frame > 0) StepFrame();
      for (int i = 0; i < contacts[frame]; ++i) world().NextTutorialPhase();
    }
    GameObject* score = world()._scoreContainerGameObject;
    ASSERT_TRUE(StepWatchingTexts([&] { return game().GamePlayCounter() >= 2 && score->ActiveSelf(); }));
    EXPECT_TRUE(Save::Data().TutorialComplete);

    world().GameOver();
    ASSERT_TRUE(StepWatchingTexts([] { return UIController::Instance()->ActiveUI() == UIController::UIType::GameOver; }));
    UIController::Instance()->DisplayUIGame();
    ASSERT_TRUE(StepWatchingTexts([&] { return world()._tutorialReadyGameObject->ActiveSelf(); }));
    ASSERT_TRUE(StepWatchingTexts([&] { return score->ActiveSelf(); }));
    EXPECT_EQ(world().CurrentGameState(), State::GamePlaying);
  }
};

TEST_F(LessonHandoverTest, ZoneContactsOneAFrameThenTheClosingPhasesOnTheirTimers) {
  FinishWithZoneContactsThenPlayTheNextRound({1, 1});
}

TEST_F(LessonHandoverTest, FiveContactsInOneFrameJumpStraightToTheFinish) {
  FinishWithZoneContactsThenPlayTheNextRound({5});
}

}  // namespace
}  // namespace jk::testing
