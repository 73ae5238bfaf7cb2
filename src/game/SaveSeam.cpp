#include "game/SaveSeam.h"

#include "progress/SaveGameController.h"

namespace jk::Save {

namespace {
SaveGameData& Loose() {
  static SaveGameData record;
  return record;
}
}  // namespace

SaveGameData& Data() {
  SaveGameController* c = SaveGameController::Instance();
  return c ? c->SaveGameData() : Loose();
}

void SaveGame() {
  if (SaveGameController* c = SaveGameController::Instance()) c->SaveGame();
}

std::string EquippedShopItemName() { return "ShopItem" + std::to_string(Data().CurrentEquippedShopItem + 1); }

void ResetForTests() { Loose() = SaveGameData{}; }

}  // namespace jk::Save
