#include "platform/audio/AudioOutput.h"

#include <SDL.h>

#if defined(__linux__) && !defined(__ANDROID__)
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"

namespace jk {

namespace {
constexpr int kDeviceFrames = 1024;                           // about 23 ms a callback
constexpr size_t kRingSamples = 4 * AudioOutput::kSampleRate * AudioMixer::kChannels;  // 4 s of recording slack
constexpr double kMaxRealStep = 0.25;                          // a hitch is not a burst of sound
constexpr double kMaxBackoff = 60.0;

double RealSeconds() { return static_cast<double>(Engine::Instance().MonotonicMicros()) * 1e-6; }

// The sound library under SDL on Linux writes every failed open to the terminal, many lines
// a time, at start and at each retry. Its messages go nowhere; SDL still hands us the error.
#if defined(__linux__) && !defined(__ANDROID__)
void Silent(const char*, int, const char*, int, const char*, ...) {}
#endif

void QuietSoundLibrary() {
#if defined(__linux__) && !defined(__ANDROID__)
  static bool done = false;
  if (done) return;
  done = true;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);  // the one SDL loads; kept loaded
  if (!alsa) return;
  auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (set) set(&Silent);
#endif
}

// Said once a run: what a player without a sound card needs to know, no more.
void SayNoDevice() {
  static bool said = false;
  if (said) return;
  said = true;
  std::fprintf(stderr, "junction-keeper: no audio device; playing without sound\n");
}
}  // namespace

AudioOutput& AudioOutput::Instance() {
  // Never destroyed: SDL's audio thread may outlive static destruction on an abrupt exit.
  static AudioOutput* output = new AudioOutput();
  return *output;
}

AudioOutput::AudioOutput() : _mixer(std::make_unique<AudioMixer>(kSampleRate)) {}

void AudioOutput::ResetIfEngineRestarted() {
  // Engine::Shutdown quits SDL, which closes our device.
  if (_started && !SDL_WasInit(SDL_INIT_AUDIO)) {
    _device = 0;
    _wav.Close();
    _started = false;
    _sink = Sink::Stopped;
  }
}

bool AudioOutput::Start(const AudioOutputConfig& config, std::string* error) {
  ResetIfEngineRestarted();
  if (_started) return true;
  Engine& engine = Engine::Instance();
  _config = config;
  _mixer = std::make_unique<AudioMixer>(kSampleRate);  // a new run lays out its own groups
  _paused = false;
  _losses = 0;
  _clockFrames = 0;
  _startFrame = engine.Frame();
  _lastRealMicros = engine.MonotonicMicros();
  _reopenBackoff = _reopenInterval;
  _scratch.assign(static_cast<size_t>(kSampleRate / 10) * AudioMixer::kChannels, 0.0f);

  if (_config.useDevice) QuietSoundLibrary();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    // Without SDL audio there is still a mix: the game's sound runs on the clock.
    Log::Warning(std::string("Audio: no audio subsystem (") + SDL_GetError() + "), playing silently");
    if (_config.useDevice) SayNoDevice();
    _config.useDevice = false;
  }
  if (!_config.recordPath.empty()) {
    std::string wavError;
    if (!_wav.Open(_config.recordPath, kSampleRate, AudioMixer::kChannels, &wavError)) {
      if (error) *error = wavError;
      if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    _ring.assign(kRingSamples, 0.0f);
    _ringWritten = 0;
    _ringRead = 0;
    _ringOverflow = 0;
    _recording = true;
  }

  _sink = engine.Headless() ? Sink::FrameClock : Sink::RealClock;
  if (_config.useDevice) {
    std::string deviceError;
    if (!OpenDevice(&deviceError)) {
      Log::Warning("Audio: cannot open the default device (" + deviceError + "), playing silently");
      SayNoDevice();
      _reopenAt = RealSeconds() + _reopenBackoff;
    }
  }
  // Installed once per process: stages outlive an engine restart.
  if (!_stageId) _stageId = engine.AddStage(FrameStage::LateFrame, [this] { Frame(); });
  _started = true;
  return true;
}

void AudioOutput::EnsureStarted() {
  ResetIfEngineRestarted();
  if (_started) return;
  AudioOutputConfig config;
  config.useDevice = !Engine::Instance().Headless();
  Start(config);
}

void AudioOutput::Shutdown() {
  ResetIfEngineRestarted();
  if (!_started) return;
  CloseDevice();
  DrainRecording();
  _recording = false;
  if (_wav.IsOpen() && !_wav.Close()) Log::Error("Audio: the recording could not be finished");
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  _sink = Sink::Stopped;
  _started = false;
}

AudioMixer& AudioOutput::Mixer() {
  EnsureStarted();
  return *_mixer;
}

bool AudioOutput::OpenDevice(std::string* error) {
  SDL_AudioSpec want{}, have{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = AudioMixer::kChannels;
  want.samples = kDeviceFrames;
  want.callback = &AudioOutput::DeviceCallback;
  want.userdata = this;
  // No changes allowed: SDL converts to whatever the hardware wants, our mix stays fixed.
  SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) {
    if (error) *error = SDL_GetError();
    return false;
  }
  _device = id;
  _sink = Sink::Device;
  SDL_PauseAudioDevice(_device, _paused ? 1 : 0);
  return true;
}

