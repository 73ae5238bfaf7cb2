/*
 * Creates the interface tree in code: one canvas, a shared dimmed background and one object per
 * screen, each with a panel that holds its contents. The Build functions create the widgets, write
 * pointers to them into the public fields of the screen's component and bind the buttons, either
 * to that component or to the controller through g_ui. BuildScreens must set g_ui and build the
 * game screen first, since the main menu, missions and shop builders take the game screen as an
 * argument. The order of creation is also the first drawing order, later siblings lying in front.
 */
#include "ui/Screens.h"

#include <string>

#include "ads/CrossPromotion.h"
#include "ads/GameObjectDisabledOnUnderAge.h"
#include "ads/MarketingPanel.h"
#include "platform/core/GameObject.h"
#include "platform/core/Settings.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "ui/UIAnimator.h"
#include "ui/UIButtonLook.h"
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
#include "ui/UIViewCoin.h"
#include "ui/MissionPanel.h"
#include "progress/UIShop.h"
#include "ui/ShopPanel.h"
#include "ui/TutorialPanel.h"
#include "ui/UITutorial.h"
#include "ui/UIMission.h"
#include "ui/animation/UIFadeAnimator.h"
#include "ui/animation/UIRectTransformPunchScaleAnimator.h"
#include "ui/animation/UIRectTransformScaleAnimator.h"
#include "ui/UiBuilder.h"
#include "util/ColorExtension.h"

