// Ten minutes of a busy round of the real crossing, headless, with an automatic player that
// taps cars to keep them apart. Prints the update cost and heap allocations per frame in
// steady play, the cost of a drawn frame of play and of one with the pause card open, and how
// the automatic player fared (a rough check of the difficulty curve).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "app/GameScene.h"
#include "game/Civilian.h"
#include "game/GameController.h"
#include "game/PoolController.h"
#include "game/SaveSeam.h"
#include "game/Vehicle.h"
#include "game/WorldController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/tween/TweenRunner.h"
#include "ui/UIController.h"
#include "ui/UIRateGame.h"

using namespace jk;

namespace {

using Dir = WorldController::DrivingDirection;

// Looks at the crossing every frame and plays one gesture at a time through the real touch
// path: a car about to enter while the other road is busy is tapped to a stop; a waiting car
// is swiped on once the other road is clear.
class AutoPlayer : public ComponentOf<AutoPlayer> {
 public:
  int taps = 0, swipes = 0;

 protected:
  void Update() override {
    WorldController* world = WorldController::Instance();
    if (!world || !world->GamePlaying()) return;
    if (_step > 0) return Continue();
    Vector2 centre = world->transform().Position();
    _cars.clear();
    for (Transform* child : world->transform().Children()) {
      GameObject& g = child->gameObject();
      if (!g.ActiveInHierarchy()) continue;
      if (auto* v = g.GetComponent<Vehicle>(); v && !v->Crashed()) _cars.push_back(v);
    }
    for (Vehicle* v : _cars) {
      float d = Ahead(*v, centre);  // distance still to go to the crossing's middle
      bool moving = !v->Stopped() && v->SpeedMultiplier() > 0;
      if (moving && d > 5.5f && d < 8.5f && (OtherRoadBusy(*v, centre) || WalkerAhead(*v))) {
        return Begin(*v, false);
      }
      if (v->Stopped() && !v->Following() && d > 5 && d < 10 && !OtherRoadBusy(*v, centre) && !WalkerAhead(*v)) {
        return Begin(*v, true);
      }
    }
  }

 private:
  static Vector2 Forward(Dir d) {
    switch (d) {
      case Dir::Up: return {0, 1};
      case Dir::Down: return {0, -1};
      case Dir::Left: return {-1, 0};
      case Dir::Right: return {1, 0};
    }
    return {};
  }
  static bool Vertical(Dir d) { return d == Dir::Up || d == Dir::Down; }
  static float Ahead(const Vehicle& v, Vector2 centre) {
    Vector2 rel = Vector2(v.transform().Position()) - centre;
    return -Vector2::Dot(rel, Forward(v.GetDrivingDirection()));
  }
  bool OtherRoadBusy(const Vehicle& me, Vector2 centre) const {
    for (Vehicle* o : _cars) {
      if (Vertical(o->GetDrivingDirection()) == Vertical(me.GetDrivingDirection())) continue;
      float d = Ahead(*o, centre);
      bool coming = o->SpeedMultiplier() > 0 && d > -5 && d < 11;
      bool inside = d > -5 && d < 5;
      if (coming || inside) return true;
    }
    return false;
  }
  static bool WalkerAhead(const Vehicle& v) {
    WorldController* world = WorldController::Instance();
    Vector2 p = v.transform().Position();
    Vector2 f = Forward(v.GetDrivingDirection());
    for (Transform* child : world->transform().Children()) {
      GameObject& g = child->gameObject();
      auto* c = g.GetComponent<Civilian>();
      if (!c || !g.ActiveInHierarchy() || !c->IsAlive()) continue;
      Vector2 rel = Vector2(g.transform().Position()) - p;
      float along = Vector2::Dot(rel, f);
      float across = std::fabs(rel.x * f.y - rel.y * f.x);
      if (along > 0 && along < 9 && across < 2.5f) return true;
    }
    return false;
  }
  Vector2 Screen(Vector2 w) const {
    Vector3 s = Camera::Main()->WorldToScreenPoint({w.x, w.y, 0});
    return {s.x, s.y};
  }
  void Begin(Vehicle& v, bool swipe) {
    _at = v.transform().Position();
    _to = _at + Forward(v.GetDrivingDirection()) * 2.0f;
    _swipe = swipe;
    _step = 1;
    Input::QueueTouch(Input::RawKind::Down, 0, Screen(_at));
    (swipe ? swipes : taps)++;
  }
  void Continue() {
    if (_swipe && _step == 1) {
      Input::QueueTouch(Input::RawKind::Move, 0, Screen(_to));
      _step = 2;
      return;
    }
    Input::QueueTouch(Input::RawKind::Up, 0, Screen(_swipe ? _to : _at));
    _step = 0;
  }

