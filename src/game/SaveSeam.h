#pragma once
// The round's view of the save record: the save controller's record when one is in the
// scene, else a record of the run's own (unit tests that build only a part of the crossing).
#include <string>

#include "progress/SaveGameData.h"

namespace jk {

using SavedProgress = SaveGameData;

namespace Save {
SaveGameData& Data();
void SaveGame();
void ResetForTests();
}  // namespace Save

}  // namespace jk
