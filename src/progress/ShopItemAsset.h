#pragma once
// The skin table, read from data/shop_item_asset.json and reached through the asset
// registry. Entries run from ShopItem1 without gaps, one page of the shop each.
#include <map>
#include <optional>
#include <nlohmann/json.hpp>
#include <string>

#include "progress/ShopItemData.h"
#include "progress/UIShop.h"

namespace jk {

class ShopItemAsset {
 public:
  // The game's one table, filled as the crossing is built.
  static ShopItemAsset& Instance();

  std::map<UIShop::ShopItemType, ShopItemData> ShopItemDictionary;

  const ShopItemData* Find(UIShop::ShopItemType t) const;
  // The last skin of the unbroken run from ShopItem1, or nothing for an empty table.
  std::optional<UIShop::ShopItemType> LastContiguous() const;

  // All or nothing: on the first bad value *out is left empty and *error names the file,
  // the member and what was wrong with it. Pictures are rasterised svgScale times finer
  // than the canvas.
  static bool FromJson(const nlohmann::json& doc, const std::string& fileName, float svgScale, ShopItemAsset* out,
                       std::string* error);
  static bool LoadFile(const std::string& path, float svgScale, ShopItemAsset* out, std::string* error);
};

}  // namespace jk