void AudioOutput::CloseDevice() {
  if (!_device) return;
  SDL_CloseAudioDevice(_device);  // joins the device thread: from here on the main thread renders
  _device = 0;
  _sink = Engine::Instance().Headless() ? Sink::FrameClock : Sink::RealClock;
  _lastRealMicros = Engine::Instance().MonotonicMicros();
}

void AudioOutput::HandleDeviceLost() {
  if (!_device) return;
  CloseDevice();
  ++_losses;
  _reopenBackoff = _reopenInterval;
  _reopenAt = RealSeconds() + _reopenBackoff;
  Log::Warning("Audio: the output device was lost; the game goes on and will try the default device again");
  Trace::Event("audio_device", {{"state", "lost"}});
}

void AudioOutput::SetReopenInterval(double seconds) {
  _reopenInterval = std::max(0.0, seconds);
  _reopenBackoff = _reopenInterval;
  if (!_device) _reopenAt = std::min(_reopenAt, RealSeconds() + _reopenInterval);
}

void AudioOutput::SetPaused(bool paused) {
  _paused = paused;
  if (_device) SDL_PauseAudioDevice(_device, paused ? 1 : 0);
  _lastRealMicros = Engine::Instance().MonotonicMicros();  // the time away is not played back later
}

void AudioOutput::DeviceCallback(void* self, unsigned char* stream, int bytes) {
  auto* out = static_cast<AudioOutput*>(self);
  float* samples = reinterpret_cast<float*>(stream);
  int frames = bytes / static_cast<int>(sizeof(float) * AudioMixer::kChannels);
  out->_mixer->Render(samples, frames);
  if (!out->_recording.load(std::memory_order_acquire)) return;
  size_t n = static_cast<size_t>(frames) * AudioMixer::kChannels;
  uint64_t w = out->_ringWritten.load(std::memory_order_relaxed);
  uint64_t r = out->_ringRead.load(std::memory_order_acquire);
  if (w + n - r > out->_ring.size()) {
    out->_ringOverflow.fetch_add(n, std::memory_order_relaxed);
    return;
  }
  for (size_t i = 0; i < n; ++i) out->_ring[(w + i) % out->_ring.size()] = samples[i];
  out->_ringWritten.store(w + n, std::memory_order_release);
}

void AudioOutput::DrainRecording() {
  if (!_recording) return;
  uint64_t r = _ringRead.load(std::memory_order_relaxed);
  uint64_t w = _ringWritten.load(std::memory_order_acquire);
  while (r < w) {
    size_t at = static_cast<size_t>(r % _ring.size());
    size_t n = static_cast<size_t>(std::min<uint64_t>(w - r, _ring.size() - at));
    n -= n % AudioMixer::kChannels;
    if (n == 0) break;
    _wav.Write(_ring.data() + at, static_cast<int>(n / AudioMixer::kChannels));
    r += n;
  }
  _ringRead.store(r, std::memory_order_release);
}

void AudioOutput::RenderOnMainThread(int frames) {
  while (frames > 0) {
    int chunk = std::min(frames, static_cast<int>(_scratch.size() / AudioMixer::kChannels));
    _mixer->Render(_scratch.data(), chunk);
    if (_recording) _wav.Write(_scratch.data(), chunk);
    frames -= chunk;
  }
}

void AudioOutput::Frame() {
  ResetIfEngineRestarted();
  if (!_started) return;
  _mixer->FlushCommands();
  const Engine& engine = Engine::Instance();
  if (_sink == Sink::Device) {
    if (SDL_GetAudioDeviceStatus(_device) == SDL_AUDIO_STOPPED) HandleDeviceLost();
    else DrainRecording();
  }
  // Frame-clock frames are counted even while a device plays, so a headless run that
  // loses its device goes on where the frames are, not where it left off.
  double seconds = static_cast<double>(engine.Frame() - _startFrame) * engine.Config().fixedDeltaTime;
  uint64_t due = static_cast<uint64_t>(std::llround(seconds * kSampleRate));
  int64_t now = engine.MonotonicMicros();
  double realStep = std::min(kMaxRealStep, static_cast<double>(now - _lastRealMicros) * 1e-6);
  _lastRealMicros = now;

  if (_sink == Sink::FrameClock) {
    // Exactly the frames' worth of sound: after N frames the mix has N × dt seconds.
    if (due > _clockFrames) RenderOnMainThread(static_cast<int>(due - _clockFrames));
  } else if (_sink == Sink::RealClock) {
    // No device: keep the mix moving with real time so tracks end and players free up.
    if (!_paused && realStep > 0) RenderOnMainThread(static_cast<int>(std::lround(realStep * kSampleRate)));
  }
  _clockFrames = std::max(_clockFrames, due);

  if (_config.useDevice && !_device && RealSeconds() >= _reopenAt) {
    std::string error;
    if (OpenDevice(&error)) {
      Log::Info("Audio: playing on the default device again");
      Trace::Event("audio_device", {{"state", "reopened"}});
    } else {
      _reopenBackoff = std::min(kMaxBackoff, std::max(0.5, _reopenBackoff * 2));
      _reopenAt = RealSeconds() + _reopenBackoff;
    }
  }
}

}  // namespace jk
