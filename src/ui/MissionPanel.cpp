/*
 * Builds the missions screen in code: a panel with a header, a masked scroll list holding one
 * template row, and a Back button. Row makes the parts and wires them into a Mission; Build adds
 * the UIMission, gives it its settings and only then activates the screen. The overload that takes
 * the HUD finds the coin counter there and passes it on. DressRewardCoin is separate and gives the
 * coin template the size and picture it needs to be shown as UI.
 */
#include "ui/MissionPanel.h"

#include <string>

#include "platform/core/GameObject.h"
#include "debug/Debug.h"
#include "platform/core/Settings.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui/Mission.h"
#include "ui/UIController.h"
#include "ui/UIMission.h"
#include "ui/UIViewCoin.h"
#include "ui/UiBuilder.h"
#include "ui/animation/UIRectTransformScaleAnimator.h"

namespace jk::MissionPanel {

namespace {

const Color kInk{0.122f, 0.141f, 0.157f, 1};    // #1F2428, text on panels
const Color kMuted{0.42f, 0.45f, 0.5f, 1};
const Color kClaimed{0, 0.475f, 0.42f, 1};      // #00796B, the secondary captions' teal
const Color kPanel{1, 0.973f, 0.925f, 1};       // #FFF8EC
const Color kWarning{0.85f, 0.23f, 0.15f, 1};

// A picture stretched to its box, not kept to its own proportions; or a bare colour.
Image& Plain(RectTransform& r, Sprite* sprite, Color color = Color::White()) {
  Image& i = r.gameObject().AddComponent<Image>();
  i.SetSprite(sprite);
  i.SetColor(color);
  return i;
}

// The template row; UIMission clones it once per playable mission.
Mission& Row(const UiBuilder& kit, Transform& content, RectTransform& top, RectTransform& bottom) {
  RectTransform& row = kit.Ui("Mission", content);
  // The list does not stretch its children, so the row's height comes from this preferred value.
  row.gameObject().AddComponent<LayoutElement>().SetPreferredHeight(kRowHeight);

  RectTransform& body = kit.Ui("ClaimReward", row.transform());
  kit.Stretch(body);
  Image& bodyImage = kit.Sliced(body, "panel", 24);
  bodyImage.SetPixelsPerUnitMultiplier(2);
  Button& button = body.gameObject().AddComponent<Button>();
  button.SetTargetGraphic(&bodyImage);

  // The text sits at the bottom of the upper part and the counter at the top of the lower part, so
  // the two stay close together around the line at 42% of the row's height.
  Text& content_ = kit.Label("ContentText", body.transform(), "", 14, TextAnchor::LowerLeft, kInk, true);
  kit.Place(content_.rectTransform(), {0, 0.42f}, {0.7f, 1}, {16, 0}, {0, -6});
  Text& counter = kit.Label("CounterText", body.transform(), "0/0", 14, TextAnchor::UpperLeft, kMuted);
  kit.Place(counter.rectTransform(), {0, 0}, {0.7f, 0.42f}, {16, 6}, {0, -3});

  RectTransform& reward = kit.Ui("RewardContainerGameObject", body.transform());
  kit.Place(reward, {0.68f, 0.5f}, {1, 1}, {0, 4}, {-14, -4});
  RectTransform& coin = kit.Ui("CoinRectTransform", reward.transform());
  coin.SetAnchors({0, 0.5f}, {0, 0.5f});
  coin.SetSizeDelta({22, 22});
  coin.SetAnchoredPosition({14, 0});
  Plain(coin, kit.Art("coin_icon")).SetRaycastTarget(false);
  Text& amount = kit.Label("CoinRewardText", reward.transform(), "0", 18, TextAnchor::MiddleRight, kInk, true);
  kit.Place(amount.rectTransform(), {0, 0}, {1, 1}, {28, 0}, {0, 0});

  RectTransform& status = kit.Ui("Status", body.transform());
  kit.Place(status, {0.6f, 0}, {1, 0.5f}, {0, 8}, {-14, 2});
  // A claimable mission shows a claim button of the game's style; the whole row takes the
  // press, so the button is only its picture.
  RectTransform& tap = kit.Ui("TapToClaimTextGameObject", body.transform());
  // Anchor and pivot share the lower right corner, so the picture keeps its 92 by 30 size and its
  // distance from that corner however wide the row is.
  tap.SetAnchors({1, 0}, {1, 0});
  tap.SetPivot({1, 0});
  tap.SetSizeDelta({92, 30});
  tap.SetAnchoredPosition({-12, 6});
  kit.Sliced(tap, "button_primary", 20).SetRaycastTarget(false);
  Text& tapCaption = kit.Label("Text", tap.transform(), UiBuilder::Capitals("Claim"), 14, TextAnchor::MiddleCenter,
                               Color::White(), true);
  tapCaption.rectTransform().SetOffsetMin({6, 4});
  // Only the values are set here; Mission::UpdateDisplay starts the pulse when the reward can be
  // claimed and stops it otherwise.
  auto& pulse = tap.gameObject().AddComponent<UIRectTransformScaleAnimator>();
  pulse._animationScale = {1.08f, 1.08f};
  pulse._duration = 0.4f;
  pulse._nextAnimationDelay = 0.3f;
  // This label is not switched on and off like the others: Mission::Awake sets its alpha to 0, and
  // the flash fades it in and out.
  Text& incomplete =
      kit.Label("IncompleteText", status.transform(), "Not yet!", 14, TextAnchor::MiddleRight, kWarning, true);
  Text& claimed =
      kit.Label("ClaimedTextGameObject", body.transform(), "Claimed", 18, TextAnchor::MiddleRight, kClaimed, true);
  // Covers the same right-hand area as the reward and the claim picture. They do not clash because
  // Mission::UpdateDisplay hides both when it shows this text.
  kit.Place(claimed.rectTransform(), {0.6f, 0}, {1, 1}, {0, 0}, {-16, 0});

  // Added after the body, so it lies over the body's texts and button. Mission::ClaimReward also
  // reads this object's active state as the sign that the row is locked.
  RectTransform& locked = kit.Ui("LockedBackgroundGameObject", row.transform());
  kit.Place(locked, {0, 0}, {1, 1}, {2, 3}, {-2, -2});
  kit.Sliced(locked, "panel", 24, Color{0.2f, 0.22f, 0.25f, 1}).SetPixelsPerUnitMultiplier(2);  // opaque: the mission under the lock stays a surprise
  // The picture and the text below share the cover, and Mission::UpdateDisplay shows one of them
  // at a time.
  RectTransform& lockImage = kit.Ui("LockedImageGameObject", locked.transform());
  lockImage.SetSizeDelta({36, 36});
  Plain(lockImage, kit.Art("lock")).SetRaycastTarget(false);
  Text& info = kit.Label("LockedInfoTextGameObject", locked.transform(), "Finish the mission above to unlock", 14,
                         TextAnchor::MiddleCenter, Color::White(), true);
  kit.Place(info.rectTransform(), {0, 0}, {1, 1}, {12, 0}, {-12, 0});

  // Each part Mission uses is handed over here by pointer, not looked up by name, so a part added
  // to the row needs its own line here and in Mission::OnCloned.
  Mission& m = row.gameObject().AddComponent<Mission>();
  m._contentText = &content_;
  m._counterText = &counter;
  m._lockedBackgroundGameObject = &locked.gameObject();
  m._lockedImageGameObject = &lockImage.gameObject();
  m._lockedInfoTextGameObject = &info.gameObject();
  m._missionButton = &button;
  m._rewardContainerGameObject = &reward.gameObject();
  m._tapToClaimTextGameObject = &tap.gameObject();
  m._incompleteText = &incomplete;
  m._claimedTextGameObject = &claimed.gameObject();
  m._coinRewardText = &amount;
  m._coinRectTransform = &coin;
  // The two markers are the only parts that lie outside the row; they belong to the scroll view,
  // because the window's edges stay put while the rows move.
  m._topBoundary = &top;
  m._bottomBoundary = &bottom;
  return m;
}

}  // namespace

// Both coin pointers may be null. The container is passed on as it is, while a missing icon is
// replaced by one in the header.
UIMission& Build(Transform& parent, RectTransform* coinContainer, RectTransform* coinIcon, float svgScale) {
  const UiBuilder kit{svgScale, kInk};
  RectTransform& screen = kit.Ui("UIMission", parent);
  kit.Stretch(screen);
  // Nothing wakes until the whole screen is built: the rows read their parts when they wake.
  screen.gameObject().SetActive(false);
  // The same entry and exit as every other screen.
  UiBuilder::ScreenAnimator(screen.gameObject());

  // The panel that the screen animator moves is the screen's first child.
  RectTransform& panel = kit.Ui("MissionPanel", screen.transform());
  kit.Stretch(panel);
  Plain(panel, nullptr, kPanel);

  RectTransform& header = kit.Ui("Header", panel.transform());
  kit.Place(header, {0, 1}, {1, 1}, {0, -64}, {0, 0});
  kit.Sliced(header, "panel_header", 16).SetRaycastTarget(false);
  // Left-aligned: the coin counter takes the header's right end.
  Text& title = kit.Label("Title", header.transform(), "Missions", 26, TextAnchor::MiddleLeft, Color::White(), true);
  kit.Place(title.rectTransform(), {0, 0}, {1, 1}, {20, 4}, {-120, 0});

  // Sliding coins need a place to end, so the header gets an icon of its own when the caller has
  // none.
  if (!coinIcon) {
    RectTransform& coins = kit.Ui("CoinContainer", header.transform());
    kit.Place(coins, {1, 0}, {1, 1}, {-56, 12}, {-16, -12});
    RectTransform& icon = kit.Ui("CoinRectTransform", coins.transform());
    kit.Stretch(icon);
    Plain(icon, kit.Art("coin_icon")).SetPreserveAspect(true);
    coinIcon = &icon;
  }

  RectTransform& view = kit.Ui("MissionScrollRect", panel.transform());
  // The 72 at the top clears the header, which is 64 high, by 8; the same margin at the bottom
  // leaves room for the Back button.
  kit.Place(view, {0, 0}, {1, 1}, {10, 72}, {-10, -72});
  view.gameObject().AddComponent<Image>().SetColor({1, 1, 1, 0});  // catches drags between rows
  // Cuts rows off at the window's edges, so that they do not show over the header or the Back
  // button while scrolling.
  view.gameObject().AddComponent<RectMask2D>();
  ScrollRect& scroll = view.gameObject().AddComponent<ScrollRect>();
  scroll.SetHorizontal(false);
  scroll.SetMovementType(ScrollRect::MovementType::Elastic);

  RectTransform& content = kit.Ui("MissionContainerRectTransform", view.transform());
  // Anchored and pivoted at the top, so the list grows downwards and its first row stays under the
  // header as rows are added.
  content.SetAnchors({0, 1}, {1, 1});
  content.SetPivot({0.5f, 1});
  content.SetSizeDelta({0, 0});
  content.SetAnchoredPosition({0, 0});
  auto& column = content.gameObject().AddComponent<VerticalLayoutGroup>();
  column.SetPadding({4, 4, 6, 6});
  column.SetSpacing(kRowSpacing);
  // Spare height is not shared out among the rows, so a short list keeps rows of the normal
  // height.
  column.SetChildForceExpandHeight(false);
  // Makes the content as tall as its rows with their spacing and padding; the scroll view takes
  // its range from that height.
  content.gameObject().AddComponent<ContentSizeFitter>().SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  scroll.SetContent(&content);

  // A row's centre must lie within half a row of the window's edges, so a row that is cut
  // by the edge (even half of it) does not take taps.
  RectTransform& top = kit.Ui("TopBoundary", view.transform());
  top.SetAnchors({0.5f, 1}, {0.5f, 1});
  top.SetSizeDelta({0, 0});
  top.SetAnchoredPosition({0, -kRowHeight / 2});
  RectTransform& bottom = kit.Ui("BottomBoundary", view.transform());
  bottom.SetAnchors({0.5f, 0}, {0.5f, 0});
  bottom.SetSizeDelta({0, 0});
  bottom.SetAnchoredPosition({0, kRowHeight / 2});

  Button& back = kit.ActionButton("UIHide", panel.transform(), "Back", ButtonRole::Main);
  back.rectTransform().SetAnchors({0.5f, 0}, {0.5f, 0});
  back.rectTransform().SetSizeDelta({180, 48});
  back.rectTransform().SetAnchoredPosition({0, 36});
  back.OnClick().AddPersistentListener([] {
    // The controller is looked up at the press, so the button can be built before one exists.
    if (UIController* ui = UIController::Instance()) ui->UIHide();
  });

  Row(kit, content.transform(), top, bottom);

  UIMission& ui = screen.gameObject().AddComponent<UIMission>();
  // These fields must be set while the screen is still inactive: a row copies the coin icon, the
  // animation type and the duration from here once, at its first enable.
  ui._coinCointainerRectTransform = coinContainer;
  ui._coinRectTransform = coinIcon;
  ui._missionContainerRectTransform = &content;
  // An unknown name is logged and leaves the animation type that UIMission starts with.
  std::string animation = Settings::GetString("UIMission", "_coinAnimationType", "SlideToCoinIcon");
  if (animation == "RisingCoin") ui._coinAnimationType = Mission::CoinAnimationType::RisingCoin;
  else if (animation == "OnlyText") ui._coinAnimationType = Mission::CoinAnimationType::OnlyText;
  else if (animation != "SlideToCoinIcon") Debug::LogError("UIMission._coinAnimationType: unknown animation " + animation);
  // The component's own value is the fallback, so the default duration is not repeated here.
  ui._animationDuration = Settings::GetFloat("UIMission", "_animationDuration", ui._animationDuration);
  // The reward coins come from the pool named here; this game has only the one coin kind.
  if (Settings::GetString("UIMission", "_coinTemplate", "Coin") != "Coin")
    Debug::LogError("UIMission._coinTemplate: only the Coin pool holds reward coins");
  // Comes last because waking the screen lets the rows read the parts and settings filled in
  // above.
  screen.gameObject().SetActive(true);
  return ui;
}

// Without a coin view in the HUD both pointers stay null, and the other overload then makes its
// own icon. The view's container can also be found without a child named CoinIcon, in which case
// only the icon is made.
UIMission& Build(Transform& parent, GameObject& hud, float svgScale) {
  RectTransform* container = nullptr;
  RectTransform* icon = nullptr;
  if (UIViewCoin* coins = hud.GetComponentInChildren<UIViewCoin>(true)) {
    container = coins->gameObject().GetComponent<RectTransform>();
    // Looks at direct children only, and the last one with this name is used.
    for (Transform* child : coins->transform().Children())
      if (child->gameObject().Name() == "CoinIcon") icon = child->gameObject().GetComponent<RectTransform>();
  }
  return Build(parent, container, icon, svgScale);
}

// Adds only what the template lacks, so a second call sets the size again but adds no second
// image. Mission::RisingCoin fades the images it finds on the coin, so the picture has to be an
// Image.
void DressRewardCoin(GameObject& coinTemplate, float svgScale) {
  const UiBuilder kit{svgScale, kInk};
  RectTransform& r = coinTemplate.GetComponent<RectTransform>() ? *coinTemplate.GetComponent<RectTransform>()
                                                                 : coinTemplate.AddComponent<RectTransform>();
  r.SetSizeDelta({22, 22});
  // The coin takes no presses, so one in flight does not block the buttons beneath it.
  if (!coinTemplate.GetComponent<Image>()) Plain(r, kit.Art("coin_icon")).SetRaycastTarget(false);
}

}  // namespace jk::MissionPanel
