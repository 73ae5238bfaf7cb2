// Where the audio controller learns about the screens and the save record.
#include "audio/AudioController.h"
#include "progress/SaveGameController.h"

namespace jk {

AudioController::Surroundings AudioController::DefaultSurroundings() {
  Surroundings s;
  // The screen manager is written beside this code; until it is in the tree there is no
  // age gate to be silent under.
  s.AgeGateShown = [] { return false; };
  s.StoredSettings = [] {
    StoredAudioSettings stored;
    // The options screen is not in the tree yet either; the game uses its slider layout.
    stored.ImageLayout = false;
    if (SaveGameController* save = SaveGameController::Instance()) {
      const SaveGameData& d = save->SaveGameData();
      stored.BackgroundMusicEnabled = d.BackgroundMusicEnabled;
      stored.SoundEffectsEnabled = d.SoundEffectsEnabled;
      stored.BackgroundMusicVolume = d.BackgroundMusicVolume;
      stored.SoundEffectsVolume = d.SoundEffectsVolume;
    }
    return stored;
  };
  return s;
}

}  // namespace jk
