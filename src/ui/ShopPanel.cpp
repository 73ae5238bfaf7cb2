/*
 * Assembles the skin shop as a tree of UI objects and returns the UIShop component that runs it.
 * Build puts a header at the top, a button bar at the bottom and a sideways scroll view between
 * them, then calls Row to place one template page in the scroll content. The pager and the shop
 * reach those parts through raw pointers, which Build fills in while the screen is inactive.
 * Switching the screen on is the last step before returning.
 */
#include "ui/ShopPanel.h"

#include <string>

#include "platform/core/GameObject.h"
#include "debug/Debug.h"
#include "platform/core/Settings.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "progress/ShopItem.h"
#include "progress/ShopItemAsset.h"
#include "progress/UIShop.h"
#include "ui/UIController.h"
#include "ui/UIViewCoin.h"
#include "ui/UiBuilder.h"
#include "ui/animation/UIScrollRectSnapScroll.h"

namespace jk::ShopPanel {

namespace {

const Color kInk{0.122f, 0.141f, 0.157f, 1};       // #1F2428, text on panels
const Color kPrimary{1, 0.624f, 0.11f, 1};         // #FF9F1C
const Color kPanel{1, 0.973f, 0.925f, 1};          // #FFF8EC
const Color kSecondary{0.18f, 0.769f, 0.714f, 1};  // #2EC4B6

// The template page: the whole card is the skin's button.
void Row(const UiBuilder& kit, Transform& content) {
  RectTransform& row = kit.Ui("Shop Item", content);
  row.SetAnchors({0.5f, 0}, {0.5f, 1});
  row.SetSizeDelta({100, 0});
  RectTransform& card = kit.Ui("InteractItem", row.transform());
  kit.Stretch(card, {10, 4});
  Image& cardImage = kit.Sliced(card, "panel", 24);
  cardImage.SetPixelsPerUnitMultiplier(2);
  Button& button = card.gameObject().AddComponent<Button>();
  button.SetTargetGraphic(&cardImage);

  Text& title = kit.Label("TitleText", card.transform(), "", 22, TextAnchor::MiddleCenter, kInk, true);
  // The card is cut into bands that must not overlap. From the top, the title takes 14 to 58 and
  // the picture starts at 62. From the bottom, the info line takes 22 to 56, the price group 62 to
  // 94 (32 high around 78, with a centred pivot) and the picture ends at 104. Changing one height
  // means moving its neighbours.
  kit.Place(title.rectTransform(), {0, 1}, {1, 1}, {12, -58}, {-12, -14});
  RectTransform& picture = kit.Ui("ItemImage", card.transform());
  kit.Place(picture, {0, 0}, {1, 1}, {18, 104}, {-18, -62});
  Image& image = picture.gameObject().AddComponent<Image>();
  image.SetPreserveAspect(true);
  // The picture takes no pointer hits, which leaves them to the card image that the button uses as
  // its target.
  image.SetRaycastTarget(false);

  RectTransform& price = kit.Ui("PriceGroup", card.transform());
  price.SetAnchors({0.5f, 0}, {0.5f, 0});
  price.SetSizeDelta({140, 32});
  price.SetAnchoredPosition({0, 78});
  RectTransform& coin = kit.Ui("CoinIcon", price.transform());
  coin.SetAnchors({0, 0.5f}, {0, 0.5f});
  coin.SetSizeDelta({26, 26});
  coin.SetAnchoredPosition({30, 0});
  kit.Picture(coin, "coin_icon").SetRaycastTarget(false);
  Text& priceText = kit.Label("PriceText", price.transform(), "0", 22, TextAnchor::MiddleLeft, kInk, true);
  // The coin is 26 wide around x 30, so it ends at 43; the text starts at 50 to stay clear of it.
  kit.Place(priceText.rectTransform(), {0, 0}, {1, 1}, {50, 0}, {0, 0});

  Text& info = kit.Label("ItemInfoText", card.transform(), "", 17, TextAnchor::MiddleCenter, kPrimary, true);
  kit.Place(info.rectTransform(), {0, 0}, {1, 0}, {12, 22}, {-12, 56});

  // The component sits on the row, not on the card, and points only at parts inside that same row.
  // The texts set above are placeholders.
  ShopItem& item = row.gameObject().AddComponent<ShopItem>();
  item._titleText = &title;
  item._itemImage = &image;
  item._priceText = &priceText;
  item._itemInfoText = &info;
  item._itemButton = &button;
}

}  // namespace

UIShop& Build(Transform& parent, GameObject& hud, float svgScale) {
  const UiBuilder kit{svgScale, kInk};
  RectTransform& screen = kit.Ui("UIShop", parent);
  kit.Stretch(screen);
  // Nothing wakes until the whole screen is built: the shop copies its row as it wakes.
  screen.gameObject().SetActive(false);
  UiBuilder::ScreenAnimator(screen.gameObject());

  RectTransform& panel = kit.Ui("ShopPanel", screen.transform());
  kit.Stretch(panel);
  panel.gameObject().AddComponent<Image>().SetColor(kPanel);

  RectTransform& header = kit.Ui("Header", panel.transform());
  kit.Place(header, {0, 1}, {1, 1}, {0, -64}, {0, 0});
  kit.Sliced(header, "panel_header", 16).SetRaycastTarget(false);
  // Left-aligned: the coin counter takes the header's right end.
  Text& title = kit.Label("Title", header.transform(), Settings::GetString("Texts", "ShopTitle", "Skins"), 26,
                          TextAnchor::MiddleLeft, Color::White(), true);
  kit.Place(title.rectTransform(), {0, 0}, {1, 1}, {20, 4}, {-120, 0});

  RectTransform& view = kit.Ui("ShopScrollRect", panel.transform());
  // Keeps 90 free at the bottom for the bar and 72 at the top: the header's 64 plus a gap of 8.
  kit.Place(view, {0, 0}, {1, 1}, {6, 90}, {-6, -72});
  view.gameObject().AddComponent<Image>().SetColor({1, 1, 1, 0});  // catches drags between cards
  view.gameObject().AddComponent<RectMask2D>();
  ScrollRect& scroll = view.gameObject().AddComponent<ScrollRect>();
  scroll.SetVertical(false);
  scroll.SetInertia(false);  // the pager glides to a page on its own
  scroll.SetMovementType(ScrollRect::MovementType::Elastic);
  RectTransform& content = kit.Ui("ShopItemContainerTransform", view.transform());
  // The content has no width and sits at the view's centre, so the template page, centred on it in
  // turn, starts in the middle of the view.
  content.SetAnchors({0.5f, 0}, {0.5f, 1});
  content.SetSizeDelta({0, 0});
  scroll.SetContent(&content);
  Row(kit, content.transform());

  RectTransform& bar = kit.Ui("Bar", panel.transform());
  kit.Place(bar, {0, 0}, {1, 0}, {0, 0}, {0, 90});
  // Added before the buttons because both PageButton calls are passed the addresses of its image
  // fields.
  auto& pager = view.gameObject().AddComponent<UIScrollRectSnapScroll>();
  pager._previousPageButton = &kit.PageButton("PreviousPage", bar.transform(), "arrow_previous", {0, 0.5f}, {44, 0},
                                              {56, 56}, &pager._previousPageButtonChildImage);
  pager._nextPageButton = &kit.PageButton("NextPage", bar.transform(), "arrow_next", {1, 0.5f}, {-44, 0}, {56, 56},
                                          &pager._nextPageButtonChildImage);
  // Both listeners hold the pager by reference, so it has to live as long as the buttons that call
  // it.
  pager._previousPageButton->OnClick().AddPersistentListener([&pager] { pager.PreviousPage(); });
  pager._nextPageButton->OnClick().AddPersistentListener([&pager] { pager.NextPage(); });

  Button& back = kit.ActionButton("UIHide", bar.transform(), "Back", ButtonRole::Main);
  back.rectTransform().SetSizeDelta({140, 48});
  // The controller is looked up at each click, not captured here, so it need not exist yet while
  // the shop is being built.
  back.OnClick().AddPersistentListener([] {
    if (UIController* ui = UIController::Instance()) ui->UIHide();
  });

  UIShop& shop = screen.gameObject().AddComponent<UIShop>();
  shop._shopItemContainerTransform = &content;
  // Without a coin counter under hud the field keeps its default and the build goes on.
  if (UIViewCoin* coins = hud.GetComponentInChildren<UIViewCoin>(true))
    shop._coinContainerRectTransform = coins->gameObject().GetComponent<RectTransform>();
  // Another value is only reported; it changes nothing in what is built.
  if (Settings::GetString("UIShop", "_shopItemDisplay", "Normal") != "Normal")
    Debug::LogError("UIShop._shopItemDisplay: only Normal is available; the pages show their pictures");
  // As many pages as the table holds from the first skin on, up to the designers' last.
  auto last = UIShop::TypeByName(Settings::GetString("UIShop", "_lastShopItemType", "ShopItem2"));
  // The lower of two limits wins. With ShopItem5 configured and a table that runs to ShopItem3,
  // the shop ends at ShopItem3; with a table that runs to ShopItem9 it stays at ShopItem5.
  auto table = ShopItemAsset::Instance().LastContiguous();
  if (!last) Debug::LogError("UIShop._lastShopItemType: not a skin name (ShopItem1 to ShopItem50)");
  // A name that cannot be read counts as ShopItem2, which the table can still lower below.
  shop._lastShopItemType = last.value_or(UIShop::ShopItemType::ShopItem2);
  // Tested first because the next branch dereferences table.
  if (!table) {
    Debug::LogError("UIShop: the skin table is empty");
    shop._lastShopItemType = UIShop::ShopItemType::ShopItem1;
  } else if (*table < shop._lastShopItemType) {
    Debug::LogError("UIShop._lastShopItemType: the skin table ends at " + UIShop::Name(*table));
    shop._lastShopItemType = *table;
  }
  // Has to follow the last assignment to shop, or it would wake without its container and its last
  // skin.
  screen.gameObject().SetActive(true);
  return shop;
}

}  // namespace jk::ShopPanel