  std::vector<Vehicle*> _cars;
  Vector2 _at, _to;
  bool _swipe = false;
  int _step = 0;
};

double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;  // no frame of play was timed; the frame counts say so
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
  // An optional argument: a PNG of the busy round once the score passes 120 (or of the last
  // frame drawn, when no round does).
  std::string screenshot = argc > 1 ? argv[1] : "";
  EngineConfig config;
  config.headless = true;
  config.windowWidth = 540;
  config.windowHeight = 960;
  config.seed = 3;
  config.assetsDir = JK_SOURCE_ASSETS;
  config.dataDir = "/tmp/jk-game-bench-data";
  std::filesystem::remove(config.dataDir + "/GameData.dat");  // every run starts from a new save
  std::string error;
  if (!Engine::Instance().Init(config, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  InstallTweenRunner();
  if (!Settings::LoadFile(std::string(JK_SOURCE_ASSETS) + "/data/scene_game.json", &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  Settings::Set("GameController", "_buildType", "DebugBuild");  // a round, not the age gate
  Settings::Set("UITutorial", "_tutorialEnabled", false);       // and not the tutorial pages
  // Rounds of play: no continue offer or video between them.
  Settings::Set("AdNetwork", "_fill", "Never");
  Settings::Set("AdController", "_admobBannerAd", false);
  RegisterGameScenes();
  SceneManager::Instance().LoadScene("Game");
  SceneManager::Instance().EndFrame();
  // The lesson was played in an earlier round of this launch.
  Save::Data().TutorialComplete = true;
  GameController::Instance()->IncrementGamePlayCounter();
  AutoPlayer& player = GameObject::Create("AutoPlayer").AddComponent<AutoPlayer>();

  Engine& engine = Engine::Instance();
  WorldController& world = *WorldController::Instance();
  int rounds = 0, best = 0;
  double roundStart = 0, longest = 0;
  bool shot = screenshot.empty();
  // A round that ends starts again through the screens, by the handlers their buttons call, as
  // a player in a hurry would: "No" to a question over them (the mission reward, the rating),
  // play again from the game-over screen or the menu, back to the menu from any other. No
  // screen is left open under the next round, so the frames of play draw the round alone.
  int overFrames = 0;
  bool wasInRound = false;
  auto keepPlaying = [&] {
    using UI = UIController::UIType;
    UIController& ui = *UIController::Instance();
    bool inRound = world.CurrentGameState() == WorldController::GameStateType::GamePlaying && ui.ActiveUI() == UI::Game;
    if (inRound && !wasInRound) {
      best = std::max(best, Save::Data().Score);
      longest = std::max(longest, Time::GameTime() - roundStart);
      roundStart = Time::GameTime();
      ++rounds;
    }
    wasInRound = inRound;
    if (inRound || world.CurrentGameState() == WorldController::GameStateType::GamePlaying) {
      overFrames = 0;
      return;
    }
    if (++overFrames % 10 != 0) return;  // screens open with an animation
    switch (ui.ActiveUI()) {
      case UI::Confirm: ui.UIHide(); break;
      case UI::RateGame: ui.GetUIRateGame()->No(); break;
      case UI::GameOver:
      case UI::GameContinue:
      case UI::MainMenu: ui.DisplayUIGame(); break;
      case UI::Game: break;  // the round is over and its screen on its way
      default: ui.DisplayUIMainMenu(); break;
    }
  };

  engine.SetRenderEnabled(false);
  // The launch opens on the main menu: the first round starts from its play button.
  for (int i = 0; i < 600; ++i) {  // warm up: pools, caches and vectors reach their size
    engine.Tick();
    keepPlaying();
  }
  constexpr int kFrames = 60 * 60 * 10;
  std::vector<double> micros;
  micros.reserve(kFrames);
  uint64_t allocs0 = bench::AllocationCount(), bytes0 = bench::AllocatedBytes();
  uint64_t playAllocs = 0;
  int playFrames = 0, framesThatAllocate = 0;
  int coinsBefore = Save::Data().Coin;
  auto playing = [&] { return world.CurrentGameState() == WorldController::GameStateType::GamePlaying; };
  for (int i = 0; i < kFrames; ++i) {
    uint64_t a0 = bench::AllocationCount();
    bool wasPlaying = playing();
    auto t0 = std::chrono::steady_clock::now();
    engine.Tick();
    // Frames of play only: a crash's slow motion and the game-over screen are not the round.
    if (wasPlaying && playing())
      micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    uint64_t made = bench::AllocationCount() - a0;
    framesThatAllocate += made > 0;
    if (playing()) {
      playAllocs += made;
      ++playFrames;
    }
    if (!shot && Save::Data().Score > 120) {
      engine.SetRenderEnabled(true);
      engine.Tick();
      shot = engine.GetRenderer()->SaveScreenshot(screenshot);
      engine.SetRenderEnabled(false);
    }
    keepPlaying();
  }
  uint64_t allocs = bench::AllocationCount() - allocs0, bytes = bench::AllocatedBytes() - bytes0;
  best = std::max(best, Save::Data().Score);
  std::printf("game_play_frames_timed: %zu of %d frames\n", micros.size(), kFrames);
  std::printf("game_update_us_p50: %.1f us\n", Percentile(micros, 0.5));
  std::printf("game_update_us_p99: %.1f us\n", Percentile(micros, 0.99));
  std::printf("game_allocs_per_frame: %.3f count\n", static_cast<double>(allocs) / kFrames);
  std::printf("game_alloc_bytes_per_frame: %.1f bytes\n", static_cast<double>(bytes) / kFrames);
  std::printf("game_allocs_per_play_frame: %.3f count\n", playFrames ? static_cast<double>(playAllocs) / playFrames : 0.0);
  // A collected coin saves the game at once, and a new score re-renders its label; every
  // other frame of play should allocate nothing.
  std::printf("game_frames_that_allocate: %d of %d frames\n", framesThatAllocate, kFrames);
  std::printf("game_coin_saves: %d count\n", Save::Data().Coin - coinsBefore);

  // The same round with drawing, the software renderer as headless runs use it.
  engine.SetRenderEnabled(true);
  std::vector<double> drawn;
  for (int i = 0; i < 600; ++i) {
    bool wasPlaying = playing();
    auto t0 = std::chrono::steady_clock::now();
    engine.Tick();
    if (wasPlaying && playing())
      drawn.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    keepPlaying();
  }
  std::printf("game_frame_with_drawing_us_p50: %.1f us\n", Percentile(drawn, 0.5));
  if (!shot) shot = engine.GetRenderer()->SaveScreenshot(screenshot);  // no round passed 120

  // A frame with a dialog open over the round: the pause card, opened as its button does. Its
  // opening animation plays first; the frames that follow, with the card at rest, are timed.
  for (int i = 0; i < 600 && !wasInRound; ++i) {
    engine.Tick();
    keepPlaying();
  }
  std::vector<double> paused;
  if (wasInRound) {
    UIController::Instance()->DisplayUIPause();
    for (int i = 0; i < 60; ++i) engine.Tick();
    for (int i = 0; i < 300; ++i) {
      auto t0 = std::chrono::steady_clock::now();
      engine.Tick();
      paused.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
  }
  std::printf("game_frame_with_dialog_us_p50: %.1f us\n", Percentile(paused, 0.5));
  std::printf("game_frame_with_dialog_us_p99: %.1f us\n", Percentile(paused, 0.99));
  std::printf("game_autoplay_rounds: %d count\n", rounds);
  std::printf("game_autoplay_best_score: %d points\n", best);
  std::printf("game_autoplay_longest_round: %.1f s\n", longest);
  std::printf("game_autoplay_taps: %d count\n", player.taps);
  std::printf("game_autoplay_swipes: %d count\n", player.swipes);
  std::printf("game_autoplay_coins: %d count\n", Save::Data().Coin);
  // How far the pools had to grow beyond the copies made up front.
  for (auto type : {PoolController::PoolType::Car, PoolController::PoolType::Civilian, PoolController::PoolType::CarCoin})
    std::printf("game_pool_%s_size: %zu count\n", PoolController::Name(type),
                PoolController::Instance()->Pool(type)->PooledGameObjectList.size());
  std::printf("game_peak_rss: %.1f MB\n", bench::PeakResidentMB());
  engine.Shutdown();
  return 0;
}
