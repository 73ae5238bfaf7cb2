// `show SCREEN` opens a screen or dialog at once, for pictures of it: over whatever is up,
// with the dimmed background and its own entry animation, pushed on the screen stack, but
// without the screen manager's rules of what may follow what and without the screen's own
// conditions (the rate dialog's five rounds, for one). Its texts are those last set.
#include <string>
#include <vector>

#include "app/Script.h"
#include "platform/core/ScriptCommands.h"
#include "ui/UIConfirm.h"
#include "ui/UIController.h"
#include "ui/UICredits.h"
#include "ui/UIGame.h"
#include "ui/UIGameContinue.h"
#include "ui/UIGameOver.h"
#include "ui/UIInfo.h"
#include "ui/UIMainMenu.h"
#include "ui/UIOptions.h"
#include "ui/UIPause.h"
#include "ui/UIRateGame.h"

namespace jk {

namespace {

UIScreen* ScreenOf(const UIController& ui, UIController::UIType t) {
  using UI = UIController::UIType;
  switch (t) {
    case UI::Game: return ui.GetUIGame();
    case UI::MainMenu: return ui.GetUIMainMenu();
    case UI::Options: return ui.GetUIOptions();
    case UI::Credits: return ui.GetUICredits();
    case UI::Shop: return ui.GetUIShop();
    case UI::Mission: return ui.GetUIMission();
    case UI::Pause: return ui.GetUIPause();
    case UI::GameContinue: return ui.GetUIGameContinue();
    case UI::GameOver: return ui.GetUIGameOver();
    case UI::Tutorial: return ui.GetUITutorial();
    case UI::RateGame: return ui.GetUIRateGame();
    case UI::Confirm: return ui.GetUIConfirm();
    case UI::Info: return ui.GetUIInfo();
    default: return nullptr;
  }
}

}  // namespace

void RegisterScreenScriptCommands() {
  ScriptCommands::Register(
      "show",
      [](const std::vector<std::string>& a, std::string* e) {
        UIController::UIType t;
        if (a.size() == 1 && UIController::ParseUIType(a[0], &t) && t != UIController::UIType::Display &&
            t != UIController::UIType::Privacy)
          return true;
        *e = "expected show SCREEN (a screen's name, such as RateGame or Info)";
        return false;
      },
      [](const std::vector<std::string>& a, ScriptContext& ctx) {
        UIController* ui = UIController::Instance();
        UIController::UIType t{};
        UIController::ParseUIType(a[0], &t);
        UIScreen* screen = ui ? ScreenOf(*ui, t) : nullptr;
        if (!screen) {
          ctx.error = "no " + a[0] + " screen in this scene";
          return false;
        }
        screen->UIScreen::Display(true);  // the screen's own protocol steps, not its conditions
        return true;
      });
}

}  // namespace jk
