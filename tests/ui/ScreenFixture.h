#pragma once
// The screen manager with every screen of the game, built as the game builds it, in an
// empty scene: no round, no save file, the game controller for the counters and colours.
// Screens that come with other work (shop, missions, tutorial pages) are stand-ins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameController.h"
#include "game/SaveSeam.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "support/EngineFixture.h"
#include "ui/LocalTime.h"
#include "ui/ScreenCalls.h"
#include "ui/Screens.h"
#include "ui/UIAnimator.h"
#include "ui/UIController.h"
#include "ui/UIScreen.h"

namespace jk::testing {

class StandInScreen : public ComponentOf<StandInScreen, UIScreen> {
 public:
  UIController::UIType Type() const override { return type; }
  UIController::UIType type = UIController::UIType::Shop;
};

class ScreenFixture : public EngineFixture {
 protected:
  using UI = UIController::UIType;

  void SetUp() override {
    drawEvery = 10;  // the screens are checked by their objects and calls, not their pixels
    EngineFixture::SetUp();
    Save::ResetForTests();
    ScreenCalls::ResetForTests();
    LocalTime::SetNowForTests(LocalTime::Ticks(2026, 12, 23, 10, 0, 0));
    Settings::Clear();
    std::string error;
    ASSERT_TRUE(Settings::LoadFile(std::string(JK_SOURCE_ASSETS) + "/data/scene_game.json", &error)) << error;
    // The game screen comes up without the tutorial pages unless a test asks for them.
    Settings::Set("UITutorial", "_tutorialEnabled", false);
    SceneManager::Instance().Register("Screens", [this](Scene&) { Build(); });
    SceneManager::Instance().LoadScene("Screens");
    SceneManager::Instance().EndFrame();
    StepFrame();
    Log::Clear();
  }
  void TearDown() override {
    Time::SetTimeScale(1);
    LocalTime::SetNowForTests(0);
    ScreenCalls::ResetForTests();
    EngineFixture::TearDown();
  }

  void Build() {
    GameObject::Create("MainCamera").AddComponent<Camera>();
    GameObject& gcObject = GameObject::Create("GameController");
    GameController& gc = gcObject.AddComponent<GameController>();
    gc._currencyName = "Coin";
    gc._currencyColor = {1, 0.5f, 0, 1};
    gc._warningColor = {1, 0, 0, 1};
    gc._rewardColor = {0, 1, 0, 1};
    UIController& built = BuildScreens();
    built._firstUI = firstUI;
    Transform& canvas = built.gameObject().GetComponentInChildren<Canvas>(true)->transform();  // the screens' canvas
    built._uiShop = &StandIn("UIShop", UI::Shop, canvas);
    built._uiMission = &StandIn("UIMission", UI::Mission, canvas);
    built._uiTutorial = &StandIn("UITutorial", UI::Tutorial, canvas);
  }
  StandInScreen& StandIn(const char* name, UI type, Transform& canvas) {
    GameObject& g = GameObject::Create(name, &canvas);
    g.AddComponent<RectTransform>();
    g.AddComponent<UIAnimator>();
    GameObject::Create("Panel", &g.transform()).AddComponent<RectTransform>();
    auto& s = g.AddComponent<StandInScreen>();
    s.type = type;
    return s;
  }

  UIController& ui() { return *UIController::Instance(); }
  GameController& game() { return *GameController::Instance(); }

  // Drives real requests from launch to the given screen on top.
  void Reach(UI target) {
    switch (target) {
      case UI::Display: return;
      case UI::Privacy: ui().PushUI(UI::Privacy); return;
      case UI::Game: ui().DisplayUIGame(); return;
      case UI::MainMenu: ui().DisplayUIMainMenu(); return;
      case UI::Options: Reach(UI::MainMenu); ui().DisplayUIOptions(); return;
      case UI::Credits: Reach(UI::MainMenu); ui().DisplayUICredits(); return;
      case UI::Shop: Reach(UI::MainMenu); ui().DisplayUIShop(); return;
      case UI::Mission: Reach(UI::MainMenu); ui().DisplayUIMission(); return;
      case UI::Pause: Reach(UI::Game); ui().DisplayUIPause(); return;
      case UI::GameContinue: Reach(UI::Game); ui().DisplayUIGameContinue(); return;
      case UI::GameOver: Reach(UI::Game); ui().DisplayUIGameOver(); return;
      case UI::Tutorial: Reach(UI::Game); ui().DisplayUITutorial(); return;
      case UI::RateGame:
        AllowRateGame();
        Reach(UI::MainMenu);
        ui().DisplayUIRateGame();
        return;
      case UI::Confirm: Reach(UI::MainMenu); ui().DisplayUIConfirm(); return;
      case UI::Info: Reach(UI::MainMenu); ui().DisplayUIInfo(); return;
    }
  }
  void AllowRateGame() {
    while (game().GamePlayCounter() < 5) game().IncrementGamePlayCounter();
  }

  std::vector<std::string> StackNames() {
    std::vector<std::string> out;
    for (UI t : ui().UIStack()) out.push_back(UIController::Name(t));
    return out;
  }
  std::string Holder() {
    UIScreen* s = ui().BackgroundHolder();
    return s ? UIController::Name(s->Type()) : "none";
  }
  bool LogHas(const std::string& text) {
    for (const std::string& line : Log::Recent(200))
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  void PressBack() {
    Input::QueueKey(KeyCode::Back, true);
    StepFrame();
    Input::QueueKey(KeyCode::Back, false);
    StepFrame();
  }

  UI firstUI = UI::Pause;  // no first screen: each test drives its own way
};

}  // namespace jk::testing
