/*
 * Runs the skin shop: Awake builds the rows, Display and Hide bring the screen up and put it away,
 * and InteractItem buys or equips. A tap arrives from ShopItem with its index, changes the shared
 * save record, and the rows are then redrawn from that record. Equipping also notifies
 * InputController. Display borrows the coin counter and Hide gives it back, so the two belong
 * together.
 */
#include "progress/UIShop.h"

#include <nlohmann/json.hpp>

#include "ads/AnalyticsController.h"
#include "game/GameController.h"
#include "game/InputController.h"
#include "game/SaveSeam.h"
#include "platform/core/Dump.h"
#include "platform/core/GameObject.h"
#include "debug/Debug.h"
#include "platform/core/Trace.h"
#include "platform/ui/RectTransform.h"
#include "progress/ShopItem.h"
#include "progress/ShopItemAsset.h"
#include "ui/UIInfo.h"
#include "ui/animation/UIScrollRectSnapScroll.h"

namespace jk {

// Enum values start at 0 but names at 1, hence the added one; TypeByName takes it off again.
std::string UIShop::Name(ShopItemType t) { return "ShopItem" + std::to_string(static_cast<int>(t) + 1); }

std::optional<UIShop::ShopItemType> UIShop::TypeByName(std::string_view name) {
  constexpr std::string_view prefix = "ShopItem";
  // At most two digits may follow the prefix, which keeps n at 99 or less. "ShopItem12" makes n 1,
  // then 12, and returns the value 11; "ShopItem0", "ShopItem07" and "ShopItem51" all give
  // nothing.
  if (name.substr(0, prefix.size()) != prefix || name.size() == prefix.size() || name.size() > prefix.size() + 2)
    return std::nullopt;
  int n = 0;
  for (char c : name.substr(prefix.size())) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  if (n < 1 || n > kShopItemTypeCount || name[prefix.size()] == '0') return std::nullopt;
  return static_cast<ShopItemType>(n - 1);
}

void UIShop::Awake() {
  UIScreen::Awake();
  // The first shop to wake keeps the static pointer; OnDestroy clears it only for that same
  // object.
  if (!_instance) _instance = this;
  if (!_shopItemContainerTransform) {
    Debug::LogError("UIShop: no shop item container");
    return;
  }
  // One row is laid out in the scene; the rest are its copies, one per further skin.
  Transform& content = _shopItemContainerTransform->transform();
  // Copies are made only from a single laid-out row, so a scene that already holds several keeps
  // them as they are. With the last type at ShopItem2, whose value is 1, the loop runs once and
  // adds "Shop Item (2)".
  if (content.ChildCount() == 1 && content.GetChild(0)->gameObject().GetComponent<ShopItem>()) {
    GameObject& row = content.GetChild(0)->gameObject();
    for (int i = 1; i <= static_cast<int>(_lastShopItemType); ++i) {
      std::string name = "Shop Item (" + std::to_string(i + 1) + ")";
      GameObject::Instantiate(row, &content, &name);
    }
  }
  _shopItemArray.clear();
  for (Transform* child : content.Children())
    if (ShopItem* item = child->gameObject().GetComponent<ShopItem>()) _shopItemArray.push_back(item);
  RegisterDump();
}

void UIShop::Start() { FindSnapScroll(); }

void UIShop::OnDestroy() {
  if (_instance != this) return;
  _instance = nullptr;
  // The section's callback captures this shop, so it must be gone before the object is.
  Dump::UnregisterSection("shop");
}

void UIShop::FindSnapScroll() {
  // A pager once found is kept, so the repeated calls from Start, Display and Hide search again
  // only while there is none.
  if (!_uiScrollRectSnapScroll) _uiScrollRectSnapScroll = gameObject().GetComponentInChildren<UIScrollRectSnapScroll>(true);
}

void UIShop::Display(bool displayUIBackground) {
  DisplaySteps(displayUIBackground);
  FindSnapScroll();
  // Rows inactive in the hierarchy are skipped by the update, so it has to follow the steps that
  // bring the screen up.
  UpdateAllDisplay();
  // The balance sits on the game screen, which is away while this one is up.
  _coinCounter.Lend(_coinContainerRectTransform, transform());
  AnalyticsController::CustomEvent("UIShop");
}

void UIShop::Hide(bool hideUIBackground) {
  HideSteps(hideUIBackground);
  _coinCounter.GiveBack();
  FindSnapScroll();
  if (_uiScrollRectSnapScroll) {
    // Back to the first page, so the next opening does not start where the player left off.
    _uiScrollRectSnapScroll->SetPageNoAnimation(0);
    _uiScrollRectSnapScroll->ButtonPageCheck();
  }
  HideAllSpecialShopItem();
}

void UIShop::UpdateAllDisplay() {
  for (ShopItem* item : _shopItemArray) {
    if (!item->gameObject().ActiveInHierarchy()) continue;
    item->UpdateDisplay();
    item->UpdateItemInfoDisplay();
  }
  EquipShopItem();
  DisplaySpecialShopItem();
}

void UIShop::UpdateAllItemInfoDisplay() {
  for (ShopItem* item : _shopItemArray)
    if (item->gameObject().ActiveInHierarchy()) item->UpdateItemInfoDisplay();
}

void UIShop::EquipShopItem() {
  if (InputController* input = InputController::Instance()) input->EquipShopItem();
}

void UIShop::DisplaySpecialShopItem() {}
void UIShop::HideAllSpecialShopItem() {}

void UIShop::InteractItem(int index) {
  // The index must fit both the rows this shop offers and the ownership array in the record.
  if (index < 0 || index > static_cast<int>(_lastShopItemType) || index >= SaveGameData::kShopItemCount) return;
  const ShopItemType type = static_cast<ShopItemType>(index);
  const ShopItemData* d = ShopItemAsset::Instance().Find(type);
  if (!d) {
    Debug::LogError("UIShop: no data for " + Name(type));
    return;
  }
  SaveGameData& r = Save::Data();
  if (!r.OwnShopItemArray[index]) {
    // A balance equal to the price is enough; only a smaller one is refused, with the record left
    // untouched.
    if (r.Coin < d->Price) {
      Trace::Event("shop", {{"action", "refused"}, {"skin", Name(type)}, {"price", d->Price}, {"coins", r.Coin}});
      UIController* ui = UIController::Instance();
      if (ui && ui->GetUIInfo()) ui->GetUIInfo()->FailedShopItemPurchase();
      return;
    }
    // Ownership is set before the coins go, so the save in the branch without a GameController
    // writes both changes together.
    r.OwnShopItemArray[index] = true;
    if (GameController* gc = GameController::Instance()) {
      gc->RemoveCoin(d->Price, 0.2f);
    } else {
      r.Coin -= d->Price;
      Save::SaveGame();
    }
    UpdateAllItemInfoDisplay();
    // The count includes the starting skin: from a new record the first purchase makes 2 and
    // reports a single buy, the second makes 3 and reports multiple.
    int owned = 0;
    for (bool o : r.OwnShopItemArray) owned += o;
    Trace::Event("shop", {{"action", "buy"}, {"skin", Name(type)}, {"price", d->Price}, {"coins", r.Coin}});
    AnalyticsController::CustomEvent(owned >= 3 ? "UIShopItemMultipleBought" : "UIShopItemBought");
    // Buying does not equip; that takes another tap, which then finds the skin owned.
    return;
  }
  // A tap on the skin already worn ends here, without a save or a trace event.
  if (r.CurrentEquippedShopItem == index) return;
  r.CurrentEquippedShopItem = index;
  Save::SaveGame();
  UpdateAllItemInfoDisplay();
  Trace::Event("shop", {{"action", "equip"}, {"skin", Name(type)}});
  EquipShopItem();
}

void UIShop::RegisterDump() {
  // The record and rows are read when the callback runs, not at registration, so a dump shows the
  // state of that moment.
  Dump::RegisterSection("shop", [this](nlohmann::ordered_json& out) {
    const SaveGameData& r = Save::Data();
    nlohmann::ordered_json shop;
    auto owned = nlohmann::ordered_json::array();
    for (int i = 0; i < SaveGameData::kShopItemCount; ++i)
      if (r.OwnShopItemArray[i]) owned.push_back(Name(static_cast<ShopItemType>(i)));
    shop["owned"] = std::move(owned);
    shop["equipped"] = Name(static_cast<ShopItemType>(r.CurrentEquippedShopItem));
    shop["page"] = _uiScrollRectSnapScroll ? _uiScrollRectSnapScroll->CurrentPage() : 0;
    shop["rows"] = static_cast<int>(_shopItemArray.size());
    out["shop"] = std::move(shop);
  });
}

}  // namespace jk
