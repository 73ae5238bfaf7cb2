#pragma once
// One skin of the shop, as the designers set it.
#include <cstdint>
#include <string>

#include "platform/core/Math.h"

namespace jk {

struct Sprite;

struct ShopItemData {
  std::string Title;
  jk::Sprite* Sprite = nullptr;  // the row's picture
  int32_t Price = 0;             // coins
  // The world object of the Special display kind, by template name, and where it stands.
  std::string GameObjectTemplate;
  Vector3 GameObjectPosition;
  // The smoke's two colours: hex digits without the leading "#" (FF8800 or FF8800FF).
  std::string Color1, Color2;
};

}  // namespace jk
