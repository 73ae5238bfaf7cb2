/*
 * Keeps the stack of open screens and decides, from the active one, which screen may open next and
 * what going back means. Display requests pass through Navigate, which traces them and refuses a
 * wrong starting point or an absent target; an accepted request closes the screens it replaces and
 * then displays the new one. PushUI and PopUI keep the stack and _activeUI in step and record the
 * screens before and after a change. Those records also decide where the shared background goes
 * and whether it outlives a dialog.
 */
#include "ui/UIController.h"

#include <nlohmann/json.hpp>

#include "audio/AudioController.h"
#include "platform/core/Dump.h"
#include "platform/core/GameObject.h"
#include "debug/Debug.h"
#include "platform/core/Trace.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "progress/SaveGameController.h"
#include "ui/ScreenCalls.h"
#include "ui/UIAnimator.h"
#include "ui/UIConfirm.h"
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

using UI = UIController::UIType;

namespace {

// Indexed by the number of a UIType, so the order must follow the enum; Name and ParseUIType both
// stop at 16 and need the new bound if the table grows.
constexpr const char* kNames[] = {"Display", "Game",  "Privacy",      "MainMenu", "Options",  "Credits",
                                  "Shop",    "",      "Mission",      "Pause",    "GameContinue", "GameOver",
                                  "Tutorial", "RateGame", "Confirm", "Info"};

void Click() {
  if (AudioController* audio = AudioController::Instance())
    audio->PlaySoundEffect(AudioController::SoundEffectType::ButtonClick);
}

// Without a save controller the answer is false, so nothing is blocked.
bool Hacked() {
  SaveGameController* save = SaveGameController::Instance();
  return save && save->Hacked();
}

// A null screen is skipped, so callers need no check of their own; the flag says whether the
// shared background comes along.
template <class S> void Show(S* screen, bool background) {
  if (screen) screen->Display(background);
}
template <class S> void Close(S* screen, bool background) {
  if (screen) screen->Hide(background);
}

bool OneOf(UI t, std::initializer_list<UI> set) {
  for (UI s : set)
    if (s == t) return true;
  return false;
}

}  // namespace

// A number outside the table, or an entry without a name, is reported as Display.
const char* UIController::Name(UIType t) {
  int i = static_cast<int>(t);
  return i >= 0 && i < 16 && kNames[i][0] ? kNames[i] : "Display";
}

// On failure *out keeps its old value, so callers can preset a default.
bool UIController::ParseUIType(std::string_view name, UIType* out) {
  for (int i = 0; i < 16; ++i)
    if (kNames[i][0] && name == kNames[i]) return *out = static_cast<UIType>(i), true;
  return false;
}

void UIController::Awake() {
  // A second manager removes itself before it touches the screens, the stack or the dump section
  // of the first.
  if (_instance && _instance != this) {
    GameObject::Destroy(&gameObject());
    return;
  }
  _instance = this;
  // The instance and the background rectangle must be set before the panels are hidden: each
  // UIAnimator fetches both from here the first time it is asked to hide.
  if (_uiBackgroundGO) _uiBackgroundRectTransform = _uiBackgroundGO->GetComponent<RectTransform>();
  HideAllUIExceptFirstUIOnLaunch();
  _uiCanvas = gameObject().GetComponentInChildren<Canvas>(true);
  if (_uiCanvas) _uiCanvas->SetWorldCamera(Camera::Main());
  if (_enableRectMask && _uiCanvas) {
    // A mask already on the canvas is switched on instead of adding a second one.
    if (auto* mask = _uiCanvas->gameObject().GetComponent<RectMask2D>()) mask->SetEnabled(true);
    else _uiCanvas->gameObject().AddComponent<RectMask2D>();
  }
  SetDeviceOrientation(_deviceOrientationType);
  // Puts Display at the bottom of the empty stack, which PopUI relies on never being empty
  // afterwards.
  PushUI(UI::Display);
  RegisterDump();
}

void UIController::OnDestroy() {
  // A duplicate being destroyed must not clear the live instance or its dump section.
  if (_instance != this) return;
  _instance = nullptr;
  Dump::UnregisterSection("ui");
}

