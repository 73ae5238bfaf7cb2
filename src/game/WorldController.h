#pragma once
// The round: its nine states, the "Ready" / "Go" opening, the score-banded spawner with its
// direction weights and companions, and the first-round lesson.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace jk {

class GameObject;

class WorldController : public ComponentOf<WorldController> {
 public:
  enum class GameStateType : int32_t {
    GameNotPlaying = 0, GameStartAnimation = 1, GameStart = 2, GamePlaying = 3, GameContinueAnimation = 4,
    GameContinue = 5, GameContinuePlaying = 6, GameOverAnimation = 7, GameOver = 8,
  };
  enum class DrivingDirection : int32_t { Up = 0, Down = 1, Left = 2, Right = 3 };
  enum class VehicleType : int32_t {
    Car_Red = 0, Car_Blue = 1, Car_Green = 2, Car_Yellow = 3, Car_Purple = 4,
    Truck_Red = 5, Truck_Blue = 6, Truck_Green = 7, Car_Police = 8,
  };
  static const char* Name(GameStateType s);
  static const char* Name(DrivingDirection d);
  // A point moved on by step along a driving direction, on the ground plane (z = 0): cars
  // and the coins riding with them keep to their lane this way.
  static Vector3 MoveAlong(Vector3 p, DrivingDirection d, float step);

  static WorldController* Instance() { return _instance; }

  const std::vector<GameObject*>& VehicleList() const { return _vehicleList; }
  const std::vector<GameObject*>& TutorialVehicleList() const { return _tutorialVehicleList; }
  GameStateType CurrentGameState() const { return _currentGameState; }
  GameStateType PreviousGameState() const { return _previousGameState; }
  int GamePlayCounter() const;
  bool GamePlaying() const;

  void StartGame();
  void GameOver();
  void UIGameContinuePassed();
  void UIGameContinueFailed();
  void ClearGame();
  void ResetGame();
  void NextTutorialPhase();
  void NumTutorialVehiclesPassed() { ++_numTutorialVehiclesPassed; }

  // Editor-set values and scene references, filled by the scene builder.
  float _gameStartAnimationTime = 0, _gameContinueAnimationTime = 0, _gameOverAnimationTime = 0;
  float _civilianRespawnTimerMinRange = 3.5f, _civilianRespawnTimerMaxRange = 4.75f;
  GameObject* _scoreContainerGameObject = nullptr;
  GameObject* _tutorialTextGameObject = nullptr;
  GameObject* _tutorialCoinGameObject = nullptr;
  GameObject* _tutorialPreventCarsTextGameObject = nullptr;
  GameObject* _tutorialReadyGameObject = nullptr;
  GameObject* _tutorialGoGameObject = nullptr;

  // Read by tests and the dump.
  int TutorialPhase() const { return _tutorialNextPhase; }
  int TutorialVehiclesPassed() const { return _numTutorialVehiclesPassed; }
  int TotalTutorialVehicles() const { return _totalTutorialVehicles; }
  float RespawnTimerMinRange() const { return _respawnTimerMinRange; }
  float RespawnTimerMaxRange() const { return _respawnTimerMaxRange; }
  bool SpawnCivilians() const { return _spawnCivilians; }
  bool RandomSlowDown() const { return _randomSlowDown; }
  const std::array<float, 4>& DirectionArray() const { return _directionArray; }
  // The spawner's choice of a position, exposed so its weights can be tested directly.
  void SelectSpawnPosition();
  Vector3 SpawnPosition() const { return _spawnPosition; }
  DrivingDirection SpawnDirection() const { return _drivingDirection; }
  float SpawnRotation() const { return _spawnRotation; }
  // Seams for tests: set the spawner's hidden state as a long round would have left it.
  void SetRandomSlowDownForTests(bool v) { _randomSlowDown = v; }
  void SetDirectionArrayForTests(std::array<float, 4> a) { _directionArray = a; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  void SetGameState(GameStateType state);
  void SpawningLogic();
  bool OfferContinue();
  void TutorialLogic();
  void SpawnCar(Vector3 position, float rotation, DrivingDirection direction, bool companion);
  void SpawnCoin(Vector3 position, DrivingDirection direction, bool showTutorial, bool companion);
  void SpawnCivilians(bool showTutorial);
  void SpawnUserTutorialVehicle();
  void SpawnTutorialVehicle();
  void SpawnTutorialCoin();
  GameObject* TakeFromPool(int poolType);
  // Lists a car of this round that takes commands; one back from the pool is listed already.
  void ListVehicle(GameObject* car);
  static void Show(GameObject* g, bool shown);
  void RegisterDump();

  static inline WorldController* _instance = nullptr;

  GameStateType _currentGameState = GameStateType::GameNotPlaying;
  GameStateType _previousGameState = GameStateType::GameNotPlaying;
  float _currentGameStartAnimationTime = 0, _currentGameContinueAnimationTime = 0, _currentGameOverAnimationTime = 0;

  std::array<float, 9> _carArray = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0, 0, 0, 0};
  std::array<float, 4> _directionArray = {0.25f, 0.25f, 0.25f, 0.25f};
  float _respawnTimer = 0;
  float _respawnTimerMinRange = 1.5f, _respawnTimerMaxRange = 1.75f;
  bool _randomSlowDown = false;
  bool _startSpawn = false;
  bool _spawnCivilians = false;
  float _civilianRespawnTimer = 0;
  Vector3 _spawnPosition{2, -25, 0};
  float _spawnRotation = 90;
  DrivingDirection _drivingDirection = DrivingDirection::Up;

  Vector3 _spawnPositionBottom, _spawnPositionTop, _spawnPositionRight, _spawnPositionLeft;
  float _spawnRotationBottom = 90, _spawnRotationTop = 270, _spawnRotationRight = 180, _spawnRotationLeft = 0;

  std::vector<GameObject*> _vehicleList;
  std::vector<GameObject*> _tutorialVehicleList;

  // The lesson.
  int _tutorialNextPhase = 0;
  float _tutorialSpawnTimer = 0, _tutorialSpawnTimerMax = 0.35f;
  float _tutorialPauseSpawnCarsTimer = 6;
  float _tutorialCivilianSpawnTimer = 0, _tutorialCivilianSpawnTimerMax = 1;
  int _tutorialCiviliansSpawned = 0;
  bool _spawnUserTutorialVehicle = true;
  bool _switchLane = false;
  int _totalTutorialVehicles = 0;
  int _numTutorialVehiclesPassed = 0;
  float _tutorialPhaseTwoScaleTimer = 2.5f, _tutorialPhaseThreeScaleTimer = 2, _tutorialPhaseFourScaleTimer = 1.5f;
  float _tutorialFinalTutorialMessageScaleTimer = 2, _tutorialFinal2TutorialMessageScaleTimer = 1.5f;
  bool _enabledOnce = false;
};

}  // namespace jk
