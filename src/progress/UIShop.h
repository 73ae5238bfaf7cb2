#pragma once
// The skin shop: one page per skin in a pager, a tap on the page buys the skin when the
// coins suffice or equips one already owned. Ownership and the equipped skin live in the
// save record; the cars read the equipped skin's smoke colours when they are set up.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/LentGroup.h"
#include "ui/UIScreen.h"

namespace jk {

class RectTransform;
class ShopItem;
class Transform;
class UIScrollRectSnapScroll;

class UIShop : public ComponentOf<UIShop, UIScreen> {
 public:
  enum class ShopItemType : int32_t {
    ShopItem1 = 0, ShopItem2, ShopItem3, ShopItem4, ShopItem5, ShopItem6, ShopItem7, ShopItem8,
    ShopItem9, ShopItem10, ShopItem11, ShopItem12, ShopItem13, ShopItem14, ShopItem15, ShopItem16,
    ShopItem17, ShopItem18, ShopItem19, ShopItem20, ShopItem21, ShopItem22, ShopItem23, ShopItem24,
    ShopItem25, ShopItem26, ShopItem27, ShopItem28, ShopItem29, ShopItem30, ShopItem31, ShopItem32,
    ShopItem33, ShopItem34, ShopItem35, ShopItem36, ShopItem37, ShopItem38, ShopItem39, ShopItem40,
    ShopItem41, ShopItem42, ShopItem43, ShopItem44, ShopItem45, ShopItem46, ShopItem47, ShopItem48,
    ShopItem49, ShopItem50
  };
  static constexpr int kShopItemTypeCount = 50;
  enum class ShopItemDisplayType : int32_t { Normal = 0, Special = 1 };

  static UIShop* Instance() { return _instance; }
  static std::string Name(ShopItemType t);  // "ShopItem3"
  static std::optional<ShopItemType> TypeByName(std::string_view name);

  void Display(bool displayUIBackground) override;
  void Hide(bool hideUIBackground) override;
  UIController::UIType Type() const override { return UIController::UIType::Shop; }

  void InteractItem(int index);
  void UpdateAllDisplay();
  void EquipShopItem();
  // The world objects behind the list belong to the Special display kind, which this game
  // does not use: with Normal rows both have nothing to do.
  void DisplaySpecialShopItem();
  void HideAllSpecialShopItem();

  ShopItemDisplayType ShopItemDisplay() const { return _shopItemDisplay; }
  ShopItemType LastShopItemType() const { return _lastShopItemType; }
  const std::vector<ShopItem*>& ShopItemArray() const { return _shopItemArray; }
  UIScrollRectSnapScroll* SnapScroll() const { return _uiScrollRectSnapScroll; }

  // Editor-set.
  RectTransform* _shopItemContainerTransform = nullptr;
  Transform* _worldContainerTransform = nullptr;
  ShopItemDisplayType _shopItemDisplay = ShopItemDisplayType::Normal;
  ShopItemType _lastShopItemType = ShopItemType::ShopItem2;
  // The coin counter shown on this screen (another screen's), brought to the front.
  RectTransform* _coinContainerRectTransform = nullptr;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void UpdateAllItemInfoDisplay();
  void FindSnapScroll();
  void RegisterDump();

  static inline UIShop* _instance = nullptr;
  UIScrollRectSnapScroll* _uiScrollRectSnapScroll = nullptr;
  std::vector<ShopItem*> _shopItemArray;
  LentGroup _coinCounter;
};

}  // namespace jk