// "First enabled": by then the save record has been read, which happens after this
// manager wakes. The first screen itself is asked for by the age gate once it is done.
void UIController::Start() {
  if (_instance != this) return;
  if (Hacked() && _uiInfo) _uiInfo->Hacked();
}

void UIController::Update() {
  if (ScreenCalls::CustomAdDisplaying() || ScreenCalls::FullScreenAdShowing()) return;
  // Nothing below runs unless Back went down in this frame, and an advert on screen keeps the key
  // to itself.
  if (!Input::GetKeyDown(KeyCode::Back)) return;
  if (ScreenCalls::Platform() == RuntimePlatform::IPhonePlayer) return;
  if (Hacked()) return;
  // These screens ignore Back even though UIHide could act on them; on game over, for instance, it
  // would start a new round.
  if (OneOf(_activeUI, {UI::Pause, UI::GameContinue, UI::GameOver, UI::Tutorial, UI::RateGame})) return;
  UIHide();
}

// A new round is displayed from the game-over or continue screen after that screen has
// popped back to the game screen; the game screen is then on top already and is not pushed
// a second time, so full screens stay one deep over Display round after round.
void UIController::PushUI(UIType activeUI) {
  // Updated even when the stack is not: pushing Game onto Display, Game leaves two entries but
  // makes _previousUI Game.
  _previousUI = _activeUI;
  if (_uiStack.empty() || _uiStack.back() != activeUI) _uiStack.push_back(activeUI);
  _activeUI = activeUI;
  if (activeUI != UI::Display) Trace::Event("push", {{"screen", Name(activeUI)}});
}

// Display stays at the bottom for the whole run; no flow pops it, and a stray pop leaves it.
void UIController::PopUI() {
  if (_uiStack.size() <= 1) return;
  // The popped screen goes into _previouslyUsedUI while _previousUI is left alone. From Display,
  // Game, Pause a pop makes Game active and Pause the previously used screen.
  _previouslyUsedUI = _activeUI;
  _uiStack.pop_back();
  _activeUI = _uiStack.back();
  Trace::Event("pop", {{"screen", Name(_previouslyUsedUI)}});
}

// Gives null for Display and Privacy, which have no screen object here, and for a screen the scene
// lacks, so callers must check.
UIScreen* UIController::ScreenOf(UIType t) const {
  switch (t) {
    case UI::Game: return _uiGame;
    case UI::MainMenu: return _uiMainMenu;
    case UI::Options: return _uiOptions;
    case UI::Credits: return _uiCredits;
    case UI::Shop: return _uiShop;
    case UI::Mission: return _uiMission;
    case UI::Pause: return _uiPause;
    case UI::GameContinue: return _uiGameContinue;
    case UI::GameOver: return _uiGameOver;
    case UI::Tutorial: return _uiTutorial;
    case UI::RateGame: return _uiRateGame;
    case UI::Confirm: return _uiConfirm;
    case UI::Info: return _uiInfo;
    case UI::Display:
    case UI::Privacy: break;
  }
  return nullptr;
}

// Moves the background under the screen that was active before the latest push. As first child it
// is drawn behind that screen's panel, and UIAnimator knows to skip it when it looks for the
// panel.
void UIController::SetUIBackgroundToPreviousUI() {
  if (!_uiBackgroundRectTransform || _previousUI == UI::Display) return;
  Transform& background = _uiBackgroundRectTransform->transform();
  if (_previousUI == UI::Privacy) {
    Debug::Log(kBackgroundRefused);
    background.SetParent(nullptr, false);
    background.SetAsFirstSibling();
    return;
  }
  if (UIScreen* beneath = ScreenOf(_previousUI)) {
    background.SetParent(&beneath->transform(), false);
    background.SetAsFirstSibling();
  }
}

// Only decides and traces; the caller does the closing and showing.
bool UIController::Navigate(const char* request, bool allowed, const UIScreen* target) {
  // A screen not in this scene (not built yet) is refused like any other request: hiding the
  // current one first would leave the player with none.
  const bool missing = allowed && !target;
  // The extra missing field tells an absent screen apart from a request made from the wrong place;
  // both are logged as not allowed.
  if (missing)
    Trace::Event("navigate", {{"request", request}, {"from", Name(_activeUI)}, {"allowed", false}, {"missing", true}});
  else
    Trace::Event("navigate", {{"request", request}, {"from", Name(_activeUI)}, {"allowed", allowed}});
  return allowed && !missing;
}

