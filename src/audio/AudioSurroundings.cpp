// Where the audio controller learns about the screens and the save record.
#include "audio/AudioController.h"
#include "game/SaveSeam.h"
#include "ui/UIController.h"
#include "ui/UIOptions.h"

namespace jk {

AudioController::Surroundings AudioController::DefaultSurroundings() {
  Surroundings s;
  s.AgeGateShown = [] {
    UIController* ui = UIController::Instance();
    return ui && ui->ActiveUI() == UIController::UIType::Privacy;
  };
  s.StoredSettings = [] {
    StoredAudioSettings stored;
    // The layout the options screen was built with decides between switches and volumes;
    // without an options screen the sliders' volumes are the stored loudness.
    UIController* ui = UIController::Instance();
    UIOptions* options = ui ? ui->GetUIOptions() : nullptr;
    stored.ImageLayout = options && options->CurrentUIOptions() == UIOptions::UIOptionsType::Image;
    const SaveGameData& d = Save::Data();  // the record the options screen shows and edits
    stored.BackgroundMusicEnabled = d.BackgroundMusicEnabled;
    stored.SoundEffectsEnabled = d.SoundEffectsEnabled;
    stored.BackgroundMusicVolume = d.BackgroundMusicVolume;
    stored.SoundEffectsVolume = d.SoundEffectsVolume;
    return stored;
  };
  return s;
}

}  // namespace jk
