#pragma once
// The real crossing, built from assets/data, on the headless test engine.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/GameScene.h"
#include "game/GameController.h"
#include "game/InputController.h"
#include "game/PoolController.h"
#include "game/SaveSeam.h"
#include "game/Vehicle.h"
#include "game/VehicleAsset.h"
#include "game/WorldController.h"
#include "platform/core/Settings.h"
#include "platform/core/Trace.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "support/EngineFixture.h"
#include "support/TraceFile.h"
#include "progress/SaveGameController.h"
#include "ui/UIController.h"
#include "ads/UIPrivacyController.h"

namespace jk::testing {

class GameFixture : public EngineFixture {
 protected:
  enum class Start { Lesson, OrdinaryRound, NoRound };

  void SetUp() override {
    drawEvery = 10;  // these tests look at the crossing's state, never at its pixels
    EngineFixture::SetUp();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    std::filesystem::remove(::testing::TempDir() + "jk-test-data/" + name + "/GameData.dat");  // a fresh save every run
    tracePath = ::testing::TempDir() + "jk-trace-" + name + ".jsonl";
    Save::ResetForTests();
    Settings::Clear();
    std::string error;
    ASSERT_TRUE(Settings::LoadFile(std::string(JK_SOURCE_ASSETS) + "/data/scene_game.json", &error)) << error;
    // The shipped data asks for the age gate; these tests play the crossing without it.
    Settings::Set("GameController", "_buildType", "DebugBuild");
    // They play rounds: the game screen is the launch's first screen, not the main menu.
    Settings::Set("UIController", "_firstUI", "Game");
    // And the rounds start at once, not behind the tutorial pages.
    Settings::Set("UITutorial", "_tutorialEnabled", false);
    // A crash ends their rounds: no rewarded video is there to continue with.
    Settings::Set("AdNetwork", "_fill", "Never");
  }
  void TearDown() override {
    Trace::Close();
    EngineFixture::TearDown();
  }

  // Builds the crossing. The lesson is what a fresh launch plays; an ordinary round is what
  // the launch plays once the lesson is done; with no round the board stays still.
  void BuildGame(Start start = Start::Lesson) {
    ASSERT_TRUE(Trace::Open(tracePath));
    SceneManager::Instance().Register("Game", BuildGameScene);
    SceneManager::Instance().LoadScene("Game");
    SceneManager::Instance().EndFrame();
    if (start == Start::OrdinaryRound) {
      Save::Data().TutorialComplete = true;
      GameController::Instance()->IncrementGamePlayCounter();  // the game screen adds the second
    }
    // A still board: no first screen, so the gate (already past, for a debug build) asks for none.
    if (start == Start::NoRound) {
      UIController::Instance()->_firstUI = UIController::UIType::Pause;
      if (UIPrivacyController* gate = UIPrivacyController::Instance()) gate->SetEnabled(false);
    }
  }
  // Frames until the round is in play (the start animation runs first).
  void StepUntilPlaying() {
    for (int i = 0; i < 120 && !world().GamePlaying(); ++i) StepFrame();
    ASSERT_TRUE(world().GamePlaying());
  }

  WorldController& world() { return *WorldController::Instance(); }
  PoolController& pools() { return *PoolController::Instance(); }
  GameController& game() { return *GameController::Instance(); }

  // A car straight from the pool, placed and set up as the spawner would.
  Vehicle& PlaceCar(Vector3 localPosition, WorldController::DrivingDirection d, float baseSpeed = 1.2f,
                    bool tapVehicle = false) {
    GameObject* g = pools().GetPooledObject(PoolController::PoolType::Car);
    g->transform().SetParent(&world().transform());
    g->SetActive(true);
    static constexpr float kRotation[] = {90, 270, 180, 0};
    VehicleData data = VehicleAsset::Instance().VehicleDictionary.at(WorldController::VehicleType::Car_Red);
    data.BaseSpeed = baseSpeed;
    Vehicle* v = g->GetComponent<Vehicle>();
    v->Setup(data, world().transform().Position() + localPosition, kRotation[static_cast<int>(d)], d, false, tapVehicle);
    return *v;
  }

  Vector2 ScreenOf(Vector2 worldPoint) {
    Vector3 s = Camera::Main()->WorldToScreenPoint({worldPoint.x, worldPoint.y, 0});
    return {s.x, s.y};
  }

  std::vector<nlohmann::json> TraceEvents(const std::string& name) {
    Trace::Close();
    auto out = ReadTraceEvents(tracePath, name);
    Trace::Open(tracePath + ".more");
    return out;
  }

  std::string tracePath;
};

}  // namespace jk::testing
