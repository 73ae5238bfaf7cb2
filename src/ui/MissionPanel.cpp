#include "ui/MissionPanel.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/tween/Ease.h"
#include "ui/Mission.h"
#include "ui/UIAnimator.h"
#include "ui/UIController.h"
#include "ui/UIMission.h"
#include "ui/UIViewCoin.h"
#include "ui/animation/UIRectTransformScaleAnimator.h"

namespace jk::MissionPanel {

namespace {

const Color kInk{0.122f, 0.141f, 0.157f, 1};    // #1F2428, text on panels
const Color kMuted{0.42f, 0.45f, 0.5f, 1};
const Color kPrimary{1, 0.624f, 0.11f, 1};      // #FF9F1C
const Color kSecondary{0.18f, 0.769f, 0.714f, 1};  // #2EC4B6
const Color kPanel{1, 0.973f, 0.925f, 1};       // #FFF8EC
const Color kWarning{0.85f, 0.23f, 0.15f, 1};

struct Kit {
  float svgScale;

  Sprite* Art(const std::string& name, float border = 0) const {
    Sprite* s = AssetLibrary::Instance().GetSprite("art/ui/" + name + ".svg", svgScale, 1);
    if (s && border > 0 && s->border[0] == 0)
      for (float& b : s->border) b = border * svgScale;
    return s;
  }
};

RectTransform& Ui(const std::string& name, Transform& parent) {
  return GameObject::Create(name, &parent).AddComponent<RectTransform>();
}

void Place(RectTransform& r, Vector2 anchorMin, Vector2 anchorMax, Vector2 offsetMin, Vector2 offsetMax) {
  r.SetAnchors(anchorMin, anchorMax);
  r.SetOffsetMin(offsetMin);
  r.SetOffsetMax(offsetMax);
}

Text& Label(const std::string& name, Transform& parent, const std::string& text, float size, TextAnchor align,
            Color color, bool bold = false) {
  RectTransform& r = Ui(name, parent);
  Place(r, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  Text& t = r.gameObject().AddComponent<Text>();
  t.SetText(text);
  t.SetFontSize(size);
  t.SetAlignment(align);
  t.SetColor(color);
  t.SetRaycastTarget(false);
  if (bold) t.SetFontStyle(Text::FontStyle::Bold);
  return t;
}

Image& Picture(RectTransform& r, Sprite* sprite, Color color = Color::White(), bool sliced = false) {
  Image& i = r.gameObject().AddComponent<Image>();
  i.SetSprite(sprite);
  i.SetColor(color);
  if (sliced) i.SetType(Image::Type::Sliced);
  return i;
}

// The template row; UIMission clones it once per playable mission.
Mission& Row(const Kit& kit, Transform& content, RectTransform& top, RectTransform& bottom) {
  RectTransform& row = Ui("Mission", content);
  row.gameObject().AddComponent<LayoutElement>().SetPreferredHeight(kRowHeight);

  RectTransform& body = Ui("ClaimReward", row.transform());
  Place(body, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  Image& bodyImage = Picture(body, kit.Art("panel", 24), Color::White(), true);
  bodyImage.SetPixelsPerUnitMultiplier(2);
  Button& button = body.gameObject().AddComponent<Button>();
  button.SetTargetGraphic(&bodyImage);

  Text& content_ = Label("ContentText", body.transform(), "", 14, TextAnchor::LowerLeft, kInk, true);
  Place(content_.rectTransform(), {0, 0.42f}, {0.7f, 1}, {16, 0}, {0, -6});
  Text& counter = Label("CounterText", body.transform(), "0/0", 14, TextAnchor::UpperLeft, kMuted);
  Place(counter.rectTransform(), {0, 0}, {0.7f, 0.42f}, {16, 6}, {0, -3});

  RectTransform& reward = Ui("RewardContainerGameObject", body.transform());
  Place(reward, {0.68f, 0.5f}, {1, 1}, {0, -2}, {-14, -8});
  RectTransform& coin = Ui("CoinRectTransform", reward.transform());
  coin.SetAnchors({0, 0.5f}, {0, 0.5f});
  coin.SetSizeDelta({22, 22});
  coin.SetAnchoredPosition({14, 0});
  Picture(coin, kit.Art("coin_icon")).SetRaycastTarget(false);
  Text& amount = Label("CoinRewardText", reward.transform(), "0", 18, TextAnchor::MiddleRight, kInk, true);
  Place(amount.rectTransform(), {0, 0}, {1, 1}, {28, 0}, {0, 0});

  RectTransform& status = Ui("Status", body.transform());
  Place(status, {0.6f, 0}, {1, 0.5f}, {0, 8}, {-14, 2});
  Text& tap = Label("TapToClaimTextGameObject", status.transform(), "Tap to claim!", 14, TextAnchor::MiddleRight,
                    kPrimary, true);
  auto& pulse = tap.gameObject().AddComponent<UIRectTransformScaleAnimator>();
  pulse._animationScale = {1.08f, 1.08f};
  pulse._duration = 0.4f;
  pulse._nextAnimationDelay = 0.3f;
  Text& incomplete = Label("IncompleteText", status.transform(), "Not yet!", 14, TextAnchor::MiddleRight, kWarning, true);
  Text& claimed = Label("ClaimedTextGameObject", body.transform(), "Claimed", 18, TextAnchor::MiddleRight, kSecondary,
                        true);
  Place(claimed.rectTransform(), {0.6f, 0}, {1, 1}, {0, 0}, {-16, 0});

  RectTransform& locked = Ui("LockedBackgroundGameObject", row.transform());
  Place(locked, {0, 0}, {1, 1}, {2, 3}, {-2, -2});
  Picture(locked, kit.Art("panel", 24), Color{0.12f, 0.14f, 0.16f, 0.9f}, true).SetPixelsPerUnitMultiplier(2);
  RectTransform& lockImage = Ui("LockedImageGameObject", locked.transform());
  lockImage.SetSizeDelta({36, 36});
  Picture(lockImage, kit.Art("lock")).SetRaycastTarget(false);
  Text& info = Label("LockedInfoTextGameObject", locked.transform(), "Finish the mission above to unlock", 14,
                     TextAnchor::MiddleCenter, Color::White(), true);
  Place(info.rectTransform(), {0, 0}, {1, 1}, {12, 0}, {-12, 0});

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
  m._topBoundary = &top;
  m._bottomBoundary = &bottom;
  return m;
}

Ease EaseSetting(const char* field, Ease fallback) {
  auto e = Eases::Parse(Settings::GetString("UIAnimator", field, std::string(Eases::Name(fallback))));
  return e ? *e : fallback;
}

}  // namespace

UIMission& Build(Transform& parent, RectTransform* coinContainer, RectTransform* coinIcon, float svgScale) {
  Kit kit{svgScale};
  RectTransform& screen = Ui("UIMission", parent);
  Place(screen, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  // Nothing wakes until the whole screen is built: the rows read their parts when they wake.
  screen.gameObject().SetActive(false);
  // The same entry and exit as every other screen.
  auto& animator = screen.gameObject().AddComponent<UIAnimator>();
  UIAnimator::ParseDisplayAnimation(Settings::GetString("UIAnimator", "_displayAnimation", "ScaleSmallToNormalAtCenter"),
                                    &animator._displayAnimation);
  UIAnimator::ParseHideAnimation(Settings::GetString("UIAnimator", "_hideAnimation", "ScaleNormalToSmallAtCenter"),
                                 &animator._hideAnimation);
  animator._displayEase = EaseSetting("_displayEase", Ease::OutBack);
  animator._hideEase = EaseSetting("_hideEase", Ease::OutBack);
  animator._displayDuration = Settings::GetFloat("UIAnimator", "_displayDuration", 0.14f);
  animator._hideDuration = Settings::GetFloat("UIAnimator", "_hideDuration", 0.09f);

  // The panel that the screen animator moves is the screen's first child.
  RectTransform& panel = Ui("MissionPanel", screen.transform());
  Place(panel, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  Picture(panel, nullptr, kPanel);

  RectTransform& header = Ui("Header", panel.transform());
  Place(header, {0, 1}, {1, 1}, {0, -64}, {0, 0});
  Picture(header, kit.Art("panel_header", 16), Color::White(), true).SetRaycastTarget(false);
  // Left-aligned: the coin counter takes the header's right end.
  Text& title = Label("Title", header.transform(), "Missions", 26, TextAnchor::MiddleLeft, Color::White(), true);
  Place(title.rectTransform(), {0, 0}, {1, 1}, {20, 4}, {-120, 0});

  if (!coinIcon) {
    RectTransform& coins = Ui("CoinContainer", header.transform());
    Place(coins, {1, 0}, {1, 1}, {-56, 12}, {-16, -12});
    RectTransform& icon = Ui("CoinRectTransform", coins.transform());
    Place(icon, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Picture(icon, kit.Art("coin_icon")).SetPreserveAspect(true);
    coinIcon = &icon;
  }

  RectTransform& view = Ui("MissionScrollRect", panel.transform());
  Place(view, {0, 0}, {1, 1}, {10, 72}, {-10, -72});
  view.gameObject().AddComponent<Image>().SetColor({1, 1, 1, 0});  // catches drags between rows
  view.gameObject().AddComponent<RectMask2D>();
  ScrollRect& scroll = view.gameObject().AddComponent<ScrollRect>();
  scroll.SetHorizontal(false);
  scroll.SetMovementType(ScrollRect::MovementType::Elastic);

  RectTransform& content = Ui("MissionContainerRectTransform", view.transform());
  content.SetAnchors({0, 1}, {1, 1});
  content.SetPivot({0.5f, 1});
  content.SetSizeDelta({0, 0});
  content.SetAnchoredPosition({0, 0});
  auto& column = content.gameObject().AddComponent<VerticalLayoutGroup>();
  column.SetPadding({4, 4, 6, 6});
  column.SetSpacing(kRowSpacing);
  column.SetChildForceExpandHeight(false);
  content.gameObject().AddComponent<ContentSizeFitter>().SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  scroll.SetContent(&content);

  // A row's centre must lie within half a row of the window's edges, so a row that is cut
  // by the edge (even half of it) does not take taps.
  RectTransform& top = Ui("TopBoundary", view.transform());
  top.SetAnchors({0.5f, 1}, {0.5f, 1});
  top.SetSizeDelta({0, 0});
  top.SetAnchoredPosition({0, -kRowHeight / 2});
  RectTransform& bottom = Ui("BottomBoundary", view.transform());
  bottom.SetAnchors({0.5f, 0}, {0.5f, 0});
  bottom.SetSizeDelta({0, 0});
  bottom.SetAnchoredPosition({0, kRowHeight / 2});

  RectTransform& back = Ui("UIHide", panel.transform());
  back.SetAnchors({0.5f, 0}, {0.5f, 0});
  back.SetSizeDelta({160, 48});
  back.SetAnchoredPosition({0, 36});
  Image& backImage = Picture(back, kit.Art("button_secondary", 20), Color::White(), true);
  backImage.SetPixelsPerUnitMultiplier(2);
  Button& backButton = back.gameObject().AddComponent<Button>();
  backButton.SetTargetGraphic(&backImage);
  backButton.OnClick().AddPersistentListener([] {
    if (UIController* ui = UIController::Instance()) ui->UIHide();
  });
  Label("Text", back.transform(), "Back", 20, TextAnchor::MiddleCenter, Color::White(), true);

  Row(kit, content.transform(), top, bottom);

  UIMission& ui = screen.gameObject().AddComponent<UIMission>();
  ui._coinCointainerRectTransform = coinContainer;
  ui._coinRectTransform = coinIcon;
  ui._missionContainerRectTransform = &content;
  std::string animation = Settings::GetString("UIMission", "_coinAnimationType", "SlideToCoinIcon");
  if (animation == "RisingCoin") ui._coinAnimationType = Mission::CoinAnimationType::RisingCoin;
  else if (animation == "OnlyText") ui._coinAnimationType = Mission::CoinAnimationType::OnlyText;
  else if (animation != "SlideToCoinIcon") Log::Error("UIMission._coinAnimationType: unknown animation " + animation);
  ui._animationDuration = Settings::GetFloat("UIMission", "_animationDuration", ui._animationDuration);
  // The reward coins come from the pool named here; this game has only the one coin kind.
  if (Settings::GetString("UIMission", "_coinTemplate", "Coin") != "Coin")
    Log::Error("UIMission._coinTemplate: only the Coin pool holds reward coins");
  screen.gameObject().SetActive(true);
  return ui;
}

UIMission& Build(Transform& parent, GameObject& hud, float svgScale) {
  RectTransform* container = nullptr;
  RectTransform* icon = nullptr;
  if (UIViewCoin* coins = hud.GetComponentInChildren<UIViewCoin>(true)) {
    container = coins->gameObject().GetComponent<RectTransform>();
    for (Transform* child : coins->transform().Children())
      if (child->gameObject().Name() == "CoinIcon") icon = child->gameObject().GetComponent<RectTransform>();
  }
  return Build(parent, container, icon, svgScale);
}

void DressRewardCoin(GameObject& coinTemplate, float svgScale) {
  Kit kit{svgScale};
  RectTransform& r = coinTemplate.GetComponent<RectTransform>() ? *coinTemplate.GetComponent<RectTransform>()
                                                                 : coinTemplate.AddComponent<RectTransform>();
  r.SetSizeDelta({22, 22});
  if (!coinTemplate.GetComponent<Image>()) Picture(r, kit.Art("coin_icon")).SetRaycastTarget(false);
}

}  // namespace jk::MissionPanel
