#include "debug/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/Civilian.h"
#include "game/GameController.h"
#include "game/SaveSeam.h"
#include "game/Vehicle.h"
#include "game/WorldController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ScriptCommands.h"
#include "platform/core/Time.h"
#include "platform/device/Screen.h"
#include "platform/render/Camera.h"
#include "ui/UIController.h"

namespace jk {

namespace {

using Dir = WorldController::DrivingDirection;
using State = WorldController::GameStateType;

Vector2 Forward(Dir d) {
  switch (d) {
    case Dir::Up: return {0, 1};
    case Dir::Down: return {0, -1};
    case Dir::Left: return {-1, 0};
    case Dir::Right: return {1, 0};
  }
  return {};
}
bool Vertical(Dir d) { return d == Dir::Up || d == Dir::Down; }

// Distance still to go to the crossing's middle (negative once past it).
float Ahead(const Vehicle& v, Vector2 centre) {
  Vector2 rel = Vector2(v.transform().Position()) - centre;
  return -Vector2::Dot(rel, Forward(v.GetDrivingDirection()));
}

void CollectCars(WorldController& world, std::vector<Vehicle*>& out) {
  out.clear();
  for (Transform* child : world.transform().Children()) {
    GameObject& g = child->gameObject();
    if (!g.ActiveInHierarchy()) continue;
    if (auto* v = g.GetComponent<Vehicle>(); v && !v->Crashed()) out.push_back(v);
  }
}

// The crossing box reaches about four units from the middle and a car about two past its
// centre, so a car occupies the box while its distance to go is within six.
constexpr float kReach = 6.0f;
constexpr float kMargin = 0.35f;  // seconds kept between two cars through the box

constexpr float kDecideNear = 5.2f, kDecideFar = 7.2f;  // where a car on its way is stopped or let go
constexpr float kSweptMultiplier = 10;  // a swiped car's average pace through the box, in base speeds

struct Window { float from, to; };

float Lateral(const Vehicle& v) {
  Vector2 p = v.transform().Position();
  return Vertical(v.GetDrivingDirection()) ? p.x : p.y;
}

// How far behind a waiting car its queue reaches (cars of its lane, bumper to bumper).
float QueueBehind(const Vehicle& leader, Vector2 centre, const std::vector<Vehicle*>& cars) {
  float reach = 0, d = Ahead(leader, centre);
  for (bool grew = true; grew;) {
    grew = false;
    for (Vehicle* o : cars) {
      if (o == &leader || o->GetDrivingDirection() != leader.GetDrivingDirection()) continue;
      if (std::fabs(Lateral(*o) - Lateral(leader)) > 0.5f) continue;
      float behind = Ahead(*o, centre) - d;
      if (behind > reach && behind < reach + 5) {
        reach = behind;
        grew = true;
      }
    }
  }
  return reach;
}

// When a car at this speed is inside the box; speed in units per second.
Window Occupancy(float ahead, float speed) {
  if (speed < 0.5f) return {1e9f, 1e9f};
  return {(ahead - kReach) / speed, (ahead + kReach) / speed};
}

// Whether a car taking the box during `mine` would meet a car of the other road that is on
// its way (a car held at the line is not, until it is sent on).
// With `committedOnly`, cars still short of the line where the player would stop them are
// left out: they can still be stopped when they get there.
bool Conflict(const Vehicle& me, Window mine, Vector2 centre, const std::vector<Vehicle*>& cars,
              bool committedOnly = false) {
  for (Vehicle* o : cars) {
    if (Vertical(o->GetDrivingDirection()) == Vertical(me.GetDrivingDirection())) continue;
    float d = Ahead(*o, centre);
    if (d < -kReach) continue;  // gone
    if (committedOnly && d > kDecideFar && !o->Accelerating()) continue;
    if (o->Stopped() && d > kReach) continue;
    Window w = d <= kReach && d >= -kReach && o->CurrentSpeed() < 0.5f ? Window{0, 1e9f} : Occupancy(d, o->CurrentSpeed());
    if (w.from < mine.to + kMargin && mine.from < w.to + kMargin) return true;
  }
  return false;
}

// A car of the same lane still driving towards the waiting queue.
bool CarComing(const Vehicle& leader, Vector2 centre, const std::vector<Vehicle*>& cars) {
  float d = Ahead(leader, centre);
  for (Vehicle* o : cars) {
    if (o == &leader || o->GetDrivingDirection() != leader.GetDrivingDirection()) continue;
    if (std::fabs(Lateral(*o) - Lateral(leader)) > 0.5f) continue;
    if (Ahead(*o, centre) > d && !o->Stopped() && o->CurrentSpeed() > 0.5f) return true;
  }
  return false;
}

// Whether a walker crossing this car's lane is there while the car passes, the car going at
// `speed` from now on. Walkers beside the lane, walking along it, never step into it.
bool WalkerInWay(WorldController& world, const Vehicle& v, float speed) {
  constexpr float kHalfLane = 1.8f, kHalfCar = 2.5f, kSlack = 0.4f;
  Vector2 p = v.transform().Position();
  Vector2 f = Forward(v.GetDrivingDirection());
  Vector2 side{-f.y, f.x};
  for (Transform* child : world.transform().Children()) {
    GameObject& g = child->gameObject();
    auto* c = g.GetComponent<Civilian>();
    if (!c || !g.ActiveInHierarchy() || !c->IsAlive()) continue;
    Vector2 rel = Vector2(g.transform().Position()) - p;
    float along = Vector2::Dot(rel, f);
    if (along < -kHalfCar) continue;  // behind the car
    float across = Vector2::Dot(rel, side);
    float pace = Vector2::Dot(Forward(c->WalkingDirection()), side) * c->_civilianSpeed;
    float inFrom, inTo;  // when the walker is in the lane
    if (std::fabs(pace) < 0.01f) {
      if (std::fabs(across) > kHalfLane) continue;
      inFrom = -1e9f, inTo = 1e9f;
    } else {
      float t1 = (-across - kHalfLane) / pace, t2 = (-across + kHalfLane) / pace;
      inFrom = std::min(t1, t2), inTo = std::max(t1, t2);
      if (inTo < 0) continue;  // already across
    }
    float carFrom = speed > 0.5f ? (along - kHalfCar) / speed : 1e9f;
    float carTo = speed > 0.5f ? (along + kHalfCar) / speed : 1e9f;
    if (inFrom < carTo + kSlack && carFrom < inTo + kSlack) return true;
  }
  return false;
}

// TouchPlayer takes screenshot pixels (origin top-left); the camera gives bottom-left.
Vector2 ToTouch(Vector2 world) {
  const Camera* cam = Camera::Main();
  if (!cam) return world;
  Vector3 s = cam->WorldToScreenPoint({world.x, world.y, 0});
  return {s.x, static_cast<float>(Screen::Height()) - s.y};
}

}  // namespace

AutoPlayer& AutoPlayer::Instance() {
  static AutoPlayer p;
  return p;
}

void AutoPlayer::Install() {
  if (_stage >= 0) return;
  _stats = {};
  _stage = Engine::Instance().AddStage(FrameStage::LateFrame, [this] { Step(); });
}

void AutoPlayer::Uninstall() {
  if (_stage < 0) return;
  Engine::Instance().RemoveStage(_stage);
  _stage = -1;
}

void AutoPlayer::Step() {
  WorldController* world = WorldController::Instance();
  if (!world) return;
  if (Save::Data().TutorialComplete) _stats.lessonDone = true;
  _stats.bestScore = std::max(_stats.bestScore, Save::Data().Score);
  bool over = world->CurrentGameState() == State::GameOver;
  if (over && !_wasOver) {
    ++_stats.rounds;
    _stats.lastScore = Save::Data().Score;
    _overFrames = 0;
  }
  _wasOver = over;
  if (over) return AfterGameOver();
  if (UIController* ui = UIController::Instance(); ui && ui->ActiveUI() == UIController::UIType::MainMenu) {
    // The main menu's play button, as a player starts the next round.
    if (++_overFrames % 30 != 0 || !ScriptCommands::Has("press")) return;
    static const std::vector<std::string> kPlay = {"DisplayUIGame"};
    ScriptContext ctx;
    ScriptCommands::RunLine("press", kPlay, ctx);
    return;
  }
  if (UIController* ui = UIController::Instance(); ui && ui->ActiveUI() == UIController::UIType::Tutorial) {
    // The tutorial pages: a player who knows the game goes straight to the play button.
    if (++_overFrames % 30 != 0 || !ScriptCommands::Has("press")) return;
    static const std::vector<std::vector<std::string>> kPages = {{"UIHide"}, {"NextTutorialPage"}};
    for (const auto& button : kPages) {
      ScriptContext ctx;
      if (ScriptCommands::RunLine("press", button, ctx)) return;
    }
    return;
  }
  if (_gestureFrames > 0) {
    --_gestureFrames;
    return;
  }
  if (world->GamePlaying()) Play();
}

// One gesture at a time, like one thumb: a car about to enter while the other road is busy
// (or a walker is on its way) is tapped to a stop; a waiting car is swiped on once clear.
void AutoPlayer::Play() {
  static std::vector<Vehicle*> cars;
  WorldController& world = *WorldController::Instance();
  Vector2 centre = world.transform().Position();
  CollectCars(world, cars);
  // A car sent on is never stopped again on its way; forget it once it is through.
  std::erase_if(_sent, [&](Vehicle* s) {
    return std::find(cars.begin(), cars.end(), s) == cars.end() || Ahead(*s, centre) < -kReach;
  });
  const auto& commandable = world.VehicleList();  // the lesson's stream takes no orders
  for (Vehicle* v : cars) {
    if (std::find(commandable.begin(), commandable.end(), &v->gameObject()) == commandable.end()) continue;
    float d = Ahead(*v, centre);
    bool moving = !v->Stopped() && v->CurrentSpeed() > 0.5f;
    bool tap = false, swipe = false;
    if (moving && d > kDecideNear && d < kDecideFar && std::find(_sent.begin(), _sent.end(), v) == _sent.end()) {
      bool blocked = Conflict(*v, Occupancy(d, v->CurrentSpeed()), centre, cars) ||
                     WalkerInWay(world, *v, v->CurrentSpeed());
      // Sped up, it may clear the box before the other road's car arrives: better than a stop,
      // which starts a queue that the next cars of the lane can run into.
      float fastSpeed = v->VehicleBaseSpeed() * kSweptMultiplier;
      if (blocked && !WalkerInWay(world, *v, fastSpeed) && !Conflict(*v, Occupancy(d, fastSpeed), centre, cars))
        swipe = true;
      else tap = blocked;
    } else if (v->Stopped() && !v->Following() && d > kReach && d < 12) {
      // Sent on, it leaves at six times its base speed at once and only gets faster; the cars
      // queued behind it follow, so the box is taken until the last of them is through.
      float queue = QueueBehind(*v, centre, cars);
      Window w = {0, (d + queue + kReach) / (v->VehicleBaseSpeed() * 6)};
      // A lane holds two waiting cars at most: a third one does not stop behind them in time.
      // Then the queue goes as soon as nothing already committed is in its way.
      bool full = queue > 2 && CarComing(*v, centre, cars);
      swipe = !Conflict(*v, w, centre, cars, full) && !WalkerInWay(world, *v, v->VehicleBaseSpeed() * 6);
    }
    if (!tap && !swipe) continue;
    Vector2 at = ToTouch(v->transform().Position());
    float dt = static_cast<float>(Engine::Instance().Config().fixedDeltaTime);
    if (tap) {
      TouchPlayer::Instance().Tap(at.x, at.y, dt);
      ++_stats.taps;
    } else {
      Vector2 to = ToTouch(Vector2(v->transform().Position()) + Forward(v->GetDrivingDirection()) * 2.0f);
      TouchPlayer::Instance().Drag(at.x, at.y, to.x, to.y, dt * 2);
      ++_stats.swipes;
      _sent.push_back(v);
    }
    _gestureFrames = tap ? 3 : 4;  // down, (move,) up, then the finger is clear
    return;
  }
}

// The game-over screen's play button when there is one (pressed by name through the real
// input path, so it picks up the screens as they are built); otherwise the round is restarted
// directly, as the stand-in screen has no button yet.
void AutoPlayer::AfterGameOver() {
  ++_overFrames;
  // Half a second between looks, as a person reads the screen (and a look allocates).
  if (_overFrames % 30 != 0) return;
  if (_overFrames < 600 && ScriptCommands::Has("press")) {
    // A question over the game-over screen (the mission reward, the rating) is answered "No" first.
    static const std::vector<std::vector<std::string>> kButtons = {{"No"}, {"DisplayUIGame"}, {"Play"}, {"Retry"}};
    for (const auto& button : kButtons) {
      ScriptContext ctx;
      if (ScriptCommands::RunLine("press", button, ctx)) return;
    }
  }
  if (_overFrames < 120) return;
  _gestureFrames = 0;
  UIController* ui = UIController::Instance();
  if (ui) ui->SetActiveUIForTests(UIController::UIType::Game);
  if (GameController* gc = GameController::Instance()) {
    gc->ResumeGame();
    gc->IncrementGamePlayCounter();
  }
  WorldController::Instance()->StartGame();
  _overFrames = 0;
  _wasOver = false;
}

}  // namespace jk