namespace jk {

namespace {

using UI = UIController::UIType;

const Color kInk = ColorExtension::HexToColor("#1F2428FF");
const Color kMuted = ColorExtension::HexToColor("#5B636BFF");
const Color kWhite = Color::White();
constexpr float kSvgScale = 2;  // the art rasterised finer than the canvas: phones scale it up about 1.8 ×

// The controller that button handlers call. They read it at the moment of the click rather than
// capturing it, so it has to be set before the first click, and a second BuildScreens would
// redirect the buttons of the first.
UIController* g_ui = nullptr;
// Must stay below kInk: within one file, globals are initialised from top to bottom, and the
// builder takes the colour in its constructor.
const UiBuilder kit{kSvgScale, kInk};

// A box of a given size at a point of its parent (anchor), offset from it.
RectTransform& Box(const std::string& name, Transform& parent, Vector2 anchor, Vector2 size, Vector2 at = {}) {
  // Both anchors are the same point, so the size delta is the full size and the box doesn't grow
  // with its parent. The position is that of the box's pivot, measured from the anchor.
  RectTransform& r = kit.Ui(name, parent);
  r.SetAnchors(anchor, anchor);
  r.SetSizeDelta(size);
  r.SetAnchoredPosition(at);
  return r;
}

// A band across the parent's width at a height from its top.
RectTransform& Row(const std::string& name, Transform& parent, float top, float height, float inset = 0) {
  // Anchored to the top edge, where y grows upwards, so distances down become negative offsets.
  // For top 44, height 150 and inset 24 the corners are {24, -194} and {-24, -44}: on a parent 320
  // wide that gives a band 272 wide and 150 high.
  RectTransform& r = kit.Ui(name, parent);
  r.SetAnchors({0, 1}, {1, 1});
  r.SetPivot({0.5f, 1});
  r.SetOffsetMin({inset, -top - height});
  r.SetOffsetMax({-inset, -top});
  return r;
}

// Turns an existing object into a button. The target graphic is what the button tints on a press,
// and it also has to accept touches, or the button gets none. The handler is stored in the button,
// so whatever it captures by reference must live as long as the button.
template <class F> Button& Bind(RectTransform& r, Graphic& target, F onClick) {
  Button& b = r.gameObject().AddComponent<Button>();
  b.SetTargetGraphic(&target);
  b.OnClick().AddPersistentListener(std::move(onClick));
  return b;
}

// A captioned button of the game's style calling the operation.
template <class F>
Button& WideButton(const std::string& name, Transform& parent, const std::string& caption, ButtonRole role, F onClick) {
  // The button comes back without a position of its own from here, so callers follow up with Place
  // or one of the Bottom helpers. Its caption is a child Text, which callers look up when they
  // need to change the font or hide it.
  Button& b = kit.ActionButton(name, parent, caption, role);
  b.OnClick().AddPersistentListener(std::move(onClick));
  return b;
}

// A round icon button: the icon art is the whole button.
template <class F> Button& IconButton(const std::string& name, Transform& parent, const std::string& icon, F onClick) {
  RectTransform& r = kit.Ui(name, parent);
  Image& i = kit.Picture(r, icon);
  return Bind(r, i, std::move(onClick));
}

// A screen: an object over the whole canvas with the screen component and its animator,
// and as first child the panel that moves.
template <class S> S& Screen(const std::string& name, Transform& canvas, RectTransform** panel) {
  // Gives back two things: the screen component, and through panel the object its contents belong
  // under. Callers declare the panel pointer without a value, so it may be read only after this
  // call. Contents go under the panel and not the root, or they would neither move with it nor be
  // clipped by its mask.
  RectTransform& root = kit.Ui(name, canvas);
  kit.Stretch(root);
  UiBuilder::ScreenAnimator(root.gameObject());
  RectTransform& p = kit.Ui("Panel", root.transform());
  kit.Stretch(p);
  // What waits beside the screen (the promotion's places) stays out of sight while the panel
  // scales in or out, and not only at full size.
  p.gameObject().AddComponent<RectMask2D>();
  *panel = &p;
  return root.gameObject().AddComponent<S>();
}

using Card = UiBuilder::Card;
Card DialogCard(Transform& panel, Vector2 size, const std::string& title) { return kit.DialogCard(panel, size, title); }

// The text ignores touches, so a finger on it reaches whatever lies behind. It may start empty:
// the info and confirm dialogs keep the returned reference in their component as the place for the
// message.
Text& Body(Transform& card, float top, float height, const std::string& text, float size = 16) {
  RectTransform& r = Row("ContentText", card, top, height, 22);
  Text& t = r.gameObject().AddComponent<Text>();
  t.SetText(text);
  t.SetFontSize(size);
  t.SetAlignment(TextAnchor::MiddleCenter);
  t.SetColor(kInk);
  t.SetRaycastTarget(false);
  return t;
}

// Two buttons side by side along the bottom of a card; the left one may be absent.
void Place(Button& b, Vector2 anchorMin, Vector2 anchorMax, Vector2 offsetMin, Vector2 offsetMax) {
  // Offsets are the lower left and upper right corners, each measured from its own anchor. With
  // equal anchors they fix the size: {8, -52} and {52, -8} from the top left corner make the pause
  // button 44 by 44. With different anchors the button stretches with its parent.
  RectTransform& r = b.rectTransform();
  r.SetAnchors(anchorMin, anchorMax);
  r.SetOffsetMin(offsetMin);
  r.SetOffsetMax(offsetMax);
}
// The two halves meet at the card's middle, each stopping 6 units short of it, so a gap of 12
// stays between them. On a card 260 wide each button is 130 - 18 - 6 = 106 wide, and 62 - 16 = 46
// high. A change to one side's numbers needs the same change on the other.
void BottomLeft(Button& b) { Place(b, {0, 0}, {0.5f, 0}, {18, 16}, {-6, 62}); }
void BottomRight(Button& b) { Place(b, {0.5f, 0}, {1, 0}, {6, 16}, {-18, 62}); }
// The lift is added to both edges, so it moves the button up without changing its height of 46.
void BottomWide(Button& b, float lift = 0) { Place(b, {0, 0}, {1, 0}, {40, 16 + lift}, {-40, 62 + lift}); }

void Hide(GameObject& g) { g.SetActive(false); }

// ---- the screens ----

UIGame& BuildGame(Transform& canvas) {
  // Builds the screen shown during a round. Its two rewarded-video buttons are not made here:
  // BuildMainMenu creates them and fills in those fields, so the component is complete only after
  // both have run.
  RectTransform* panel;
  UIGame& game = Screen<UIGame>("UIGame", canvas, &panel);
  // Only the exact text "AdsTemporarilyDisabled" selects that offer; a misspelt value falls back
  // to Currency without a message.
  std::string kind = Settings::GetString("UIGame", "_displayRewardVasedVideoAdType", "Currency");
  game._displayRewardVasedVideoAdType = kind == "AdsTemporarilyDisabled"
                                            ? UIGame::DisplayRewardVasedVideoAdType::AdsTemporarilyDisabled
                                            : UIGame::DisplayRewardVasedVideoAdType::Currency;

  // Pause at the top left, the coin balance at the top right; the score sits between them
  // on the round's own canvas.
  Button& pause = IconButton("DisplayUIPause", panel->transform(), "icon_pause", [] { g_ui->DisplayUIPause(); });
  Place(pause, {0, 1}, {0, 1}, {8, -52}, {52, -8});

  // Only the pause button keeps a finger from the road: the panels that merely show
  // something let a tap through to a car half under them.
  RectTransform& coins = Box("CoinContainer", panel->transform(), {1, 1}, {96, 34}, {-56, -30});
  Image& coinPanel = kit.Sliced(coins, "panel_dark", 24);  // opaque: the road shows through nothing
  coinPanel.SetPixelsPerUnitMultiplier(2);
  coinPanel.SetRaycastTarget(false);
  kit.Picture(Box("CoinIcon", coins.transform(), {0, 0.5f}, {24, 24}, {16, 0}), "coin_icon").SetRaycastTarget(false);
  Text& coinText = kit.Label("CoinText", coins.transform(), "0", 16, TextAnchor::MiddleRight, kWhite, true);
  // The text keeps clear of the coin at the left and is aligned right, so a longer balance grows
  // towards the icon while its last digit stays in place.
  coinText.rectTransform().SetOffsetMin({30, 0});
  coinText.rectTransform().SetOffsetMax({-10, 0});
  coins.gameObject().AddComponent<UIViewCoin>()._coinText = &coinText;

  // The mission line along the bottom edge, where it never covers the crossing's centre, and
  // above the banner when the banner sits at the bottom (50 points: about 44 canvas units on
  // the narrowest phone).
  bool bannerBelow = Settings::GetString("AdController", "_adPosition", "Bottom").rfind("Bottom", 0) == 0;
  // The test above compares only the start of the setting, so any value that begins with "Bottom"
  // counts. With the lift the mission line spans 52 to 88 units above the edge, without it 8 to
  // 44. The completion text takes the same lift, which keeps it 4 units above the line in both
  // cases.
  float lift = bannerBelow ? 44 : 0;
  RectTransform& mission = kit.Ui("MissionContainer", panel->transform());
  mission.SetAnchors({0, 0}, {1, 0});
  mission.SetOffsetMin({10, 8 + lift});
  mission.SetOffsetMax({-10, 44 + lift});
  Image& missionPanel = kit.Sliced(mission, "panel_dark", 24, {1, 1, 1, 0.85f});
  missionPanel.SetPixelsPerUnitMultiplier(2);
  missionPanel.SetRaycastTarget(false);
  // Three texts share the line. The content stops 70 units before the right end, the current count
  // ends at 42 and the maximum begins at 42. One is aligned right and the other left, so they meet
  // there and read as one figure whatever their number of digits.
  Text& content = kit.Label("MissionContentText", mission.transform(), "", 13, TextAnchor::MiddleLeft, kWhite);
  content.rectTransform().SetOffsetMin({12, 0});
  content.rectTransform().SetOffsetMax({-70, 0});
  Text& current =
      kit.Label("MissionCurrentCounterText", mission.transform(), "", 14, TextAnchor::MiddleRight, kWhite, true);
  current.rectTransform().SetOffsetMax({-42, 0});
  Text& max = kit.Label("MissionMaxCounterText", mission.transform(), "", 14, TextAnchor::MiddleLeft, kWhite, true);
  max.rectTransform().SetAnchors({1, 0}, {1, 1});
  max.rectTransform().SetOffsetMin({-42, 0});
  max.rectTransform().SetOffsetMax({-6, 0});
  Text& complete = kit.Label("MissionCompleteText", panel->transform(),
                             Settings::GetString("Texts", "MissionCompleteText", "Mission Complete!"), 18,
                             TextAnchor::MiddleCenter, ColorExtension::HexToColor("#FFE04AFF"), true);
  complete.rectTransform().SetAnchors({0, 0}, {1, 0});
  complete.rectTransform().SetOffsetMin({10, 48 + lift});
  complete.rectTransform().SetOffsetMax({-10, 76 + lift});
  // Starts hidden; the component gets the pointer below and can switch it on.
  complete.gameObject().SetActive(false);
  game._missionContentText = &content;
  game._missionCurrentCounterText = &current;
  game._missionMaxCounterText = &max;
  game._missionCompleteText = &complete;
  return game;
}

// The three places where another game's icon slides in: at the bottom, or at the left or
// right edge between the title and the buttons. Each waits off the screen (the promotion
// moves it along one axis only) and is not for children under 13.
void BuildCrossPromotions(Transform& panel) {
  // This local type hides the Place function inside the builder, so a button can't be placed by
  // that name here. The hidden positions work together with the pivot set in the loop. The bottom
  // icon, 64 high with its pivot on its lower edge, lies from -85 to -21, fully below the panel;
  // the left one, 56 wide, lies from -85 to -29.
  struct Place { const char* name; Vector2 anchor; Vector2 size; Vector2 hidden; };
  const Place places[] = {{"CrossPromotionBottomGameObject", {0.5f, 0}, {64, 64}, {0, -85}},
                          {"CrossPromotionLeftGameObject", {0, 0.5f}, {56, 56}, {-85, 36}},
                          {"CrossPromotionRightGameObject", {1, 0.5f}, {56, 56}, {85, 36}}};
  GameObject* made[3] = {};
  for (const Place& p : places) {
    RectTransform& r = Box(p.name, panel, p.anchor, p.size, p.hidden);
    // The index is the distance of p from the start of the array, which works only because the
    // loop takes p by reference; a copy would give a meaningless number.
    made[&p - places] = &r.gameObject();
    // The pivot moves to the side the icon comes from, and the position is then written again so
    // that it counts from the new pivot.
    r.SetPivot(p.anchor);
    r.SetAnchoredPosition(p.hidden);
    kit.Sliced(r, "panel", 12);
    RectTransform& icon = kit.Ui("RawIconImage", r.transform());
    kit.Stretch(icon, 5);
    RawImage& raw = icon.gameObject().AddComponent<RawImage>();
    raw.SetRaycastTarget(false);
    r.gameObject().AddComponent<CrossPromotion>()._rawIconImage = &raw;
    r.gameObject().AddComponent<UIRectTransformPunchScaleAnimator>();
    r.gameObject().AddComponent<GameObjectDisabledOnUnderAge>();
  }
  // The order here is bottom, left, right, and it follows the rows of the table above. Reordering
  // the table without this call would swap the places.
  BuildUIMarketingController(*made[0], *made[1], *made[2]);
}

// Needs the finished game screen: the two video offers sit on this panel, but their handlers call
// the game component, and their objects are stored in its fields.
UIMainMenu& BuildMainMenu(Transform& canvas, UIGame& game) {
  RectTransform* panel;
  UIMainMenu& menu = Screen<UIMainMenu>("UIMainMenu", canvas, &panel);
  menu._missionEnabled = Settings::GetBool("UIMainMenu", "_missionEnabled", false);

  // The title card over the upper half of the crossing.
  RectTransform& title = Row("TitleCard", panel->transform(), 44, 150, 24);
  kit.Sliced(title, "panel", 24);
  RectTransform& icon = Box("GameIcon", title.transform(), {0.5f, 1}, {64, 64}, {0, -44});
  Image& iconImage = icon.gameObject().AddComponent<Image>();
  // The brand icon is loaded at a scale of 0.25 instead of kSvgScale, and is fitted into a box of
  // 64 units without distortion.
  iconImage.SetSprite(AssetLibrary::Instance().GetSprite("brand/game_icon.svg", 0.25f, 1));
  iconImage.SetPreserveAspect(true);
  Text& name = kit.Label("TitleText", title.transform(), "Junction Keeper", 28, TextAnchor::MiddleCenter, kInk, true);
  name.rectTransform().SetAnchors({0, 0}, {1, 0});
  name.rectTransform().SetOffsetMin({0, 34});
  name.rectTransform().SetOffsetMax({0, 72});
  Text& hint = kit.Label("SubtitleText", title.transform(), "Tap to stop a car, swipe to speed it up", 12,
                         TextAnchor::MiddleCenter, kMuted);
  hint.rectTransform().SetAnchors({0, 0}, {1, 0});
  hint.rectTransform().SetOffsetMin({0, 12});
  hint.rectTransform().SetOffsetMax({0, 36});

  // Play, and a row of the other places under it, clear of the promotion at the bottom.
  // Play breathes: a glow behind it fades in and out while its caption grows and shrinks.
  RectTransform& glow = Box("PlayGlow", panel->transform(), {0.5f, 0}, {250, 100}, {0, 188});
  Image& glowImage = kit.Picture(glow, "glow");
  glowImage.SetRaycastTarget(false);
  Button& play = WideButton("DisplayUIGame", panel->transform(), "PLAY", ButtonRole::Main, [] { g_ui->DisplayUIGame(); });
  Place(play, {0.5f, 0}, {0.5f, 0}, {-90, 160}, {90, 216});
  auto& breathing = play.gameObject().AddComponent<UIFadeAnimator>();
  breathing._buttonImage = &glowImage;
  // The true argument also finds a caption whose object is inactive.
  breathing._text = play.gameObject().GetComponentInChildren<Text>(true);
  RectTransform& row = Box("Places", panel->transform(), {0.5f, 0}, {256, 56}, {0, 116});
  // Each entry holds the object's name, its art and the controller's member function to call, so a
  // new place is one more row, plus the loop's count and the spacing.
  struct Spot { const char* name; const char* icon; void (UIController::*request)(); };
  const Spot places[] = {{"DisplayUIOptions", "icon_options", &UIController::DisplayUIOptions},
                          {"DisplayUIMission", "icon_missions", &UIController::DisplayUIMission},
                          {"DisplayUIShop", "icon_shop", &UIController::DisplayUIShop},
                          {"DisplayUICredits", "icon_credits", &UIController::DisplayUICredits}};
  for (int i = 0; i < 4; ++i) {
    // Copied out of the table because the handler runs long after this function has returned and
    // the local array is gone. The lambda captures the copy by value.
    auto request = places[i].request;
    Button& b = IconButton(places[i].name, row.transform(), places[i].icon, [request] { (g_ui->*request)(); });
    b.rectTransform().SetAnchors({0, 0.5f}, {0, 0.5f});
    b.rectTransform().SetSizeDelta({52, 52});
    // The positions come to 28, 94.67, 161.34 and 228.01 in a row 256 wide, which leaves the first
    // and the last the same 28 units from their ends. The step of 66.67 is a third of the 200
    // units between them.
    b.rectTransform().SetAnchoredPosition({28 + i * 66.67f, 0});
    // Only the missions button gets the badge. The name is turned into a std::string so that the
    // text is compared and not the two pointers. If the name in the table changes, this test has
    // to change too, or the menu's badge field is never filled.
    if (std::string(places[i].name) == "DisplayUIMission") {
      RectTransform& badge = Box("UnclaimedMissionNotificationContainerGameObject", b.transform(), {1, 1}, {22, 22}, {-6, -6});
      kit.Picture(badge, "badge").SetRaycastTarget(false);
      badge.gameObject().AddComponent<UIRectTransformScaleAnimator>()._animationScale = {1.2f, 1.2f};
      // Hidden from the start, with its pointer handed to the menu component, which can show it.
      Hide(badge.gameObject());
      menu._unclaimedMissionNotificationContainerGameObject = &badge.gameObject();
    }
  }

  // The rewarded-video offer lives here: it shows while the round's screen is away.
  Button& reward = WideButton("RewardBasedVideoAdCurrencyButtonGameObject", panel->transform(), "+20  Watch a video",
                              ButtonRole::Secondary, [&game] { game.RewardBasedVideoAdCurrency(); });
  Place(reward, {0.5f, 0}, {0.5f, 0}, {-105, 228}, {105, 266});
  kit.Picture(Box("CoinIcon", reward.transform(), {0, 0.5f}, {20, 20}, {22, 2}), "coin_icon").SetRaycastTarget(false);
  // The caption starts after the coin, so the coin reads as the "+20"'s unit instead of covering it.
  if (Text* caption = reward.transform().Find("Text")->gameObject().GetComponent<Text>()) {
    // The caption is found by its child name "Text", so this depends on the name the button
    // builder uses. The left offset of 34 clears the coin, and the smaller font makes up for the
    // lost width.
    caption->SetFontSize(14);
    caption->rectTransform().SetOffsetMin({34, 4});
  }
  // Lies on exactly the same rectangle as the coin offer, 210 by 38 units, so at most one of the
  // two should be active at a time. Both are handed to the game component, which also holds the
  // offer type read in BuildGame.
  Button& adsFree = WideButton("RewardBasedVideoAdAdsTemporarilyDisabledButtonGameObject", panel->transform(),
                               "An hour without ads", ButtonRole::Secondary, [&game] { game.RewardBasedVideoAdsTemporarilyDisabled(); });
  Place(adsFree, {0.5f, 0}, {0.5f, 0}, {-105, 228}, {105, 266});
  game._rewardBasedVideoAdCurrencyButtonGameObject = &reward.gameObject();
  game._rewardBasedVideoAdAdsTemporarilyDisabledButtonGameObject = &adsFree.gameObject();

  // Built last, so the sliding icons are drawn over the title card and the buttons.
  BuildCrossPromotions(panel->transform());
  return menu;
}

UIPause& BuildPause(Transform& canvas) {
  RectTransform* panel;
  UIPause& pause = Screen<UIPause>("UIPause", canvas, &panel);
  Card card = DialogCard(panel->transform(), {250, 210}, Settings::GetString("Texts", "PauseTitle", "Paused"));
  Button& resume = WideButton("UIHide", card.body->transform(), "RESUME", ButtonRole::Main, [] { g_ui->UIHide(); });
  // Hangs from the card's top, while the menu button below stands on its bottom. If the card's
  // height changes, the gap between the two changes and not their sizes.
  Place(resume, {0, 1}, {1, 1}, {30, -124}, {-30, -70});
  Button& menu = WideButton("DisplayUIMainMenu", card.body->transform(), "MAIN MENU", ButtonRole::Secondary, [] { g_ui->DisplayUIMainMenu(); });
  BottomWide(menu, 4);
  return pause;
}

// Both kinds of progress bar are built at the same spot and handed to the component together with
// the type that tells them apart. Any setting other than "Rectangle" gives the radial one.
UIGameContinue& BuildGameContinue(Transform& canvas) {
  RectTransform* panel;
  UIGameContinue& cont = Screen<UIGameContinue>("UIGameContinue", canvas, &panel);
  cont._progressBarType = Settings::GetString("UIGameContinue", "_progressBarType", "Radial") == "Rectangle"
                              ? UIGameContinue::ProgressBarType::Rectangle
                              : UIGameContinue::ProgressBarType::Radial;
  cont._countUp = Settings::GetBool("UIGameContinue", "_countUp", false);
  cont._maxTime = Settings::GetFloat("UIGameContinue", "_maxTime", 10);
  Card card = DialogCard(panel->transform(), {260, 300}, Settings::GetString("Texts", "GameContinueTitle", "Continue?"));

  RectTransform& radial = Box("RadialProgressBarGameObject", card.body->transform(), {0.5f, 1}, {96, 96}, {0, -116});
  kit.Picture(radial, "progress_radial_background");
  RectTransform& radialFill = kit.Ui("RadialProgressBarImage", radial.transform());
  kit.Stretch(radialFill);
  Image& ring = kit.Picture(radialFill, "progress_radial_fill");
  // A filled image draws only a part of itself, set by its fill amount, which is how the ring
  // shows the time. The origin is a plain int whose meaning depends on the fill method:
  // Origin360::Top belongs to Radial360, so the two must be changed together.
  ring.SetType(Image::Type::Filled);
  ring.SetFillMethod(Image::FillMethod::Radial360);
  ring.SetFillOrigin(static_cast<int>(Image::Origin360::Top));
  ring.SetFillClockwise(true);
  RectTransform& bar = Box("RectangleProgressBarGameObject", card.body->transform(), {0.5f, 1}, {200, 20}, {0, -116});
  kit.Sliced(bar, "progress_bar_background", 10);
  RectTransform& barFill = kit.Ui("RectangleProgressBarImage", bar.transform());
  kit.Stretch(barFill);
  Image& strip = kit.Sliced(barFill, "progress_bar_fill", 10);
  // Changes the image from the stretched panel style to a filled one, so the strip is cut off
  // along its length instead of being squeezed.
  strip.SetType(Image::Type::Filled);
  strip.SetFillMethod(Image::FillMethod::Horizontal);
  cont._radialProgressBarGameObject = &radial.gameObject();
  cont._radialProgressBarImage = &ring;
  cont._rectangleProgressBarGameObject = &bar.gameObject();
  cont._rectangleProgressBarImage = &strip;

  // Goes to the screen's own component, while the refusal below only asks the controller to hide
  // the current screen.
  Button& yes = WideButton("Yes", card.body->transform(), Settings::GetString("Texts", "GameContinueYes", "Watch a video"),
                           ButtonRole::Main, [&cont] { cont.Yes(); });
  Place(yes, {0, 0}, {1, 0}, {30, 74}, {-30, 124});
  Button& no = WideButton("NoButtonGameObject", card.body->transform(),
                          Settings::GetString("Texts", "GameContinueNo", "No thanks"), ButtonRole::Secondary, [] { g_ui->UIHide(); });
  Place(no, {0, 0}, {1, 0}, {60, 18}, {-60, 62});
  // The refusal isn't offered at once: the button starts hidden and the component holds its object
  // so that it can bring it in.
  Hide(no.gameObject());
  cont._noButtonGameObject = &no.gameObject();
  return cont;
}

UIGameOver& BuildGameOver(Transform& canvas) {
  RectTransform* panel;
  UIGameOver& over = Screen<UIGameOver>("UIGameOver", canvas, &panel);
  Card card = DialogCard(panel->transform(), {260, 270}, "Game Over");
  // The two scores are given sample text until the component writes the real values through the
  // pointers stored below. The rows touch: the score takes 68 to 108 from the top, the high score
  // 108 to 136.
  RectTransform& scoreRow = Row("ScoreText", card.body->transform(), 68, 40, 16);
  Text& score = scoreRow.gameObject().AddComponent<Text>();
  score.SetFontSize(26);
  score.SetFontStyle(Text::FontStyle::Bold);
  score.SetAlignment(TextAnchor::MiddleCenter);
  score.SetColor(kInk);
  score.SetRaycastTarget(false);
  score.SetText("Score: 0");
  RectTransform& highRow = Row("HighScoreText", card.body->transform(), 108, 28, 16);
  Text& high = highRow.gameObject().AddComponent<Text>();
  high.SetFontSize(16);
  high.SetAlignment(TextAnchor::MiddleCenter);
  high.SetColor(kMuted);
  high.SetRaycastTarget(false);
  high.SetText("High Score: 0");
  over._scoreText = &score;
  over._highScoreText = &high;
  Button& again = WideButton("DisplayUIGame", card.body->transform(), "PLAY AGAIN", ButtonRole::Main, [] { g_ui->DisplayUIGame(); });
  Place(again, {0, 0}, {1, 0}, {30, 72}, {-30, 122});
  Button& menu = WideButton("DisplayUIMainMenu", card.body->transform(), "MAIN MENU", ButtonRole::Secondary, [] { g_ui->DisplayUIMainMenu(); });
  BottomWide(menu);
  return over;
}

// A settings row: an icon, a name and the control at the right.
RectTransform& SettingRow(Transform& card, const std::string& name, float top, const std::string& icon,
                          const std::string& label) {
  // Rows are 44 high and callers place them 48 apart (64, 112, 160, 208), leaving 4 units between
  // them. The label is stretched over the row and the control is added afterwards, so the control
  // is drawn in front of it.
  RectTransform& row = Row(name + "Row", card, top, 44, 18);
  kit.Picture(Box("Icon", row.transform(), {0, 0.5f}, {34, 34}, {17, 0}), icon).SetRaycastTarget(false);
  Text& t = kit.Label("Label", row.transform(), label, 16, TextAnchor::MiddleLeft, kInk, true);
  t.rectTransform().SetOffsetMin({42, 0});
  return row;
}

// Assembles a slider from a track, a fill and a knob, created in that order so that each is drawn
// over the one before. It takes the right 55 percent of the row, leaving the rest for the icon and
// the name.
Slider& VolumeSlider(const std::string& name, RectTransform& row) {
  RectTransform& r = kit.Ui(name, row.transform());
  r.SetAnchors({0.45f, 0}, {1, 1});
  r.SetOffsetMin({0, 0});
  r.SetOffsetMax({0, 0});
  RectTransform& track = kit.Ui("Background", r.transform());
  track.SetAnchors({0, 0.5f}, {1, 0.5f});
  track.SetSizeDelta({-16, 12});
  kit.Sliced(track, "slider_track", 7);
  RectTransform& fillArea = kit.Ui("Fill Area", r.transform());
  fillArea.SetAnchors({0, 0.5f}, {1, 0.5f});
  fillArea.SetSizeDelta({-16, 12});
  RectTransform& fill = kit.Ui("Fill", fillArea.transform());
  // The fill begins with no width at the left end. The slider then moves its right anchor with the
  // value, so at 0.5 it reaches the middle of the fill area. The zero size delta keeps extra width
  // from being added to that.
  fill.SetAnchors({0, 0}, {0, 1});
  fill.SetSizeDelta({0, 0});
  kit.Sliced(fill, "slider_fill", 7);
  RectTransform& handleArea = kit.Ui("Handle Slide Area", r.transform());
  kit.Stretch(handleArea);
  // The inset is half of the knob's 28 units, so at 0 and at 1 the knob ends flush with the
  // slider's edges instead of sticking out.
  handleArea.SetOffsetMin({14, 0});
  handleArea.SetOffsetMax({-14, 0});
  RectTransform& handle = kit.Ui("Handle", handleArea.transform());
  handle.SetSizeDelta({28, 28});
  handle.SetAnchors({0, 0.5f}, {0, 0.5f});
  Image& knob = kit.Picture(handle, "slider_handle");
  Slider& s = r.gameObject().AddComponent<Slider>();
  s.SetTargetGraphic(&knob);
  s.SetFillRect(&fill);
  s.SetHandleRect(&handle);
  // Sets full volume without calling listeners, so building the control can't be taken for a
  // choice by the player.
  s.SetValueWithoutNotify(1);
  return s;
}

// The "off" picture is always drawn and takes the touches; the "on" picture lies over it, and the
// toggle shows it only while it is on. For that reason the upper one ignores touches and is passed
// as the graphic, not as the target.
Toggle& Switch(const std::string& name, RectTransform& row) {
  RectTransform& r = Box(name, row.transform(), {1, 0.5f}, {64, 36}, {-32, 0});
  Image& off = kit.Picture(r, "toggle_off");
  RectTransform& on = kit.Ui("Checkmark", r.transform());
  kit.Stretch(on);
  Image& onImage = kit.Picture(on, "toggle_on");
  onImage.SetRaycastTarget(false);
  Toggle& t = r.gameObject().AddComponent<Toggle>();
  t.SetTargetGraphic(&off);
  t.SetGraphic(&onImage);
  t.SetIsOnWithoutNotify(true);
  return t;
}

// Builds one of two forms, and only the fields of that form are filled: sliders and toggles in
// one, four images in the other. Code in the component has to check the type before it uses either
// set.
UIOptions& BuildOptions(Transform& canvas) {
  RectTransform* panel;
  UIOptions& options = Screen<UIOptions>("UIOptions", canvas, &panel);
  options._uiOptionsType = Settings::GetString("UIOptions", "_uiOptionsType", "Default") == "Image"
                               ? UIOptions::UIOptionsType::Image
                               : UIOptions::UIOptionsType::Default;
  // The field name is also the key in the settings, and the fallback is the path used when there
  // is no entry. The sprites are loaded for both forms.
  auto sprite = [](const char* field, const char* fallback) {
    return AssetLibrary::Instance().GetSprite(Settings::GetString("UIOptions", field, fallback), kSvgScale, 1);
  };
  options._musicOnSprite = sprite("_musicOnSprite", "art/ui/icon_music_on.svg");
  options._musicOffSprite = sprite("_musicOffSprite", "art/ui/icon_music_off.svg");
  options._soundOnSprite = sprite("_soundOnSprite", "art/ui/icon_sound_on.svg");
  options._soundOffSprite = sprite("_soundOffSprite", "art/ui/icon_sound_off.svg");
  options._vibrateOnSprite = sprite("_vibrateOnSprite", "art/ui/icon_vibrate_on.svg");
  options._vibrateOffSprite = sprite("_vibrateOffSprite", "art/ui/icon_vibrate_off.svg");
  options._tutorialOnSprite = sprite("_tutorialOnSprite", "art/ui/icon_tutorial_on.svg");
  options._tutorialOffSprite = sprite("_tutorialOffSprite", "art/ui/icon_tutorial_off.svg");

  Card card = DialogCard(panel->transform(), {280, 380}, Settings::GetString("Texts", "OptionsTitle", "Options"));
  Transform& body = card.body->transform();
  if (options._uiOptionsType == UIOptions::UIOptionsType::Default) {
    Slider& music = VolumeSlider("BackgroundMusicSlider", SettingRow(body, "Music", 64, "icon_music", "Music"));
    Slider& sound = VolumeSlider("SoundEffectsSlider", SettingRow(body, "Sound", 112, "icon_sound", "Sound"));
    Toggle& vibrate = Switch("VibrateToggle", SettingRow(body, "Vibrate", 160, "icon_vibrate", "Vibration"));
    Toggle& tutorial = Switch("TutorialToggle", SettingRow(body, "Tutorial", 208, "icon_tutorial", "Tutorial"));
    music.OnValueChanged().AddPersistentListener([&options](float v) { options.SetBackgroundMusicVolume(v); });
    sound.OnValueChanged().AddPersistentListener([&options](float v) { options.SetSoundEffectsVolume(v); });
    // The toggle's new state is dropped, and the operation is called with no value. Code that only
    // wants to display a stored setting must therefore use SetIsOnWithoutNotify, as Switch does,
    // or it would run the operation as if the player had tapped.
    vibrate.OnValueChanged().AddPersistentListener([&options](bool) { options.SwitchVibrate(); });
    tutorial.OnValueChanged().AddPersistentListener([&options](bool) { options.SwitchTutorial(); });
    options._backgroundMusicSlider = &music;
    options._soundEffectsSlider = &sound;
    options._vibrateToggle = &vibrate;
    options._tutorialToggle = &tutorial;
  } else {
    // Four picture buttons that switch between their "on" and "off" art.
    RectTransform& grid = Row("Switches", body, 72, 150, 30);
    // The last member is the address of a pointer field in the options component, so the loop can
    // store each new image straight into the right field.
    struct Item { const char* name; const char* field; void (UIOptions::*op)(); Image** image; };
    Item items[] = {{"SwitchBackgroundMusic", "MusicImage", &UIOptions::SwitchBackgroundMusic, &options._musicImage},
                    {"SwitchSoundEffects", "SoundImage", &UIOptions::SwitchSoundEffects, &options._soundImage},
                    {"SwitchVibrate", "VibrateImage", &UIOptions::SwitchVibrate, &options._vibrateImage},
                    {"SwitchTutorial", "TutorialImage", &UIOptions::SwitchTutorial, &options._tutorialImage}};
    for (int i = 0; i < 4; ++i) {
      // Copied for the handler, since the table no longer exists when a button is pressed.
      auto op = items[i].op;
      // Fills a grid of two by two, row by row: i = 0 goes to {0.25, 0.75} at the upper left, 1 to
      // {0.75, 0.75}, 2 to {0.25, 0.25} and 3 to {0.75, 0.25}.
      RectTransform& b = Box(items[i].name, grid.transform(), {i % 2 ? 0.75f : 0.25f, i < 2 ? 0.75f : 0.25f}, {64, 64});
      // All four begin with the same icon. The component has the image pointers and the on and off
      // sprites it needs to give each its own.
      Image& img = kit.Picture(b, "icon_music");
      Bind(b, img, [&options, op] { (options.*op)(); });
      *items[i].image = &img;
    }
  }
  // Calls the confirming operation and not a reset, so a single tap here goes through the
  // component's question first.
  Button& reset = WideButton("ConfirmResetGame", body, "RESET GAME", ButtonRole::Secondary, [&options] { options.ConfirmResetGame(); });
  Place(reset, {0, 0}, {1, 0}, {40, 72}, {-40, 114});
  Button& back = WideButton("UIHide", body, "BACK", ButtonRole::Main, [] { g_ui->UIHide(); });
  BottomWide(back);
  return options;
}

// Takes the info pointer by reference because that screen is built after this one and the pointer
// is not yet set at this time. A copy would stay at that early value and the version button would
// do nothing.
UICredits& BuildCredits(Transform& canvas, UIInfo*& info) {
  RectTransform* panel;
  UICredits& credits = Screen<UICredits>("UICredits", canvas, &panel);
  // The component's own value serves as the default, so a missing setting leaves it unchanged.
  credits._androidStoreHost = Settings::GetString("UICredits", "_androidStoreHost", credits._androidStoreHost);
  credits._facebookHost = Settings::GetString("UICredits", "_facebookHost", credits._facebookHost);
  Card card = DialogCard(panel->transform(), {280, 380}, Settings::GetString("Texts", "CreditsTitle", "Credits"));
  Transform& body = card.body->transform();
  Body(body, 62, 150,
       Settings::GetString("Texts", "CreditsBody", "Junction Keeper\nA Vestrel game"), 15);
  Button& store = WideButton("VestrelGames", body, "OUR GAMES", ButtonRole::Secondary, [&credits] { credits.VestrelGames(); });
  Place(store, {0, 0}, {0.5f, 0}, {18, 120}, {-6, 164});
  Button& facebook = WideButton("VestrelGamesFacebook", body, "FACEBOOK", ButtonRole::Secondary, [&credits] { credits.VestrelGamesFacebook(); });
  Place(facebook, {0.5f, 0}, {1, 0}, {6, 120}, {-18, 164});
  // Each button has only half of the card's width, so both captions are made smaller to fit.
  for (Button* half : {&store, &facebook}) half->gameObject().GetComponentInChildren<Text>(true)->SetFontSize(15);
  // Looks through the reference at the moment of the tap, when the info screen has been built, and
  // does nothing if there is still none.
  Button& version = WideButton("VersionInfo", body, "VERSION", ButtonRole::Secondary, [&info] { if (info) info->VersionInfo(); });
  Place(version, {0, 0}, {1, 0}, {40, 70}, {-40, 112});
  Button& back = WideButton("UIHide", body, "BACK", ButtonRole::Main, [] { g_ui->UIHide(); });
  BottomWide(back);
  return credits;
}

UIRateGame& BuildRateGame(Transform& canvas) {
  RectTransform* panel;
  UIRateGame& rate = Screen<UIRateGame>("UIRateGame", canvas, &panel);
  rate._feedbackEmail = Settings::GetString("UIRateGame", "_feedbackEmail", rate._feedbackEmail);
  // An extra layer between the panel and the card. The whole dialog sits under it, so the
  // component can show or hide everything through this one object.
  RectTransform& android = kit.Ui("AndroidGameObject", panel->transform());
  kit.Stretch(android);
  rate._androidGameObject = &android.gameObject();
  // The title "Enjoying ...?" is the card's header, as every dialog has one.
  Card card = DialogCard(android.transform(), {270, 290}, "");
  RectTransform& body = *card.body;
  card.title->gameObject().SetName("AndroidTitleText");
  card.title->SetFontSize(18);
  rate._androidTitleText = card.title;
  RectTransform& icon = Box("AndroidIconImage", body.transform(), {0.5f, 1}, {60, 60}, {0, -92});
  Image& iconImage = icon.gameObject().AddComponent<Image>();
  iconImage.SetSprite(AssetLibrary::Instance().GetSprite(
      Settings::GetString("GameController", "_defaultIconSprite", "brand/game_icon.svg"), 0.25f, 1));
  iconImage.SetPreserveAspect(true);
  rate._androidIconImage = &iconImage;
  Body(body.transform(), 126, 24, "Tap a star to rate it", 14).SetColor(kMuted);

  RectTransform& stars = Row("Stars", body.transform(), 154, 48, 25);
  // The addresses of the component's five fields, in the same order as the names below. The loop
  // uses one index for both, so the order decides which star counts as the first.
  Image** starFields[] = {&rate._androidFirstStarImage, &rate._androidSecondStarImage, &rate._androidThirdStarImage,
                          &rate._androidFourthStarImage, &rate._androidFifthStarImage};
  const char* starNames[] = {"AndroidFirstStarImage", "AndroidSecondStarImage", "AndroidThirdStarImage",
                             "AndroidFourthStarImage", "AndroidFifthStarImage"};
  for (int i = 0; i < 5; ++i) {
    // The stars are centred at 0.1, 0.3, 0.5, 0.7 and 0.9 of the row. On a row 220 wide they are
    // 44 units apart, so 4 units stay free between stars of 40.
    RectTransform& star = Box(starNames[i], stars.transform(), {0.1f + 0.2f * i, 0.5f}, {40, 40});
    Image& img = kit.Picture(star, "star", ColorExtension::HexToColor("#DBDBDBFF"));
    // Touches have to reach the slider, so the stars only show the rating and take no part in the
    // input.
    img.SetRaycastTarget(false);
    *starFields[i] = &img;
  }
  // The slider lies over the stars, invisible: a finger on the stars sets the rating.
  RectTransform& sliderRt = kit.Ui("AndroidStarSlider", stars.transform());
  kit.Stretch(sliderRt);
  Image& hit = sliderRt.gameObject().AddComponent<Image>();
  // Fully transparent, but still a graphic that accepts touches: hit testing goes by the rectangle
  // and not by the alpha. Removing the image would leave the slider without a surface to press.
  hit.SetColor({1, 1, 1, 0});
  // The slider reads a finger against its handle's area: here the whole row of stars, with
  // a handle that draws nothing. Without one the stars would not answer a touch at all.
  RectTransform& area = kit.Ui("Handle Slide Area", sliderRt.transform());
  kit.Stretch(area);
  RectTransform& handle = kit.Ui("Handle", area.transform());
  handle.SetAnchors({0, 0}, {0, 1});
  handle.SetSizeDelta({0, 0});
  Slider& slider = sliderRt.gameObject().AddComponent<Slider>();
  slider.SetTargetGraphic(&hit);
  // Without this the slider would tint its target on a press, and the invisible image has nothing
  // to show.
  slider.SetTransition(Selectable::Transition::None);
  slider.SetHandleRect(&handle);
  rate._androidStarSlider = &slider;

  // Not now is the safe answer and takes the main colour; the submit pill is light, so the
  // caption's own teal and grey read on it and on its disabled slate.
  Button& submit = WideButton("Yes", body.transform(), "", ButtonRole::Secondary, [&rate] { rate.Yes(); });
  BottomRight(submit);
  submit.gameObject().GetComponent<UIButtonLook>()->_tintCaption = false;
  // Fetched before the second label is added, while the button's built-in caption is the only text
  // under it. Taken later, the search could find the wrong one.
  Text& caption = *submit.gameObject().GetComponentInChildren<Text>(true);
  caption.gameObject().SetActive(false);
  // The caption is a button of its own, as the dialog was designed; it greys with the stars.
  RectTransform& captionRt = kit.Ui("AndroidSubmitButtonTextButton", submit.transform());
  kit.Stretch(captionRt);
  Text& captionText = kit.Label("Text", captionRt.transform(), "SUBMIT", 17, TextAnchor::MiddleCenter, kWhite, true);
  captionText.rectTransform().SetOffsetMin({8, 4});
  // The label is the target of the button made next, so it must accept touches. A tap on it goes
  // to that button and not to the pill around it, and both therefore call Yes.
  captionText.SetRaycastTarget(true);
  Button& captionButton = Bind(captionRt, captionText, [&rate] { rate.Yes(); });
  // Turns off the built-in tint, leaving the label's colour to other code.
  captionButton.SetTransition(Selectable::Transition::None);
  rate._androidSubmitButton = &submit;
  rate._androidSubmitButtonTextButton = &captionButton;
  Button& later = WideButton("No", body.transform(), "NOT NOW", ButtonRole::Main, [&rate] { rate.No(); });
  BottomLeft(later);
  return rate;
}

UIInfo& BuildInfo(Transform& canvas) {
  RectTransform* panel;
  UIInfo& info = Screen<UIInfo>("UIInfo", canvas, &panel);
  Card card = DialogCard(panel->transform(), {260, 220}, "");
  // Title and message are empty here; the component writes them through these pointers before or
  // while the dialog is shown. The OK button is passed too, so the component can reach it.
  info._titleText = card.title;
  info._contentText = &Body(card.body->transform(), 60, 84, "");
  Button& ok = WideButton("UIHide", card.body->transform(), "OK", ButtonRole::Main, [] { g_ui->UIHide(); });
  BottomWide(ok);
  info._okButton = &ok;
  return info;
}

// One dialog serves all the questions, so it holds no text of its own. The title and the message
// are reached through the component, and so is what a yes leads to.
UIConfirm& BuildConfirm(Transform& canvas) {
  RectTransform* panel;
  UIConfirm& confirm = Screen<UIConfirm>("UIConfirm", canvas, &panel);
  Card card = DialogCard(panel->transform(), {260, 220}, "");
  confirm._titleText = card.title;
  confirm._contentText = &Body(card.body->transform(), 60, 84, "");
  // No is the safe answer to every question here (leave the game? reset it?): the main colour.
  Button& no = WideButton("No", card.body->transform(), "NO", ButtonRole::Main, [] { g_ui->UIHide(); });
  BottomLeft(no);
  Button& yes = WideButton("Yes", card.body->transform(), "YES", ButtonRole::Secondary, [&confirm] { confirm.Yes(); });
  BottomRight(yes);
  return confirm;
}

}  // namespace

// Creates the controller, the event system, the canvas and the screens, and returns the controller
// with its fields filled. Everything hangs under one root object, so destroying that root takes
// the whole interface with it.
UIController& BuildScreens() {
  GameObject& root = GameObject::Create("UIController");
  auto& ui = root.AddComponent<UIController>();
  // Set before any screen is built, so the handlers never meet a null controller.
  g_ui = &ui;
  UIController::ParseUIType(Settings::GetString("UIController", "_firstUI", "MainMenu"), &ui._firstUI);
  ui._enableRectMask = Settings::GetBool("UIController", "_enableRectMask", false);
  ui._hideAllExceptFirstUIOnLaunch = Settings::GetBool("UIController", "_hideAllExceptFirstUIOnLaunch", true);
  ui._deviceOrientationType = Settings::GetString("UIController", "_deviceOrientationType", "Portrait") == "Landscape"
                                  ? UIController::DeviceOrientationType::Landscape
                                  : UIController::DeviceOrientationType::Portrait;

  GameObject::Create("EventSystem", &root.transform()).AddComponent<EventSystem>();
  GameObject& canvasObject = GameObject::Create("UICanvas", &root.transform());
  auto& canvas = canvasObject.AddComponent<Canvas>();
  // Canvases with a lower order are drawn behind this one.
  canvas.SetSortingOrder(10);
  auto& scaler = canvasObject.AddComponent<CanvasScaler>();
  scaler.SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler.SetReferenceResolution({320, 480});
  // The scale is balanced evenly between width and height. On a screen of another shape than 320
  // by 480 the canvas is neither exactly 320 wide nor 480 high, so the layouts hang from anchors
  // and don't rely on those numbers.
  scaler.SetMatchWidthOrHeight(0.5f);
  Transform& c = canvasObject.transform();

  // The shared dimmed background, parked out of sight until a screen takes it.
  RectTransform& background = kit.Ui("UIBackground", c);
  kit.Stretch(background, -200);  // reaches past the canvas edges, also while it bounces in with a panel
  // Created as the canvas's first child, so it lies behind the screens until it is moved.
  background.SetAnchoredPosition({0, -1000});
  Image& dim = background.gameObject().AddComponent<Image>();
  dim.SetColor(Settings::GetColor("Scene", "DimBackgroundColor", {0.12f, 0.14f, 0.16f, 0.6f}));
  Button& dimButton = Bind(background, dim, [] { g_ui->UIBackground(); });
  // The dim colour stays the same under a finger. The button also starts switched off, so a tap on
  // it does nothing until other code makes it interactable.
  dimButton.SetTransition(Selectable::Transition::None);
  dimButton.SetInteractable(false);
  ui._uiBackgroundGO = &background.gameObject();

  // Back to front: full screens, then the round's overlays, then the dialogs on top (a screen
  // coming in goes to the front).
  UIGame& game = BuildGame(c);
  ui._uiGame = &game;
  ui._uiMainMenu = &BuildMainMenu(c, game);
  ui._uiOptions = &BuildOptions(c);
  // The info field is handed over by reference before it is set. It gets its value in the last
  // assignment below, and the field must stay at this address for as long as the credits button
  // exists.
  ui._uiCredits = &BuildCredits(c, ui._uiInfo);
  ui._uiMission = &MissionPanel::Build(c, game.gameObject());
  ui._uiShop = &ShopPanel::Build(c, game.gameObject());
  ui._uiPause = &BuildPause(c);
  ui._uiGameContinue = &BuildGameContinue(c);
  ui._uiGameOver = &BuildGameOver(c);
  ui._uiTutorial = &TutorialPanel::Build(c);
  ui._uiRateGame = &BuildRateGame(c);
  ui._uiConfirm = &BuildConfirm(c);
  ui._uiInfo = &BuildInfo(c);
  return ui;
}

}  // namespace jk
