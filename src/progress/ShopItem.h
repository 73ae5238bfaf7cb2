#pragma once
// One page of the shop: the skin's title, picture and price, and what a tap on it does
// now (buy, equip, or nothing for the equipped skin). Its place in the list is its skin.
#include "platform/core/Component.h"

namespace jk {

class Button;
class Image;
class Text;

class ShopItem : public ComponentOf<ShopItem> {
 public:
  static constexpr const char* _equippedConstant = "EQUIPPED";
  static constexpr const char* _tapToEquipConstant = "TAP TO EQUIP";
  static constexpr const char* _tapToPurchaseConstant = "TAP TO PURCHASE";

  void InteractItem();
  void UpdateDisplay();
  void UpdateItemInfoDisplay();
  Image* ItemImage() const { return _itemImage; }
  int Index() const { return _index; }

  // Editor-set.
  Text* _titleText = nullptr;
  Image* _itemImage = nullptr;
  Text* _priceText = nullptr;  // its parent is the price group
  Text* _itemInfoText = nullptr;
  Button* _itemButton = nullptr;

 protected:
  void Awake() override;
  void OnCloned(const CloneMap& map) override;

 private:
  int _index = 0;
};

}  // namespace jk
