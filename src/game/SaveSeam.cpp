/*
 * Routes access to the save controller, or to a static spare record when there is none; saving
 * then does nothing, and ResetForTests clears only the spare.
 */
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


void ResetForTests() { Loose() = SaveGameData{}; }

}  // namespace jk::Save