void UIController::DisplayUIGame() {
  Click();
  // Copied before anything closes, because closing can pop the stack and change _activeUI while
  // the tests below still need the starting screen.
  UI from = _activeUI;
  bool allowed =
      Navigate("DisplayUIGame", OneOf(from, {UI::Display, UI::MainMenu, UI::GameContinue, UI::GameOver}), _uiGame);
  if (!allowed) return Debug::Log(kDisplayRefused);
  if (from == UI::MainMenu) Close(_uiMainMenu, false);
  // The continue and game-over screens were opened with the background, so they are closed with
  // it; the menu was not.
  if (from == UI::GameContinue) Close(_uiGameContinue, true);
  if (from == UI::GameOver) Close(_uiGameOver, true);
  Show(_uiGame, false);
}

void UIController::DisplayUIMainMenu() {
  Click();
  UI from = _activeUI;
  bool allowed =
      Navigate("DisplayUIMainMenu", OneOf(from, {UI::Display, UI::Options, UI::Pause, UI::GameOver}), _uiMainMenu);
  // Tested after Navigate, so the refusal is still traced, but no message is logged.
  if (from == UI::Info) return;  // a message on top keeps the menu waiting, quietly
  if (!allowed) return Debug::Log(kDisplayRefused);
  if (from == UI::Options) Close(_uiOptions, false);
  // Pause and game over lie on top of the game screen, so both layers must go, the overlay first.
  if (from == UI::Pause) {
    Close(_uiPause, true);
    Close(_uiGame, false);
  }
  if (from == UI::GameOver) {
    Close(_uiGameOver, true);
    Close(_uiGame, false);
  }
  Show(_uiMainMenu, false);
}

