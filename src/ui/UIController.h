#pragma once
// The screen manager: which screen may follow which, the stack of open screens, the one
// dimmed background shared by every overlay and dialog, and the back key's meaning on
// each screen.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace jk {

class Button;
class Canvas;
class CanvasScaler;
class GameObject;
class RectTransform;
class UIAnimator;
class UIScreen;
class UIGame;
class UIMainMenu;
class UIOptions;
class UICredits;
class UIPause;
class UIGameContinue;
class UIGameOver;
class UIRateGame;
class UIConfirm;
class UIInfo;

class UIController : public ComponentOf<UIController> {
 public:
  enum class UIType : int32_t {
    Display = 0, Game = 1, Privacy = 2, MainMenu = 3, Options = 4, Credits = 5, Shop = 6, Mission = 8,
    Pause = 9, GameContinue = 10, GameOver = 11, Tutorial = 12, RateGame = 13, Confirm = 14, Info = 15,
  };
  enum class FirstUIType : int32_t { MainMenu = 0, Game = 1 };
  enum class DeviceOrientationType : int32_t { Portrait = 0, Landscape = 1 };

  static const char* Name(UIType t);
  static bool ParseUIType(std::string_view name, UIType* out);
  static UIController* Instance() { return _instance; }

  // Stack and navigation.
  void PushUI(UIType activeUI);
  void PopUI();
  void SetUIBackgroundToPreviousUI();
  void DisplayUIGame();
  void DisplayUIMainMenu();
  void DisplayUIOptions();
  void DisplayUICredits();
  void DisplayUIShop();
  void DisplayUIMission();
  void DisplayUIPause();
  void DisplayUIGameContinue();
  void DisplayUIGameOver();
  void DisplayUITutorial();
  void DisplayUIRateGame();
  void DisplayUIConfirm();
  void DisplayUIInfo();
  void UIHide();
  void UIBackground();
  void EnableUIHide() { _uiHideEnabled = true; }
  void DisableUIHide() { _uiHideEnabled = false; }
  void RemoveUIBackgroundButtonListeners();
  void HideAllUI();
  void HideAllUIExceptFirstUI();
  void HideAllUIExceptFirstUIOnLaunch();
  void SetDeviceOrientation(DeviceOrientationType t);
  void SetCanvasScalerReferenceResolution(int width, int height);

  // Whether the pause screen may open; the round switches it off during its animations.
  void SetPause(bool allowed);
  bool PauseAllowed() const;
  // For tests that drive the round without its screens: the active screen is set outright.
  void SetActiveUIForTests(UIType t);

  Canvas* UICanvas() const { return _uiCanvas; }
  GameObject* UIBackgroundGO() const { return _uiBackgroundGO; }
  RectTransform* UIBackgroundRectTransform() const { return _uiBackgroundRectTransform; }
  Button* UIBackgroundButton() const;
  DeviceOrientationType DeviceOrientation() const { return _deviceOrientationType; }
  const std::vector<UIType>& UIStack() const { return _uiStack; }
  UIType ActiveUI() const { return _activeUI; }
  UIType PreviousUI() const { return _previousUI; }
  UIType PreviouslyUsedUI() const { return _previouslyUsedUI; }
  bool UIHideEnabled() const { return _uiHideEnabled; }
  FirstUIType FirstUI() const { return _firstUI == UIType::Game ? FirstUIType::Game : FirstUIType::MainMenu; }
  // The screen whose object holds the background now, or null when it sits elsewhere.
  UIScreen* BackgroundHolder() const;
  bool BackgroundShown() const;

  UIGame* GetUIGame() const { return _uiGame; }
  UIMainMenu* GetUIMainMenu() const { return _uiMainMenu; }
  UIOptions* GetUIOptions() const { return _uiOptions; }
  UICredits* GetUICredits() const { return _uiCredits; }
  UIScreen* GetUIShop() const { return _uiShop; }
  UIScreen* GetUIMission() const { return _uiMission; }
  UIPause* GetUIPause() const { return _uiPause; }
  UIGameContinue* GetUIGameContinue() const { return _uiGameContinue; }
  UIGameOver* GetUIGameOver() const { return _uiGameOver; }
  UIScreen* GetUITutorial() const { return _uiTutorial; }
  UIRateGame* GetUIRateGame() const { return _uiRateGame; }
  UIConfirm* GetUIConfirm() const { return _uiConfirm; }
  UIInfo* GetUIInfo() const { return _uiInfo; }

  // Editor-set.
  bool _enableRectMask = false;
  DeviceOrientationType _deviceOrientationType = DeviceOrientationType::Portrait;
  // Game or MainMenu as the launch's first screen; any other value shows none (tests that
  // want a still board).
  UIType _firstUI = UIType::MainMenu;
  bool _hideAllExceptFirstUIOnLaunch = true;
  GameObject* _uiBackgroundGO = nullptr;
  UIGame* _uiGame = nullptr;
  UIMainMenu* _uiMainMenu = nullptr;
  UIOptions* _uiOptions = nullptr;
  UICredits* _uiCredits = nullptr;
  UIScreen* _uiShop = nullptr;
  UIScreen* _uiMission = nullptr;
  UIPause* _uiPause = nullptr;
  UIGameContinue* _uiGameContinue = nullptr;
  UIGameOver* _uiGameOver = nullptr;
  UIScreen* _uiTutorial = nullptr;
  UIRateGame* _uiRateGame = nullptr;
  UIConfirm* _uiConfirm = nullptr;
  UIInfo* _uiInfo = nullptr;

  static constexpr const char* kDisplayRefused = "The display for this UI is not implemented yet...";
  static constexpr const char* kHideRefused = "The hide for this UI is not implemented yet...";
  static constexpr const char* kBackgroundRefused = "The UI background previous UI is not implemented yet...";

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  UIScreen* ScreenOf(UIType t) const;
  // Traces the request; true when it may go ahead: allowed from here and its screen exists.
  bool Navigate(const char* request, bool allowed, const UIScreen* target);
  bool DialogRetainsBackground(UIType dialog) const;
  void RegisterDump();

  static inline UIController* _instance = nullptr;
  Canvas* _uiCanvas = nullptr;
  RectTransform* _uiBackgroundRectTransform = nullptr;
  std::vector<UIType> _uiStack;
  UIType _activeUI = UIType::Display;
  UIType _previousUI = UIType::Display;
  UIType _previouslyUsedUI = UIType::Display;
  bool _uiHideEnabled = true;
  bool _pauseAllowedWithoutScreen = true;
};

}  // namespace jk
