/*
 * Forwards volume, device start and pause to the one AudioOutput; nothing is stored here, so every
 * listener reads and sets the same volume.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioOutput.h"

namespace jk {

float AudioListener::Volume() { return AudioOutput::Instance().Mixer().ListenerVolume(); }

void AudioListener::SetVolume(float volume) { AudioOutput::Instance().Mixer().SetListenerVolume(volume); }

void AudioListener::Awake() { AudioOutput::Instance().EnsureStarted(); }

void AudioListener::OnApplicationPause(bool paused) { AudioOutput::Instance().SetPaused(paused); }

}  // namespace jk