// The full screens reached only from the main menu replace it.
#define JK_FROM_MAIN_MENU(Request, screen)        \
  void UIController::Request() {                  \
    Click();                                      \
    bool allowed = Navigate(#Request, _activeUI == UI::MainMenu, screen); \
    if (!allowed) return Debug::Log(kDisplayRefused); \
    Close(_uiMainMenu, false);                    \
    Show(screen, false);                          \
  }
// The click comes before the check, so a refused request is heard too; the method's own name
// becomes the request name in the trace.
JK_FROM_MAIN_MENU(DisplayUIOptions, _uiOptions)
JK_FROM_MAIN_MENU(DisplayUICredits, _uiCredits)
JK_FROM_MAIN_MENU(DisplayUIShop, _uiShop)
JK_FROM_MAIN_MENU(DisplayUIMission, _uiMission)
#undef JK_FROM_MAIN_MENU

// The overlays of a round open only over the game screen, with the background.
#define JK_OVER_GAME(Request, screen, click)   \
  void UIController::Request() {               \
    if (click) Click();                        \
    bool allowed = Navigate(#Request, _activeUI == UI::Game, screen); \
    if (!allowed) return Debug::Log(kDisplayRefused); \
    Show(screen, true);                        \
  }
JK_OVER_GAME(DisplayUIPause, _uiPause, true)
JK_OVER_GAME(DisplayUIGameContinue, _uiGameContinue, true)
JK_OVER_GAME(DisplayUIGameOver, _uiGameOver, true)
JK_OVER_GAME(DisplayUITutorial, _uiTutorial, false)
#undef JK_OVER_GAME

void UIController::DisplayUIRateGame() {
  // No click here: the request need not come from a button press.
  bool allowed =
      Navigate("DisplayUIRateGame", OneOf(_activeUI, {UI::MainMenu, UI::Credits, UI::GameOver}), _uiRateGame);
  if (!allowed) return Debug::Log(kDisplayRefused);
  Show(_uiRateGame, true);
}

void UIController::DisplayUIConfirm() {
  // Confirm is not in its own list, so a second question cannot be stacked on an open one.
  bool allowed = Navigate(
      "DisplayUIConfirm",
      OneOf(_activeUI, {UI::Game, UI::MainMenu, UI::Options, UI::Credits, UI::Shop, UI::Mission, UI::GameOver}),
      _uiConfirm);
  if (!allowed) return Debug::Log(kDisplayRefused);
  Show(_uiConfirm, true);
}

void UIController::DisplayUIInfo() {
  Click();
  UI from = _activeUI;
  bool allowed = Navigate(
      "DisplayUIInfo",
      OneOf(from, {UI::Display, UI::Game, UI::MainMenu, UI::Options, UI::Credits, UI::Shop, UI::Mission, UI::GameOver}),
      _uiInfo);
  if (from == UI::Confirm) return;  // a question on top is answered first, quietly
  if (!allowed) return Debug::Log(kDisplayRefused);
  Show(_uiInfo, true);
}

// True when the dialog was opened over a screen that uses the background itself. Closing Confirm
// over GameOver then passes false to Hide and the background stays; over MainMenu it passes true.
bool UIController::DialogRetainsBackground(UIType dialog) const {
  switch (dialog) {
    case UI::RateGame: return OneOf(_previousUI, {UI::Pause, UI::GameOver, UI::Tutorial, UI::Confirm, UI::Info});
    case UI::Confirm: return OneOf(_previousUI, {UI::Pause, UI::GameOver, UI::Tutorial, UI::RateGame, UI::Info});
    case UI::Info: return OneOf(_previousUI, {UI::Pause, UI::GameOver, UI::Tutorial, UI::RateGame, UI::Confirm});
    default: return false;
  }
}

void UIController::UIHide() {
  // While hiding is disabled the request is dropped without even a click.
  if (!_uiHideEnabled) return;
  Click();
  switch (_activeUI) {
    // Going back from a round opens the pause screen instead of leaving the game, and the main
    // menu asks before quitting.
    case UI::Game: Show(_uiPause, true); break;
    case UI::MainMenu:
      if (_uiConfirm) _uiConfirm->QuitApplication();
      break;
    case UI::Options:
    case UI::Credits:
    case UI::Shop:
    case UI::Mission:
      // The screen is looked up while it is still the active one; the menu is shown only after it
      // has closed.
      Close(ScreenOf(_activeUI), false);
      Show(_uiMainMenu, false);
      break;
    case UI::Pause:
    case UI::GameContinue:
    case UI::Tutorial: Close(ScreenOf(_activeUI), true); break;
    // Leaving game over means another round, and DisplayUIGame closes the old screen on the way.
    case UI::GameOver: DisplayUIGame(); break;
    case UI::RateGame:
    case UI::Confirm:
    case UI::Info: Close(ScreenOf(_activeUI), !DialogRetainsBackground(_activeUI)); break;
    case UI::Display:
    case UI::Privacy: Debug::Log(kHideRefused); break;
  }
}

void UIController::UIBackground() {
  // The same five screens ignore Back in Update; keep the two lists alike.
  if (OneOf(_activeUI, {UI::Pause, UI::GameContinue, UI::GameOver, UI::Tutorial, UI::RateGame})) return;
  UIHide();
}

Button* UIController::UIBackgroundButton() const {
  return _uiBackgroundGO ? _uiBackgroundGO->GetComponent<Button>() : nullptr;
}

void UIController::RemoveUIBackgroundButtonListeners() {
  // Detaches no listener; the whole Button component is switched off instead.
  if (Button* b = UIBackgroundButton()) b->SetEnabled(false);
}

void UIController::HideAllUI() {
  std::vector<UIAnimator*> animators;
  // Inactive objects are included, since HideUI switches panels off and a screen may already be
  // hidden.
  gameObject().GetComponentsInChildren<UIAnimator>(animators, true);
  // Panels vanish at once, without animation, and neither the stack nor _activeUI changes.
  for (UIAnimator* a : animators) a->HideUI();
}

void UIController::HideAllUIExceptFirstUI() {
  HideAllUI();
  // Only Game and MainMenu can be the first screen; another value leaves every panel hidden. The
  // casts give both pointers the common base type the conditional needs.
  UIScreen* first = _firstUI == UI::Game ? static_cast<UIScreen*>(_uiGame)
                    : _firstUI == UI::MainMenu ? static_cast<UIScreen*>(_uiMainMenu)
                                               : nullptr;
  if (first && first->Animator()) first->Animator()->DisplayUI();
}

void UIController::HideAllUIExceptFirstUIOnLaunch() {
  if (_hideAllExceptFirstUIOnLaunch) HideAllUIExceptFirstUI();
}

// The UI art is drawn for a canvas 320 wide and 480 tall; portrait takes it as it is and
// landscape turns it on its side.
void UIController::SetDeviceOrientation(DeviceOrientationType t) {
  // Only the canvas reference size follows the type; nothing here turns the device.
  _deviceOrientationType = t;
  if (t == DeviceOrientationType::Landscape) SetCanvasScalerReferenceResolution(480, 320);
  else SetCanvasScalerReferenceResolution(320, 480);
}

void UIController::SetCanvasScalerReferenceResolution(int width, int height) {
  CanvasScaler* scaler = gameObject().GetComponentInChildren<CanvasScaler>(true);
  if (!scaler) return;
  scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({static_cast<float>(width), static_cast<float>(height)});
  // One half weighs width and height equally. A 640 by 960 screen on the 320 by 480 reference
  // scales by 2 on both sides.
  scaler->SetMatchWidthOrHeight(0.5f);
}

void UIController::SetPause(bool allowed) {
  // Kept even when a pause screen exists, so that PauseAllowed has an answer in scenes without
  // one.
  _pauseAllowedWithoutScreen = allowed;
  if (_uiPause) _uiPause->SetPause(allowed);
}

bool UIController::PauseAllowed() const { return _uiPause ? _uiPause->PauseEnabled() : _pauseAllowedWithoutScreen; }

void UIController::SetActiveUIForTests(UIType t) {
  // Replaces the top entry but never Display at the bottom; no screen is shown or hidden.
  if (_uiStack.size() > 1) _uiStack.back() = t;
  else _uiStack.push_back(t);
  _previousUI = _activeUI;
  _activeUI = t;
}

// Null when there is no background, when it has no parent, or when its parent is not a screen.
UIScreen* UIController::BackgroundHolder() const {
  if (!_uiBackgroundRectTransform) return nullptr;
  Transform* parent = _uiBackgroundRectTransform->transform().Parent();
  return parent ? parent->gameObject().GetComponent<UIScreen>() : nullptr;
}

bool UIController::BackgroundShown() const {
  // UIAnimator parks the hidden background at y -1000 and shows it at 0, so -500 lies halfway
  // between the two.
  return _uiBackgroundRectTransform && _uiBackgroundRectTransform->AnchoredPosition().y > -500;
}

void UIController::RegisterDump() {
  // The callback captures this, so OnDestroy has to unregister the section before the controller
  // goes away.
  Dump::RegisterSection("ui", [this](nlohmann::ordered_json& out) {
    nlohmann::ordered_json ui;
    ui["active"] = Name(_activeUI);
    ui["previous"] = Name(_previousUI);
    ui["previouslyUsed"] = Name(_previouslyUsedUI);
    nlohmann::ordered_json stack = nlohmann::ordered_json::array();
    for (UIType t : _uiStack) stack.push_back(Name(t));
    ui["stack"] = stack;
    ui["hideEnabled"] = _uiHideEnabled;
    UIScreen* holder = BackgroundHolder();
    ui["background"] = holder ? Name(holder->Type()) : "none";
    ui["backgroundShown"] = BackgroundShown();
    // Starts as an empty object so that a screen without labels gives an empty set instead of
    // null.
    nlohmann::ordered_json texts = nlohmann::ordered_json::object();
    if (UIScreen* top = ScreenOf(_activeUI)) {
      std::vector<Text*> labels;
      top->gameObject().GetComponentsInChildren<Text>(labels);
      // Labels are keyed by object path, so of two labels with the same path the later one is
      // kept.
      for (Text* t : labels)
        if (!t->GetText().empty()) texts[t->gameObject().Path()] = t->GetText();
    }
    ui["texts"] = texts;
    out["ui"] = ui;
  });
}

}  // namespace jk
