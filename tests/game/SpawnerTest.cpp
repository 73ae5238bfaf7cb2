/*
 * Exercises how the world controller picks spawn times, directions and companions, and how it
 * moves between round states. Some tests force an input, such as the score or the direction
 * weights, and read the answer straight from the controller. Others let rounds run and judge them
 * afterwards from the recorded trace events, relying on those being listed in the order they
 * happened. Each test builds its own game, because the direction test wants a board without a
 * round and the others want a running one.
 */
#include <algorithm>
#include <set>

#include "debug/AutoPlayer.h"
#include "game/GameFixture.h"

namespace jk::testing {
namespace {

using Dir = WorldController::DrivingDirection;
using State = WorldController::GameStateType;

class SpawnerTest : public GameFixture {};

TEST_F(SpawnerTest, ScoreBandsSetTheRespawnRange) {
  BuildGame(Start::OrdinaryRound);
  StepUntilPlaying();
  struct Band { int score; float min, max; };
  // Scores on both sides of a limit pin it down: 29 still gives 1.5 to 1.7, while 30 already gives
  // 1.5 to 1.6.
  const Band bands[] = {{0, 1.5f, 1.7f},   {29, 1.5f, 1.7f},  {30, 1.5f, 1.6f},  {59, 1.5f, 1.6f},
                        {60, 1.4f, 1.5f},  {119, 1.4f, 1.5f}, {120, 1.3f, 1.4f}, {180, 1.2f, 1.3f},
                        {249, 1.2f, 1.3f}, {250, 1.1f, 1.2f}, {349, 1.1f, 1.2f}, {350, 0.8f, 1.2f},
                        {5000, 0.8f, 1.2f}};
  for (const Band& b : bands) {
    Save::Data().Score = b.score;
    // The previous turn left the slow-down forced on. It has to go off first, or its 1.3 to 1.5
    // would hide the band under test.
    world().SetRandomSlowDownForTests(false);
    StepFrame();
    EXPECT_FLOAT_EQ(world().RespawnTimerMinRange(), b.min) << "score " << b.score;
    EXPECT_FLOAT_EQ(world().RespawnTimerMaxRange(), b.max) << "score " << b.score;
    // The slow-down overrides every band.
    world().SetRandomSlowDownForTests(true);
    StepFrame();
    EXPECT_FLOAT_EQ(world().RespawnTimerMinRange(), 1.3f) << "score " << b.score;
    EXPECT_FLOAT_EQ(world().RespawnTimerMaxRange(), 1.5f) << "score " << b.score;
  }
}

TEST_F(SpawnerTest, EachChoiceRewritesTheDirectionWeights) {
  BuildGame(Start::NoRound);
  StepFrame();
  // The weights in "after" are indexed by direction. The direction just used drops to 0.05, its
  // opposite to 0.1, and both directions of the crossing road go to 0.5. They add up to 1.15, so
  // they are relative weights and not probabilities. A non-zero laneAxisX means that the lane
  // offset lies along x.
  struct Case { Dir d; std::array<float, 4> after; float rotation; float x, y; float laneAxisX; };
  // From the controller at (-50, 0): bottom (X+2, -25), top (X-2, 25), right (X+25, 2), left (X-25, -2).
  const Case cases[] = {
      {Dir::Up, {0.05f, 0.1f, 0.5f, 0.5f}, 90, -48, -25, 1},
      {Dir::Down, {0.1f, 0.05f, 0.5f, 0.5f}, 270, -52, 25, 1},
      {Dir::Left, {0.5f, 0.5f, 0.05f, 0.1f}, 180, -25, 2, 0},
      {Dir::Right, {0.5f, 0.5f, 0.1f, 0.05f}, 0, -75, -2, 0},
  };
  for (const Case& c : cases) {
    // The lane may fall on either side of the spawn point, so the choice is repeated to give both
    // sides a chance to turn up.
    for (int trial = 0; trial < 20; ++trial) {
      std::array<float, 4> only{};
      // A single non-zero weight forces the direction. It is set anew in each trial because every
      // selection overwrites the weights.
      only[static_cast<size_t>(c.d)] = 1;
      world().SetDirectionArrayForTests(only);
      world().SelectSpawnPosition();
      ASSERT_EQ(world().SpawnDirection(), c.d);
      EXPECT_EQ(world().DirectionArray(), c.after);
      EXPECT_FLOAT_EQ(world().SpawnRotation(), c.rotation);
      Vector3 p = world().SpawnPosition();
      // One lane either side of the spawn point, across the road.
      if (c.laneAxisX) {
        // For Up the centre is x = -48, so the car must be at -49 or -47 and never on the centre
        // itself.
        EXPECT_FLOAT_EQ(std::fabs(p.x - c.x), 1.0f);
        EXPECT_FLOAT_EQ(p.y, c.y);
      } else {
        EXPECT_FLOAT_EQ(p.x, c.x);
        EXPECT_FLOAT_EQ(std::fabs(p.y - c.y), 1.0f);
      }
    }
  }
}

TEST_F(SpawnerTest, FirstSpawnAfterAResetBringsCarCompanionAndPedestrianTogether) {
  BuildGame(Start::OrdinaryRound);
  StepUntilPlaying();
  StepFrames(2);
  auto spawns = TraceEvents("spawn");
  // The checks below index three events, so a shorter trace must end the test here.
  ASSERT_GE(spawns.size(), 3u);
  int frame = spawns[0]["frame"];
  EXPECT_EQ(spawns[0]["kind"], "car");
  EXPECT_EQ(spawns[0]["companion"], false);
  EXPECT_EQ(spawns[1]["companion"], true);
  // An equal frame number is the proof that they came together; the order of the events alone
  // would not show it.
  EXPECT_EQ(spawns[1]["frame"], frame);
  EXPECT_EQ(spawns[2]["kind"], "civilian");
  EXPECT_EQ(spawns[2]["frame"], frame);
}

TEST_F(SpawnerTest, CompanionsAlwaysEnterOnTheCrossingRoad) {
  drawEvery = 60;  // fifty seconds of rounds: one drawn frame a second keeps it quick
  BuildGame(Start::OrdinaryRound);
  StepUntilPlaying();
  // Nobody steers, so rounds end in pile-ups; start the next one each time.
  for (int s = 0; s < 50; ++s) {
    StepSeconds(1);
    // Only the settled GameOver state starts a new round. While the game-over animation runs, the
    // loop just steps another second.
    if (world().CurrentGameState() == State::GameOver) {
      UIController::Instance()->SetActiveUIForTests(UIController::UIType::Game);
      game().ResumeGame();  // the game-over screen paused the board
      world().StartGame();
    }
  }
  auto spawns = TraceEvents("spawn");
  auto vertical = [](const std::string& d) { return d == "Up" || d == "Down"; };
  int companions = 0;
  std::string previousCar;
  for (const auto& s : spawns) {
    if (s["kind"] == "civilian") continue;
    if (s["companion"] == true) {
      ++companions;
      ASSERT_FALSE(previousCar.empty());
      // Exactly one of the two directions must be vertical: a companion from the Left fits a car
      // going Up, one going Down does not. Companions do not replace previousCar, so each is
      // compared with the latest ordinary car.
      EXPECT_NE(vertical(s["direction"]), vertical(previousCar)) << s.dump();
    } else {
      previousCar = s["direction"];
    }
  }
  // Without a minimum, a run that produced no companions would pass unnoticed.
  EXPECT_GT(companions, 10);
}

TEST_F(SpawnerTest, StatesFollowTheRoundAndIgnoreRepeatedRequests) {
  BuildGame(Start::OrdinaryRound);
  StepUntilPlaying();
  EXPECT_EQ(world().PreviousGameState(), State::GameStart);
  world().GameOver();
  // The repeated request arrives while the animation is already running and must not start it
  // again.
  world().GameOver();
  EXPECT_EQ(world().CurrentGameState(), State::GameOverAnimation);
  StepSeconds(1.1);  // the game-over animation time
  EXPECT_EQ(world().CurrentGameState(), State::GameOver);
  world().GameOver();
  EXPECT_EQ(world().CurrentGameState(), State::GameOver);
  world().ClearGame();
  EXPECT_EQ(world().CurrentGameState(), State::GameNotPlaying);
  world().UIGameContinueFailed();  // even from no round at all
  EXPECT_EQ(world().CurrentGameState(), State::GameOver);
  auto states = TraceEvents("state");
  int overAnimations = 0;
  for (auto& s : states) overAnimations += s["to"] == "GameOverAnimation";
  // GameOver was called three times, yet the animation state was entered once. The failed continue
  // went straight to GameOver without adding another.
  EXPECT_EQ(overAnimations, 1);
}

TEST_F(SpawnerTest, TheMainMenuKeepsTheBoardClear) {
  BuildGame(Start::OrdinaryRound);
  StepUntilPlaying();
  StepSeconds(3);
  ASSERT_FALSE(world().VehicleList().empty());
  UIController::Instance()->SetActiveUIForTests(UIController::UIType::MainMenu);
  StepFrame();
  EXPECT_TRUE(world().VehicleList().empty());
  // An empty list alone would not show that the cars have left the board, so the world's children
  // are searched as well.
  for (Transform* child : world().transform().Children())
    EXPECT_EQ(child->gameObject().GetComponent<Vehicle>(), nullptr) << child->gameObject().Name();
}

// The cars a round can command: a car back from the pool and spawned again is the same car,
// listed once, so a long round never lists more cars than the pool holds.
TEST_F(SpawnerTest, ACarSpawnedAgainFromThePoolIsListedOnce) {
  BuildGame(Start::OrdinaryRound);
  // With the auto player steering, the round can last long enough for cars to leave, return to the
  // pool and be spawned again.
  AutoPlayer::Instance().Install();
  StepUntilPlaying();
  // To the end of the round, before the next one clears the list.
  for (int frame = 0; frame < 60 * 60 && world().GamePlaying(); ++frame) StepFrame();
  // The auto player is a shared instance that outlives this test, so it must not stay installed.
  AutoPlayer::Instance().Uninstall();
  std::set<std::string> names;
  int spawns = 0;
  for (auto& e : TraceEvents("spawn"))
    if (e["kind"] == "car") {
      ++spawns;
      names.insert(e["name"].get<std::string>());
    }
  // More spawns than distinct names means that at least one car was used twice; without that the
  // checks below would prove nothing.
  ASSERT_GT(spawns, static_cast<int>(names.size())) << "no car came back from the pool in this round";
  const auto& list = world().VehicleList();
  std::set<GameObject*> unique(list.begin(), list.end());
  EXPECT_EQ(unique.size(), list.size());
  // For example, nine spawns of seven different cars must leave seven entries in the list, not
  // nine.
  EXPECT_EQ(list.size(), names.size());
  for (GameObject* g : list) EXPECT_TRUE(names.count(g->Name())) << g->Name();
}

}  // namespace
}  // namespace jk::testing
