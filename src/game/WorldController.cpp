/*
 * Runs a round from start to game over: a state machine with timed animations, the lesson for a
 * launch's first round, and the spawner for ordinary rounds. Update counts down the animations,
 * then hands the frame to either the lesson or the spawner, and SetGameState carries out what
 * entering a state requires. Spawned objects come from the pools and become children of this
 * object, which is how the dump finds them. ResetGame puts back the timers, lists and banners that
 * both kinds of round share, so it has to run before a new round plays.
 */
#include "game/WorldController.h"

#include <algorithm>

#include "ads/AnalyticsController.h"
#include "game/Civilian.h"
#include "game/CrashCamera.h"
#include "game/GameController.h"
#include "game/InputController.h"
#include "game/PoolController.h"
#include "game/SaveSeam.h"
#include "game/Vehicle.h"
#include "game/VehicleAsset.h"
#include "platform/core/Dump.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "progress/MissionController.h"
#include "ui/ScreenCalls.h"
#include "ui/UIController.h"
#include "ui/UIGameContinue.h"
#include "util/ColorExtension.h"
#include "util/RandomExtension.h"

namespace jk {

using State = WorldController::GameStateType;
using Dir = WorldController::DrivingDirection;
using Pool = PoolController::PoolType;

namespace {

// Without a UI controller the answer is Display, which is not the game screen, so GamePlaying is
// false and the animation countdowns stand still.
UIController::UIType ActiveUI() {
  UIController* ui = UIController::Instance();
  return ui ? ui->ActiveUI() : UIController::UIType::Display;
}

// This is the launch's counter, not the saved one that GamePlayCounter returns. A missing
// controller gives 0, which the tests for "at most 1" treat as a lesson still to come.
int LaunchPlayCounter() {
  GameController* gc = GameController::Instance();
  return gc ? gc->GamePlayCounter() : 0;
}

}  // namespace

// The enum value indexes the table, so the names must stay in the enum's order.
const char* WorldController::Name(GameStateType s) {
  static constexpr const char* kNames[] = {"GameNotPlaying", "GameStartAnimation", "GameStart",
                                           "GamePlaying", "GameContinueAnimation", "GameContinue",
                                           "GameContinuePlaying", "GameOverAnimation", "GameOver"};
  return kNames[static_cast<int>(s)];
}

const char* WorldController::Name(DrivingDirection d) {
  static constexpr const char* kNames[] = {"Up", "Down", "Left", "Right"};
  return kNames[static_cast<int>(d)];
}

Vector3 WorldController::MoveAlong(Vector3 p, DrivingDirection d, float step) {
  switch (d) {
    case Dir::Up: p.y += step; break;
    case Dir::Down: p.y -= step; break;
    case Dir::Left: p.x -= step; break;
    case Dir::Right: p.x += step; break;
  }
  p.z = 0;
  return p;
}

int WorldController::GamePlayCounter() const { return Save::Data().GamePlayCounter; }

// Both the screen and the state must agree, so opening another screen stops the lesson and the
// spawner without a change of state.
bool WorldController::GamePlaying() const {
  return ActiveUI() == UIController::UIType::Game &&
         (_currentGameState == State::GamePlaying || _currentGameState == State::GameContinuePlaying);
}

// A second controller destroys its own object and leaves the instance and the dump section to the
// first.
void WorldController::Awake() {
  if (_instance && _instance != this) {
    GameObject::Destroy(&gameObject());
    return;
  }
  _instance = this;
  RegisterDump();
}

void WorldController::OnDestroy() {
  // A rejected duplicate must not clear the instance or the dump section, which belong to the
  // surviving controller.
  if (_instance != this) return;
  _instance = nullptr;
  Dump::UnregisterSection("world");
}

void WorldController::OnEnable() {
  if (!_enabledOnce) {
    _enabledOnce = true;
    // Every round begins with a reset, whose values win; these only hold until the first one.
    _tutorialPauseSpawnCarsTimer = 15;
    _tutorialFinalTutorialMessageScaleTimer = 2.3f;
  }
  // Only x follows the controller: the crossing is laid out around it.
  float x = transform().Position().x;
  // These are road-side centres, and SelectSpawnPosition adds 1 or -1 to reach a lane. With the
  // controller at x = 0, cars going up use x = 1 or 3 and cars going down x = -3 or -1, so
  // opposite traffic does not share a lane.
  _spawnPositionBottom = {x + 2, -25, 0};
  _spawnPositionTop = {x - 2, 25, 0};
  _spawnPositionRight = {x + 25, 2, 0};
  _spawnPositionLeft = {x - 25, -2, 0};
}

// ---- public operations -------------------------------------------------------

void WorldController::StartGame() {
  // A repeated call during the countdown is ignored, so it cannot start the animation over.
  if (_currentGameState == State::GameStartAnimation) return;
  _currentGameStartAnimationTime = _gameStartAnimationTime;
  SetGameState(State::GameStartAnimation);
}

void WorldController::GameOver() {
  // Once a crash has started the ending, further calls change nothing: they neither restart the
  // countdown nor bring a finished round back to its animation.
  if (_currentGameState == State::GameOverAnimation || _currentGameState == State::GameOver) return;
  _currentGameOverAnimationTime = _gameOverAnimationTime;
  SetGameState(State::GameOverAnimation);
}

void WorldController::UIGameContinuePassed() {
  _currentGameContinueAnimationTime = _gameContinueAnimationTime;
  SetGameState(State::GameContinueAnimation);
}

void WorldController::UIGameContinueFailed() { SetGameState(State::GameOver); }

void WorldController::ClearGame() { SetGameState(State::GameNotPlaying); }

// The lesson moves on through here, both from its own timers in phases 2 to 4 and from outside for
// phases 0 and 1. There is no upper limit; past phase 5 TutorialLogic does nothing.
void WorldController::NextTutorialPhase() {
  ++_tutorialNextPhase;
  Trace::Event("phase", {{"phase", _tutorialNextPhase}});
}

void WorldController::ResetGame() {
  // This runs on each frame of the main menu as well as at a round's start, so it must stay
  // harmless when repeated.
  if (PoolController* pools = PoolController::Instance()) pools->ReturnEverything();
  if (CrashCamera* camera = CrashCamera::Instance()) camera->ReturnHome();
  // While the launch has not got past its lesson, a completion saved earlier is withdrawn, so the
  // lesson is played again.
  if (LaunchPlayCounter() <= 1) Save::Data().TutorialComplete = false;
  Show(_scoreContainerGameObject, false);

  _tutorialCiviliansSpawned = 0;
  _tutorialCivilianSpawnTimer = 0;
  _tutorialSpawnTimer = 0;
  _vehicleList.clear();
  _tutorialVehicleList.clear();
  _switchLane = false;
  _startSpawn = true;
  _tutorialSpawnTimerMax = 0.35f;
  // Lesson cars come for 6 seconds at least 0.35 seconds apart, which makes 18 at most; after that
  // the spawns turn to coins.
  _tutorialPauseSpawnCarsTimer = 6;
  _spawnUserTutorialVehicle = true;
  _totalTutorialVehicles = 0;
  _numTutorialVehiclesPassed = 0;
  Show(_tutorialCoinGameObject, false);
  Show(_tutorialReadyGameObject, false);
  Show(_tutorialGoGameObject, false);
  _tutorialNextPhase = 0;
  // "Ready" stays for 2 seconds and "Go" for 1.5.
  _tutorialFinalTutorialMessageScaleTimer = 2;
  _tutorialFinal2TutorialMessageScaleTimer = 1.5f;
}

// ---- the frame -----------------------------------------------------------------

void WorldController::Update() {
  const float dt = Time::DeltaTime();
  const bool onGameScreen = ActiveUI() == UIController::UIType::Game;

  // The animation countdowns wait while another screen is up.
  if (_currentGameState == State::GameStartAnimation && onGameScreen) {
    _currentGameStartAnimationTime -= dt;
    if (_currentGameStartAnimationTime <= 0) {
      _currentGameStartAnimationTime = 0;
      // GameStart passes straight on to GamePlaying inside this call, so the round's first playing
      // frame is this same one.
      SetGameState(State::GameStart);
    }
  } else if (_currentGameState == State::GameContinueAnimation && onGameScreen) {
    _currentGameContinueAnimationTime -= dt;
    if (_currentGameContinueAnimationTime <= 0) {
      _currentGameContinueAnimationTime = 0;
      SetGameState(State::GameContinue);
    }
  } else if (_currentGameState == State::GameOverAnimation && onGameScreen) {
    _currentGameOverAnimationTime -= dt;
    if (_currentGameOverAnimationTime <= 0) {
      _currentGameOverAnimationTime = 0;
      // When the offer is made, the state stays GameOverAnimation with its clock at zero until
      // UIGameContinuePassed or UIGameContinueFailed moves it on.
      if (!OfferContinue()) SetGameState(State::GameOver);
    }
  }

  // Until the lesson is done every launch counts as not yet played.
  GameController* gc = GameController::Instance();
  // Runs on each frame until the flag is set, so the lesson has to set TutorialComplete for its
  // counter increments to last.
  if (!Save::Data().TutorialComplete && gc) gc->ResetGamePlayCounter();

  // The main menu keeps the board clear.
  if (ActiveUI() == UIController::UIType::MainMenu) {
    Show(_tutorialPreventCarsTextGameObject, false);
    ResetGame();
  }

  // The first round of a launch is the lesson.
  if (LaunchPlayCounter() <= 1 && GamePlaying()) {
    TutorialLogic();
    return;
  }

  // An ordinary round: "Ready", then "Go", with traffic from the first frame.
  if (!GamePlaying()) return;
  if (InputController* input = InputController::Instance()) input->EnableInput();
  _tutorialFinalTutorialMessageScaleTimer -= dt;
  // The second timer doubles as the banner's off switch: it is set to -1 when "Go" is done, and
  // this block is then skipped until ResetGame sets it to 1.5 again.
  if (_tutorialFinal2TutorialMessageScaleTimer >= 0) {
    if (_tutorialFinalTutorialMessageScaleTimer <= 0) {
      Show(_tutorialPreventCarsTextGameObject, false);
      Show(_tutorialReadyGameObject, false);
      Show(_tutorialGoGameObject, true);
      Show(_tutorialTextGameObject, false);
      _tutorialFinal2TutorialMessageScaleTimer -= dt;
      if (_tutorialFinal2TutorialMessageScaleTimer <= 0) {
        Show(_tutorialGoGameObject, false);
        Show(_scoreContainerGameObject, true);
        Show(_tutorialTextGameObject, false);
        _tutorialFinal2TutorialMessageScaleTimer = -1;
      }
    } else {
      // The ordinary round only follows a finished lesson, so its instruction has no place
      // here; the saved play counter stays low for a new player's whole first session.
      Show(_tutorialTextGameObject, false);
      Show(_tutorialReadyGameObject, true);
      Show(_tutorialGoGameObject, false);
    }
  }
  SpawningLogic();
}

// Once a round, a crash may be undone by a rewarded video: the continue screen comes before
// the game-over screen and carries the round on (or into its game-over state) itself.
bool WorldController::OfferContinue() {
  // True means the continue screen has been shown. A missing UI, an offer already used or no
  // loaded video gives false, and the caller then goes to GameOver.
  UIController* ui = UIController::Instance();
  UIGameContinue* offer = ui ? ui->GetUIGameContinue() : nullptr;
  if (!offer || offer->GameContinueUsed() || !ScreenCalls::IsRewardBasedVideoAdLoaded()) return false;
  ui->DisplayUIGameContinue();
  return true;
}

// Records the change first and then acts on it, because two cases call this again. Ending the
// start animation therefore traces two changes, and the previous state ends up as GameStart, not
// GameStartAnimation. Code placed after the switch could find _currentGameState already different
// from the argument. Entering the same state twice is not filtered out, so callers that need that
// guard against it themselves.
void WorldController::SetGameState(GameStateType state) {
  _previousGameState = _currentGameState;
  _currentGameState = state;
  Trace::Event("state", {{"from", Name(_previousGameState)}, {"to", Name(_currentGameState)}});

  // The player cannot pause during the three timed animations.
  bool pauseAllowed = !(state == State::GameStartAnimation || state == State::GameContinueAnimation ||
                        state == State::GameOverAnimation);
  UIController* ui = UIController::Instance();
  if (ui) ui->SetPause(pauseAllowed);
  PoolController* pools = PoolController::Instance();

  switch (state) {
    case State::GameNotPlaying:
      if (pools) pools->ReturnEverything();
      break;
    case State::GameStartAnimation:
      Save::Data().NewGameReset();
      if (GameController* gc = GameController::Instance()) gc->SetScore(0, 0);
      if (MissionController* missions = MissionController::Instance()) missions->ResetCurrentMissionCheckOnGameplay();
      if (pools) pools->ReturnEverything();
      ResetGame();
      break;
    case State::GameStart:
      SetGameState(State::GamePlaying);
      break;
    case State::GameContinueAnimation:
      AnalyticsController::CustomEvent("UIGameContinueYes");
      // The board is cleared but ResetGame is not called, so the score stands, and a "Ready" and
      // "Go" that have finished do not come back.
      if (pools) pools->ReturnEverything();
      if (CrashCamera* camera = CrashCamera::Instance()) camera->ReturnHome();
      break;
    case State::GameContinue:
      SetGameState(State::GameContinuePlaying);
      break;
    case State::GameOver:
      if (ui) ui->DisplayUIGameOver();
      break;
    default:
      break;
  }
}

void WorldController::OnApplicationPause(bool paused) {
  // Counts a quit when the app goes to the background while the saved play counter is 1. Leaving
  // 40 seconds after the level loaded sends both events, leaving after 90 seconds just the first.
  if (!paused || Save::Data().GamePlayCounter != 1) return;
  AnalyticsController::CustomEvent("GameQuit");
  if (Time::TimeSinceLevelLoad() <= 60) AnalyticsController::CustomEvent("GameQuitBeforeEngagement");
}

// ---- the spawner -----------------------------------------------------------------

void WorldController::SpawningLogic() {
  const float dt = Time::DeltaTime();
  // The score band sets the pace.
  int score = Save::Data().Score;
  // The flag overrides the score band with 1.3 to 1.5 seconds. That is slower than the 0.8 to 1.2
  // of a score of 400, yet quicker than the 1.5 to 1.7 of a score of 10.
  if (_randomSlowDown) {
    _respawnTimerMinRange = 1.3f;
    _respawnTimerMaxRange = 1.5f;
  } else if (score < 30) {
    _respawnTimerMinRange = 1.5f;
    _respawnTimerMaxRange = 1.7f;
    // No band clears this flag, so pedestrians keep coming once a band has set it, including in
    // the bands that leave it out.
    _spawnCivilians = true;
  } else if (score < 60) {
    _respawnTimerMinRange = 1.5f;
    _respawnTimerMaxRange = 1.6f;
  } else if (score < 120) {
    _respawnTimerMinRange = 1.4f;
    _respawnTimerMaxRange = 1.5f;
    _spawnCivilians = true;
  } else if (score < 180) {
    _respawnTimerMinRange = 1.3f;
    _respawnTimerMaxRange = 1.4f;
  } else if (score < 250) {
    _respawnTimerMinRange = 1.2f;
    _respawnTimerMaxRange = 1.3f;
  } else if (score < 350) {
    _respawnTimerMinRange = 1.1f;
    _respawnTimerMaxRange = 1.2f;
  } else {
    _respawnTimerMinRange = 0.8f;
    _respawnTimerMaxRange = 1.2f;
  }

  _respawnTimer -= dt;
  _civilianRespawnTimer -= dt;

  // A car, and often a companion on the crossing road.
  if (_respawnTimer <= 0) {
    // SelectSpawnPosition leaves its choice in _spawnPosition, _spawnRotation and
    // _drivingDirection, so this car must be spawned before the companion's selection overwrites
    // them.
    SelectSpawnPosition();
    SpawnCar(_spawnPosition, _spawnRotation, _drivingDirection, false);
    _respawnTimer = Random::Range(_respawnTimerMinRange, _respawnTimerMaxRange);
    bool companion = RandomExtension::WeightedBool(0.75f);
    // _startSpawn forces a companion for the round's first car, whatever the draw says.
    if (companion || _startSpawn) {
      bool vertical = _drivingDirection == Dir::Up || _drivingDirection == Dir::Down;
      // The weights are in the order Up, Down, Left, Right. After a car going Up they become 0, 0,
      // 0.5, 0.5, which leaves Left or Right for the companion, so the two come in on different
      // roads.
      _directionArray = vertical ? std::array<float, 4>{0, 0, 0.5f, 0.5f} : std::array<float, 4>{0.5f, 0.5f, 0, 0};
      SelectSpawnPosition();
      if (RandomExtension::WeightedBool(0.5f)) SpawnCoin(_spawnPosition, _drivingDirection, false, true);
      else SpawnCar(_spawnPosition, _spawnRotation, _drivingDirection, true);
      // Replaces the gap drawn for the first car, so a pair is followed by one pause. The
      // slow-down drawn below takes effect from the next gap, since this one has already been
      // drawn from the current range.
      _respawnTimer = Random::Range(_respawnTimerMinRange, _respawnTimerMaxRange);
      _startSpawn = false;
      _randomSlowDown = RandomExtension::WeightedBool(0.5f);
    }
  }

  // Pedestrians.
  if (_civilianRespawnTimer <= 0 && _spawnCivilians) {
    SpawnCivilians(false);
    // The timer is set again even if the pool had no pedestrian to give, so a skipped one waits a
    // full gap.
    _civilianRespawnTimer = Random::Range(_civilianRespawnTimerMinRange, _civilianRespawnTimerMaxRange);
  }
}

void WorldController::SelectSpawnPosition() {
  float laneOffset = RandomExtension::WeightedBool(0.5f) ? 1.0f : -1.0f;
  // The index drawn is cast to a direction, so _directionArray must follow the enum's order.
  auto d = static_cast<Dir>(RandomExtension::FitnessProportionateSelection(_directionArray));
  switch (d) {
    case Dir::Up:
      _spawnPosition = _spawnPositionBottom + Vector3{laneOffset, 0, 0};
      _spawnRotation = _spawnRotationBottom;
      break;
    case Dir::Down:
      _spawnPosition = _spawnPositionTop + Vector3{laneOffset, 0, 0};
      _spawnRotation = _spawnRotationTop;
      break;
    case Dir::Left:
      _spawnPosition = _spawnPositionRight + Vector3{0, laneOffset, 0};
      _spawnRotation = _spawnRotationRight;
      break;
    case Dir::Right:
      _spawnPosition = _spawnPositionLeft + Vector3{0, laneOffset, 0};
      _spawnRotation = _spawnRotationLeft;
      break;
  }
  _drivingDirection = d;
  // The same road again is unlikely, its opposite a little less so, the crossing road likely.
  static constexpr Dir kOpposite[] = {Dir::Down, Dir::Up, Dir::Right, Dir::Left};
  bool vertical = d == Dir::Up || d == Dir::Down;
  // The crossing road is weighted first, and the two lines after these four then replace the
  // zeros. After Up the array reads 0.05, 0.1, 0.5, 0.5. The weights add up to 1.15 rather than 1,
  // so in proportion Up has a share of about 4 percent, Down 9 and Left and Right 43 each.
  _directionArray[static_cast<size_t>(Dir::Up)] = vertical ? 0 : 0.5f;
  _directionArray[static_cast<size_t>(Dir::Down)] = vertical ? 0 : 0.5f;
  _directionArray[static_cast<size_t>(Dir::Left)] = vertical ? 0.5f : 0;
  _directionArray[static_cast<size_t>(Dir::Right)] = vertical ? 0.5f : 0;
  _directionArray[static_cast<size_t>(d)] = 0.05f;
  _directionArray[static_cast<size_t>(kOpposite[static_cast<int>(d)])] = 0.1f;
}

// The object comes back active but still carrying whatever its last use left, so callers run its
// Setup straight afterwards. Null means nothing could be taken, and each caller then gives up its
// spawn.
GameObject* WorldController::TakeFromPool(int poolType) {
  PoolController* pools = PoolController::Instance();
  GameObject* g = pools ? pools->GetPooledObject(static_cast<Pool>(poolType)) : nullptr;
  // A pool that may not grow and has nothing idle skips this spawn; the next one tries again.
  if (!g) return nullptr;
  // The dump walks this object's children, so a spawn that was not parented here would be absent
  // from it.
  g->transform().SetParent(&transform());
  g->SetActive(true);
  return g;
}

// Listed once however often the pool hands the car out again, so the list is never longer
// than the pool and a long round does not keep growing it.
void WorldController::ListVehicle(GameObject* car) {
  if (std::find(_vehicleList.begin(), _vehicleList.end(), car) == _vehicleList.end()) _vehicleList.push_back(car);
}

void WorldController::SpawnCar(Vector3 position, float rotation, DrivingDirection direction, bool companion) {
  // The catalogue is checked before the pool is touched; the other way round, a type without an
  // entry would leave an active car on the board that was never set up. The companion flag goes no
  // further than the trace.
  auto k = static_cast<VehicleType>(RandomExtension::FitnessProportionateSelection(_carArray));
  auto& catalogue = VehicleAsset::Instance().VehicleDictionary;
  auto entry = catalogue.find(k);
  if (entry == catalogue.end()) return;
  GameObject* g = TakeFromPool(static_cast<int>(Pool::Car));
  if (!g) return;
  Vehicle* v = g->GetComponent<Vehicle>();
  if (v) v->Setup(entry->second, position, rotation, direction, false, false);
  ListVehicle(g);
  Trace::Event("spawn", {{"kind", "car"}, {"name", g->Name()}, {"x", position.x}, {"y", position.y},
                         {"direction", Name(direction)}, {"tutorial", false}, {"companion", companion}});
}

void WorldController::SpawnCoin(Vector3 position, DrivingDirection direction, bool showTutorial, bool companion) {
  GameObject* g = TakeFromPool(static_cast<int>(Pool::CarCoin));
  if (!g) return;
  if (auto* coin = g->GetComponent<CoinMovement>()) coin->Setup(position, direction, showTutorial);
  Trace::Event("spawn", {{"kind", "coin"}, {"name", g->Name()}, {"x", position.x}, {"y", position.y},
                         {"direction", Name(direction)}, {"tutorial", showTutorial}, {"companion", companion}});
}

void WorldController::SpawnCivilians(bool showTutorial) {
  GameObject* g = TakeFromPool(static_cast<int>(Pool::Civilian));
  if (!g) return;
  static constexpr Dir kRoutes[] = {Dir::Up, Dir::Down, Dir::Left, Dir::Right};
  // The draw must stay within 0 to 3, the indexes of the four routes.
  Dir d = kRoutes[Random::Range(0, 4)];
  Civilian* c = g->GetComponent<Civilian>();
  if (c) c->Setup(d, showTutorial);
  // Setup is given a direction but no position, so the place for the trace is read back from the
  // object afterwards.
  Vector3 p = g->transform().Position();
  Trace::Event("spawn", {{"kind", "civilian"}, {"name", g->Name()}, {"x", p.x}, {"y", p.y},
                         {"direction", Name(d)}, {"tutorial", showTutorial}, {"companion", false}});
}

// ---- the lesson --------------------------------------------------------------------

void WorldController::TutorialLogic() {
  // The three spawn timers run in all phases, though just phase 0 acts on them. Nothing in this
  // method leaves phase 0 or 1: they wait for a call to NextTutorialPhase from elsewhere, while
  // phases 2 to 4 end on their own timers.
  const float dt = Time::DeltaTime();
  _tutorialSpawnTimer -= dt;
  _tutorialPauseSpawnCarsTimer -= dt;
  _tutorialCivilianSpawnTimer -= dt;

  switch (_tutorialNextPhase) {
    case 0:
      Show(_tutorialPreventCarsTextGameObject, false);
      if (_tutorialCivilianSpawnTimer <= 0) {
        if (_tutorialCiviliansSpawned == 0) {
          GameObject* g = TakeFromPool(static_cast<int>(Pool::Civilian));
          if (g) {
            if (auto* c = g->GetComponent<Civilian>()) c->Setup(Dir::Left, true);
            Vector3 p = g->transform().Position();
            Trace::Event("spawn", {{"kind", "civilian"}, {"name", g->Name()}, {"x", p.x}, {"y", p.y},
                                   {"direction", "Left"}, {"tutorial", true}, {"companion", false}});
          }
          // Counted even if the pool gave nothing, so the lesson makes a single attempt at its
          // pedestrian.
          ++_tutorialCiviliansSpawned;
        }
        _tutorialCivilianSpawnTimer = _tutorialCivilianSpawnTimerMax;
      }
      if (_tutorialSpawnTimer <= 0) {
        // The pause timer starts at 6 and keeps falling below zero. Cars come while it is not
        // negative, coins after that, and the text changes from cars to coins at -2, about 8
        // seconds into the lesson.
        if (_tutorialPauseSpawnCarsTimer >= 0) {
          Show(_tutorialTextGameObject, true);
          if (_spawnUserTutorialVehicle) {
            // Cleared before the attempt, so the player's own car is tried once per round.
            _spawnUserTutorialVehicle = false;
            if (InputController* input = InputController::Instance()) input->EnableInput();
            SpawnUserTutorialVehicle();
          }
          SpawnTutorialVehicle();
        } else {
          if (_tutorialPauseSpawnCarsTimer <= -2) {
            Show(_tutorialCoinGameObject, true);
            Show(_tutorialTextGameObject, false);
          }
          SpawnTutorialCoin();
        }
        _tutorialSpawnTimer = _tutorialSpawnTimerMax;
      }
      break;
    case 1:
      Show(_tutorialTextGameObject, false);
      Show(_tutorialCoinGameObject, false);
      Show(_tutorialPreventCarsTextGameObject, true);
      // This forgets the cars without returning them to the pool; those on the board drive on.
      _vehicleList.clear();
      break;
    case 2:
      // Phases 2, 3 and 4 work alike: each keeps the message up and runs down a timer of its own,
      // then steps the phase by one.
      _tutorialPhaseTwoScaleTimer -= dt;
      if (_tutorialPhaseTwoScaleTimer <= 0) NextTutorialPhase();
      Show(_tutorialPreventCarsTextGameObject, true);
      break;
    case 3:
      Show(_tutorialPreventCarsTextGameObject, true);
      _tutorialPhaseThreeScaleTimer -= dt;
      if (_tutorialPhaseThreeScaleTimer <= 0) NextTutorialPhase();
      break;
    case 4:
      Show(_tutorialPreventCarsTextGameObject, true);
      _tutorialPhaseFourScaleTimer -= dt;
      if (_tutorialPhaseFourScaleTimer <= 0) NextTutorialPhase();
      break;
    case 5: {
      // Zone contacts in one frame can skip phase 1, which would have cleared these.
      Show(_tutorialTextGameObject, false);
      Show(_tutorialCoinGameObject, false);
      _tutorialFinalTutorialMessageScaleTimer -= dt;
      if (_tutorialFinalTutorialMessageScaleTimer <= 0) {
        Show(_tutorialPreventCarsTextGameObject, false);
        Show(_tutorialReadyGameObject, false);
        Show(_tutorialGoGameObject, true);
        // The flag is set before the counter goes up, because Update resets the counter for as
        // long as the lesson is incomplete. Starting from 0, one increment would still count as
        // the lesson; two bring it to 2, and Update then takes the ordinary path.
        Save::Data().TutorialComplete = true;
        if (GameController* gc = GameController::Instance()) {
          gc->IncrementGamePlayCounter();
          gc->IncrementGamePlayCounter();
        }
      } else {
        Show(_tutorialReadyGameObject, true);
        Show(_tutorialGoGameObject, false);
      }
      // "Go" may have been switched on a few lines above, so its countdown begins in that same
      // frame. Once the counter is past 1, Update's ordinary path finishes this countdown from the
      // value left here.
      if (_tutorialGoGameObject && _tutorialGoGameObject->ActiveSelf()) {
        _tutorialFinal2TutorialMessageScaleTimer -= dt;
        if (_tutorialFinal2TutorialMessageScaleTimer <= 0) {
          Show(_tutorialGoGameObject, false);
          Show(_scoreContainerGameObject, true);
          Show(_tutorialTextGameObject, false);
        }
      }
      break;
    }
    default:
      break;
  }
}

void WorldController::SpawnUserTutorialVehicle() {
  auto k = static_cast<VehicleType>(RandomExtension::FitnessProportionateSelection(_carArray));
  auto& catalogue = VehicleAsset::Instance().VehicleDictionary;
  auto entry = catalogue.find(k);
  if (entry == catalogue.end()) return;
  GameObject* g = TakeFromPool(static_cast<int>(Pool::Car));
  if (!g) return;
  // The inner lane of the upward road: x = 1 when the controller is at 0. This car crosses the
  // stream coming from the right, and the last Setup argument marks it as the one to tap.
  Vector3 p = _spawnPositionBottom + Vector3{-1, 0, 0};
  if (auto* v = g->GetComponent<Vehicle>()) v->Setup(entry->second, p, _spawnRotationBottom, Dir::Up, false, true);
  ListVehicle(g);
  Trace::Event("spawn", {{"kind", "car"}, {"name", g->Name()}, {"x", p.x}, {"y", p.y}, {"direction", "Up"},
                         {"tutorial", true}, {"companion", false}});
}

void WorldController::SpawnTutorialVehicle() {
  // Cars alternate lanes, at y = 3 first and then y = 1. The switch flips before the checks below,
  // so a skipped spawn still uses up its lane.
  bool lane = _switchLane;
  _switchLane = !_switchLane;
  auto k = static_cast<VehicleType>(RandomExtension::FitnessProportionateSelection(_carArray));
  auto& catalogue = VehicleAsset::Instance().VehicleDictionary;
  auto entry = catalogue.find(k);
  if (entry == catalogue.end()) return;
  GameObject* g = TakeFromPool(static_cast<int>(Pool::Car));
  if (!g) return;
  Vector3 p = _spawnPositionRight + Vector3{0, lane ? -1.0f : 1.0f, 0};
  if (auto* v = g->GetComponent<Vehicle>()) v->Setup(entry->second, p, _spawnRotationRight, Dir::Left, false, false);
  // Lesson cars go into their own list, not _vehicleList, and a reused car is entered again, so
  // the list holds one entry per spawn.
  _tutorialVehicleList.push_back(g);
  ++_totalTutorialVehicles;
  Trace::Event("spawn", {{"kind", "car"}, {"name", g->Name()}, {"x", p.x}, {"y", p.y}, {"direction", "Left"},
                         {"tutorial", true}, {"companion", false}});
}

void WorldController::SpawnTutorialCoin() {
  bool lane = _switchLane;
  _switchLane = !_switchLane;
  // Shares the lane switch with the cars but reads it the other way round: true gives y = 3, false
  // y = 1. The coin at y = 1 is the one set up with its tutorial shown, so every second coin has
  // it.
  Vector3 p = _spawnPositionRight + Vector3{0, lane ? 1.0f : -1.0f, 0};
  GameObject* g = TakeFromPool(static_cast<int>(Pool::CarCoin));
  if (!g) return;
  if (auto* coin = g->GetComponent<CoinMovement>()) coin->Setup(p, Dir::Left, !lane);
  Trace::Event("spawn", {{"kind", "coin"}, {"name", g->Name()}, {"x", p.x}, {"y", p.y}, {"direction", "Left"},
                         {"tutorial", true}, {"companion", false}});
}

// Accepts null for a reference that was not set, and calls SetActive just when the state differs,
// so the per-frame callers do not switch objects on again and again.
void WorldController::Show(GameObject* g, bool shown) {
  if (g && g->ActiveSelf() != shown) g->SetActive(shown);
}

// ---- the dump ----------------------------------------------------------------------

void WorldController::RegisterDump() {
  // The callback holds this controller's pointer, so OnDestroy has to remove the section before
  // the object is gone.
  Dump::RegisterSection("world", [this](nlohmann::ordered_json& out) {
    nlohmann::ordered_json w;
    GameController* gc = GameController::Instance();
    w["state"] = Name(_currentGameState);
    w["previousState"] = Name(_previousGameState);
    w["launchPlayCounter"] = gc ? gc->GamePlayCounter() : 0;
    w["gameOverCounter"] = gc ? gc->GameOverCounter() : 0;
    w["score"] = Save::Data().Score;
    w["coin"] = Save::Data().Coin;
    w["tutorialPhase"] = _tutorialNextPhase;
    // This can differ from the number of vehicles listed below: the list keeps cars that have
    // since become inactive and leaves out the lesson's stream from the right.
    w["vehicleList"] = _vehicleList.size();
    auto vehicles = nlohmann::ordered_json::array();
    auto civilians = nlohmann::ordered_json::array();
    auto coins = nlohmann::ordered_json::array();
    for (Transform* child : transform().Children()) {
      GameObject& g = child->gameObject();
      // Inactive children are left out, so the dump shows what is on the board now. The first
      // matching component decides the group, and a child with none of the three is skipped.
      if (!g.ActiveInHierarchy()) continue;
      Vector3 p = g.transform().Position();
      if (auto* v = g.GetComponent<Vehicle>()) {
        vehicles.push_back({{"name", g.Name()}, {"x", p.x}, {"y", p.y}, {"rotation", g.transform().Rotation()},
                            {"direction", Name(v->GetDrivingDirection())}, {"speedMultiplier", v->SpeedMultiplier()},
                            {"baseSpeed", v->VehicleBaseSpeed()}, {"stopped", v->Stopped()},
                            {"accelerating", v->Accelerating()}, {"following", v->Following()},
                            {"crashed", v->Crashed()}, {"tutorial", v->TutorialVehicle()},
                            {"smoke", {ColorExtension::ColorToHex(v->SmokeColor1()),
                                       ColorExtension::ColorToHex(v->SmokeColor2())}}});
      } else if (auto* c = g.GetComponent<Civilian>()) {
        civilians.push_back({{"name", g.Name()}, {"x", p.x}, {"y", p.y},
                             {"direction", Name(c->WalkingDirection())}, {"alive", c->IsAlive()}});
      } else if (auto* coin = g.GetComponent<CoinMovement>()) {
        coins.push_back({{"name", g.Name()}, {"x", p.x}, {"y", p.y}, {"direction", Name(coin->GetDrivingDirection())}});
      }
    }
    w["vehicles"] = std::move(vehicles);
    w["civilians"] = std::move(civilians);
    w["coins"] = std::move(coins);
    out["world"] = std::move(w);
  });
}

}  // namespace jk
