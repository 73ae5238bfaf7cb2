#pragma once
// A player made of code for soaks, benchmarks and the crash test: it watches the crossing
// each frame and answers with the touches a finger would make (taps to stop a car, swipes
// to send one on) through the real input queue, plays the lesson and then round after round.
#include <cstdint>
#include <vector>

namespace jk {

class Vehicle;

struct AutoPlayStats {
  int rounds = 0;        // rounds that reached game over
  int taps = 0, swipes = 0;
  int bestScore = 0;     // best score of a finished round (or of the round under way)
  int lastScore = 0;     // score of the latest finished round
  bool lessonDone = false;
};

class AutoPlayer {
 public:
  static AutoPlayer& Instance();
  // Hooks the player into the frame (after every update, so its touches land next frame).
  void Install();
  void Uninstall();
  bool Installed() const { return _stage >= 0; }
  const AutoPlayStats& Stats() const { return _stats; }
  // Called once a frame by the installed hook; public so a benchmark can drive it by hand.
  void Step();

 private:
  void Play();
  void AfterGameOver();
  int _stage = -1;
  int _gestureFrames = 0;   // frames left before the last gesture has played out
  int _overFrames = 0;      // frames spent on the game-over screen
  bool _wasOver = false;
  AutoPlayStats _stats;
  std::vector<Vehicle*> _sent;  // cars swiped on and not yet through the crossing
};

}  // namespace jk
