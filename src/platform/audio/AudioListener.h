#pragma once
// The ears of the scene: one master volume for every source that does not ignore it,
// and the device pauses while the app is in the background.
#include "platform/core/Component.h"

namespace jk {

class AudioListener : public ComponentOf<AudioListener> {
 public:
  static float Volume();
  static void SetVolume(float volume);

 protected:
  void Awake() override;
  void OnApplicationPause(bool paused) override;
};

}  // namespace jk
