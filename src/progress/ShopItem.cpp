/*
 * Draws one shop row from two sources: title, picture and price come from the skin table, owned
 * and equipped state from the save record, both looked up by the row's sibling position. A tap
 * changes nothing here; it goes to UIShop, which edits the record and has the active rows redraw
 * their state.
 */
#include "progress/ShopItem.h"

#include <string>

#include "game/SaveSeam.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "progress/ShopItemAsset.h"
#include "progress/UIShop.h"

namespace jk {

namespace {

const ShopItemData* Data(int index) {
  return ShopItemAsset::Instance().Find(static_cast<UIShop::ShopItemType>(index));
}

}  // namespace

void ShopItem::Awake() {
  _index = transform().GetSiblingIndex();
  if (_itemButton) _itemButton->OnClick().AddListener([this] { InteractItem(); });
}

// UIShop::Awake makes further rows with Instantiate, so a widget pointer added to the class needs
// its own Remap line here.
void ShopItem::OnCloned(const CloneMap& map) {
  _titleText = map.Remap(_titleText);
  _itemImage = map.Remap(_itemImage);
  _priceText = map.Remap(_priceText);
  _itemInfoText = map.Remap(_itemInfoText);
  _itemButton = map.Remap(_itemButton);
}

void ShopItem::InteractItem() {
  if (UIShop* shop = UIShop::Instance()) shop->InteractItem(_index);
}

void ShopItem::UpdateDisplay() {
  const ShopItemData* d = Data(_index);
  if (!d) return;
  if (_titleText) _titleText->SetText(d->Title);
  if (_itemImage) _itemImage->SetSprite(d->Sprite);
  if (_priceText) _priceText->SetText(std::to_string(d->Price));
}

void ShopItem::UpdateItemInfoDisplay() {
  // The index comes from the hierarchy, not from the record, so it is checked before it reaches
  // the fixed array.
  if (_index < 0 || _index >= SaveGameData::kShopItemCount) return;
  const SaveGameData& r = Save::Data();
  const bool owned = r.OwnShopItemArray[_index];
  if (_priceText)
    if (Transform* group = _priceText->transform().Parent()) group->gameObject().SetActive(!owned);
  if (!_itemInfoText) return;
  if (!owned) _itemInfoText->SetText(_tapToPurchaseConstant);
  else _itemInfoText->SetText(r.CurrentEquippedShopItem == _index ? _equippedConstant : _tapToEquipConstant);
}

}  // namespace jk
