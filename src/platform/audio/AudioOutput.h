#pragma once
// Where the mix goes. A windowed run plays it on the default device from SDL's audio
// thread; a headless run (or a window with no usable device) renders it on the main
// thread, one frame's worth per frame, so the game's sound follows its clock exactly.
// Either way --audio-out can keep a WAV of what was played.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/WavWriter.h"

namespace jk {

struct AudioOutputConfig {
  bool useDevice = true;     // false: no device; headless runs then follow the frame clock
  std::string recordPath;    // a WAV of everything played; empty: none
};

class AudioOutput {
 public:
  static constexpr int kSampleRate = 44100;
  enum class Sink { Stopped, Device, FrameClock, RealClock };

  static AudioOutput& Instance();

  // Starts sound for this engine run; a second call while running changes nothing.
  // The app asks for a device only in a windowed run.
  bool Start(const AudioOutputConfig& config, std::string* error = nullptr);
  // Starts with the defaults for the engine's mode if nothing has started it yet.
  void EnsureStarted();
  // Closes the device and finishes the recording. Voices keep their mixer until the next Start.
  void Shutdown();

  AudioMixer& Mixer();
  Sink CurrentSink() const { return _sink; }
  bool DeviceOpen() const { return _device != 0; }
  uint64_t RecordedFrames() const { return _wav.FramesWritten(); }
  uint64_t DeviceLosses() const { return _losses; }

  // The device went away (headphones pulled): keep the game's sound running on the real
  // clock and try the default device again after a while.
  void HandleDeviceLost();
  void SetReopenInterval(double seconds);
  // App sent to the background: the device stops pulling until it comes back.
  void SetPaused(bool paused);

 private:
  AudioOutput();
  void ResetIfEngineRestarted();
  bool OpenDevice(std::string* error);
  void CloseDevice();
  void Frame();  // the engine's late-frame stage
  void RenderOnMainThread(int frames);
  void DrainRecording();
  static void DeviceCallback(void* self, unsigned char* stream, int bytes);

  std::unique_ptr<AudioMixer> _mixer;
  AudioOutputConfig _config;
  Sink _sink = Sink::Stopped;
  bool _started = false;
  bool _paused = false;
  uint32_t _device = 0;
  int _stageId = 0;
  uint64_t _startFrame = 0;
  uint64_t _clockFrames = 0;     // frames rendered on the frame clock since Start
  int64_t _lastRealMicros = 0;
  double _reopenInterval = 2.0;
  double _reopenAt = 0;
  double _reopenBackoff = 2.0;
  uint64_t _losses = 0;
  std::vector<float> _scratch;
  WavWriter _wav;

  // The device thread hands what it played to the main thread for the WAV.
  std::vector<float> _ring;
  std::atomic<uint64_t> _ringWritten{0};
  std::atomic<uint64_t> _ringRead{0};
  std::atomic<uint64_t> _ringOverflow{0};
  std::atomic<bool> _recording{false};
};

}  // namespace jk
