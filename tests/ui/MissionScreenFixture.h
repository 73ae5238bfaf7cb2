#pragma once
// The missions screen built by its panel code over a small mission table, with the save,
// the coin pool and the game settings it talks to, on a phone-sized headless engine.
// Frames are 5 ms long so animation times land on frame boundaries.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/GameController.h"
#include "game/PoolController.h"
#include "game/SaveSeam.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "progress/MissionAsset.h"
#include "progress/MissionController.h"
#include "progress/MissionTable.h"
#include "progress/SaveGameController.h"
#include "support/EngineFixture.h"
#include "support/TraceFile.h"
#include "ui/UIController.h"
#include "ui/Mission.h"
#include "ui/MissionPanel.h"
#include "ui/UIMission.h"

namespace jk::testing {

class MissionScreenFixture : public EngineFixture {
 public:
  using Type = MissionController::MissionType;
  using Reward = MissionData::MissionRewardType;
  using Animation = Mission::CoinAnimationType;
  using Row = MissionRow;

 protected:
  static constexpr double kFrame = 0.005;

  MissionScreenFixture() {
    width = 480;
    height = 854;
  }
  void SetUp() override {
    EngineFixture::SetUp();
    EngineConfig config = Engine::Instance().Config();
    Engine::Instance().Shutdown();
    config.fixedDeltaTime = kFrame;
    std::string error;
    ASSERT_TRUE(Engine::Instance().Init(config, &error)) << error;
    InstallTweenRunner();
    TweenRunner::Instance().Clear();
    SceneManager::Instance().Register("Test", [](Scene&) {});
    SceneManager::Instance().LoadScene("Test");
    SceneManager::Instance().EndFrame();
    Engine::Instance().SetRenderEnabled(false);
    Input::Reset();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    tracePath = ::testing::TempDir() + "jk-mission-ui-" + info->test_suite_name() + "." + info->name() + ".jsonl";
    ASSERT_TRUE(Trace::Open(tracePath));
    Save::ResetForTests();
    Settings::Clear();
    GameObject::Create("SaveGameController").AddComponent<SaveGameController>();
    GameObject::Create("GameController").AddComponent<GameController>();
    GameObject::Create("MainCamera").AddComponent<Camera>();
    GameObject::Create("EventSystem").AddComponent<EventSystem>();
    // A screen manager with no screens of its own: the missions screen is the only one.
    GameObject& manager = GameObject::Create("UIController");
    manager.SetActive(false);
    manager.AddComponent<UIController>()._firstUI = UIController::UIType::Pause;
    manager.SetActive(true);
  }
  void TearDown() override {
    Trace::Close();
    Input::Reset();
    EngineFixture::TearDown();
  }

  // The record, the chain (last playable mission last), the coin pool and the screen.
  void Build(int current, std::vector<int> counters, std::vector<int> claimed, std::vector<Row> rows, Type last,
             Animation animation = Animation::SlideToCoinIcon) {
    StoreMissionProgress(current, counters, claimed);

    GameObject& mo = GameObject::Create("MissionController");
    mo.SetActive(false);
    auto& mc = mo.AddComponent<MissionController>();
    FillMissionTable(mc, rows, " points");
    mc._lastMissionType = last;
    mo.SetActive(true);

    GameObject& templates = GameObject::Create("Templates");
    templates.SetActive(false);
    GameObject& coin = GameObject::Create("RewardCoin", &templates.transform());
    MissionPanel::DressRewardCoin(coin);
    GameObject& po = GameObject::Create("PoolController");
    po.SetActive(false);
    auto& pools = po.AddComponent<PoolController>();
    PoolController::PoolData data;
    data.TemplateObject = &coin;
    data.Amount = 20;
    pools._poolDictionary[PoolController::PoolType::Coin] = data;
    po.SetActive(true);

    GameObject& c = GameObject::Create("Canvas");
    canvas = &c.AddComponent<Canvas>();
    auto& scaler = c.AddComponent<CanvasScaler>();
    scaler.SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution({320, 480});
    scaler.SetMatchWidthOrHeight(0.5f);
    const char* names[] = {"SlideToCoinIcon", "RisingCoin", "OnlyText"};
    Settings::Set("UIMission", "_coinAnimationType", names[static_cast<int>(animation)]);
    screen = &MissionPanel::Build(c.transform(), nullptr, nullptr);
    StepFrame();
    screen->Display(false);
    StepFor(0.2);  // the screen's entry animation
  }

  UIController& ui() { return *UIController::Instance(); }
  bool HideEnabled() { return ui().UIHideEnabled(); }
  Mission& RowAt(int i) { return *screen->MissionArray().at(static_cast<size_t>(i)); }
  bool ShowsClaimed(int i) {
    Mission& m = RowAt(i);
    return m._claimedTextGameObject->ActiveSelf() && !m._rewardContainerGameObject->ActiveSelf();
  }
  // Steps until game time has moved on by the given seconds from now (frames of 5 ms).
  void StepFor(double seconds) { StepFrames(static_cast<int>(seconds / kFrame + 0.5)); }

  // A finger's tap on a row's middle through the real input path.
  void TapRow(int i) {
    Canvas::ForceUpdateCanvases();
    Rect b = RowAt(i)._missionButton->rectTransform().ScreenBounds();
    Vector2 p{b.x + b.width * 0.3f, b.y + b.height / 2};
    Input::QueueTouch(Input::RawKind::Down, 1, p);
    StepFrame();
    Input::QueueTouch(Input::RawKind::Up, 1, p);
    StepFrame();
  }

  // The events since the last call: the trace starts afresh after each read.
  std::vector<nlohmann::json> Events(const std::string& name) {
    Trace::Close();
    auto out = ReadTraceEvents(tracePath, name);
    Trace::Open(tracePath);
    return out;
  }
  std::vector<std::string> Analytics() {
    std::vector<std::string> names;
    for (auto& e : Events("analytics")) names.push_back(e["name"]);
    return names;
  }

  Canvas* canvas = nullptr;
  UIMission* screen = nullptr;
  std::string tracePath;
};

}  // namespace jk::testing
