#pragma once
// A pedestrian crossing the roads; a car that hits one crashes.
#include "game/WorldController.h"
#include "platform/core/Component.h"

namespace jk {

class CircleCollider2D;
class SpriteRenderer;

class Civilian : public ComponentOf<Civilian> {
 public:
  using DrivingDirection = WorldController::DrivingDirection;
  void Setup(DrivingDirection walkingDirection, bool showTutorial);

  DrivingDirection WalkingDirection() const { return _walkingDirection; }
  bool IsAlive() const { return _isAlive; }
  int Outfit() const { return _outfit; }

  // Editor-set.
  float _civilianSpeed = 3;
  float _animationSpeed = 0.2f;
  SpriteRenderer* _idlePose = nullptr;
  SpriteRenderer* _torso = nullptr;
  SpriteRenderer* _legs = nullptr;
  SpriteRenderer* _feet = nullptr;
  SpriteRenderer* _deadBody = nullptr;
  GameObject* _tutorialParentGameObject = nullptr;

 protected:
  void OnEnable() override;
  void Update() override;
  void OnCollisionEnter2D(const Collider2D& other) override;
  void OnCloned(const CloneMap& map) override;

 private:
  static void Show(SpriteRenderer* part, bool shown);
  void ShowFallen(bool shown);
  CircleCollider2D* _civilianCircleCollider2D = nullptr;
  float _animationTimer = 0, _maxAnimationTimer = 0;
  bool _flipAnimation = false;
  DrivingDirection _walkingDirection = DrivingDirection::Up;
  bool _isAlive = true;
  bool _isTutorial = false;
  bool _enabledOnce = false;
  int _outfit = 0;
};

// A coin riding a lane; the first car to touch it collects it.
class CoinMovement : public ComponentOf<CoinMovement> {
 public:
  using DrivingDirection = WorldController::DrivingDirection;
  void Setup(Vector3 spawnPosition, DrivingDirection drivingDirection, bool showTutorial);
  DrivingDirection GetDrivingDirection() const { return _drivingDirection; }

  GameObject* _tutorialGameObject = nullptr;

 protected:
  void Update() override;
  void OnTriggerEnter2D(const Collider2D& other) override;
  void OnCloned(const CloneMap& map) override;

 private:
  DrivingDirection _drivingDirection = DrivingDirection::Left;
  float _destroyCoinTimer = 15;
};

// A zone on an exit road: every car entering it scores, or counts towards the lesson.
class AddScore : public ComponentOf<AddScore> {
 public:
  // The points float up from the car that scored them.
  float _scoreTextSize = 22;
  Color _scoreTextColor{1, 0.88f, 0.29f, 1};

 protected:
  void OnTriggerEnter2D(const Collider2D& other) override;
};

// Scores and coins count only after the lesson, from the second play of the launch on.
bool ScoresCount();

}  // namespace jk
