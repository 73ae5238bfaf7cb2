#pragma once
// Our mixer: output groups under a master, each with a gain that an exposed parameter
// sets in decibels, and a fixed set of voices that play clips resampled by pitch.
//
// Two threads meet here: the control thread (the game's main thread) sets parameters and
// starts or stops voices; the render thread (the device callback, or the main thread
// itself when there is no device) calls Render. They share only atomics and a
// fixed-size command ring, so Render never allocates, never locks and never waits.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/VorbisStream.h"

namespace jk {

class AudioClip;
class AudioMixer;

// A group of a mixer, as sources name their output.
struct AudioMixerGroup {
  AudioMixer* mixer = nullptr;
  int index = -1;
  bool Valid() const { return mixer && index >= 0; }
  const std::string& Name() const;
  bool operator==(const AudioMixerGroup&) const = default;
};

class AudioMixer {
 public:
  static constexpr int kMaxGroups = 16;
  static constexpr int kMaxVoices = 64;
  static constexpr int kChannels = 2;  // the mix is always interleaved stereo
  static constexpr float kMinDecibels = -80.0f;  // the bottom of the fader: silence
  static constexpr float kMaxDecibels = 20.0f;
  static constexpr float kLimiterCeiling = 0.891251f;  // -1 dBFS

  explicit AudioMixer(int sampleRate = 44100);
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  int SampleRate() const { return _sampleRate; }

  // Groups are laid out before play starts; group 0 is "Master".
  AudioMixerGroup Master() { return {this, 0}; }
  AudioMixerGroup AddGroup(const std::string& name, AudioMixerGroup parent, const std::string& exposedParameter = {});
  AudioMixerGroup FindGroup(std::string_view name);
  int GroupCount() const { return _groupCount.load(std::memory_order_acquire); }
  const std::string& GroupName(int index) const;
  const std::string& GroupParameter(int index) const;

  // Exposed parameters, in decibels, clamped to -80..20; false for an unknown name.
  bool SetFloat(std::string_view parameter, float decibels);
  bool GetFloat(std::string_view parameter, float* decibels) const;
  static float DecibelsToGain(float decibels);

  // The listener's own volume, which a voice may be told to ignore.
  void SetListenerVolume(float volume);
  float ListenerVolume() const { return _listenerVolume.load(std::memory_order_relaxed); }

  // Voices, control thread only. A voice keeps its settings between plays.
  int AcquireVoice();  // -1 when all are taken
  void ReleaseVoice(int voice);
  void SetVoiceGain(int voice, float gain);
  void SetVoicePitch(int voice, float pitch);
  void SetVoiceLoop(int voice, bool loop);
  void SetVoiceGroup(int voice, AudioMixerGroup group);
  void SetVoiceIgnoresListener(int voice, bool ignore);
  AudioMixerGroup VoiceGroup(int voice);
  void PlayVoice(int voice, const AudioClip* clip);
  void StopVoice(int voice);
  // True from PlayVoice until StopVoice or until a clip that does not loop has been played through.
  bool IsVoicePlaying(int voice) const;
  int VoicesInUse() const { return _voicesInUse; }
  // A start or stop that found the ring full waits here, the latest per voice, and goes
  // out with the next command or flush; nothing is lost while nothing renders.
  void FlushCommands();
  uint64_t DeferredCommands() const { return _deferredCommands; }

  // Render thread: adds every playing voice into out (frames × 2 floats, overwritten).
  void Render(float* out, int frames);
  uint64_t FramesRendered() const { return _framesRendered.load(std::memory_order_relaxed); }
  float LimiterGain() const { return _limiterGainSeen.load(std::memory_order_relaxed); }

 private:
  struct Group {
    std::string name;
    std::string parameter;
    int parent = -1;
    std::atomic<float> decibels{0.0f};
  };
  // Settings the control thread writes and the render thread reads as they are.
  struct VoiceShared {
    std::atomic<float> gain{1.0f};
    std::atomic<float> pitch{1.0f};
    std::atomic<bool> loop{false};
    std::atomic<bool> ignoreListener{false};
    std::atomic<int> group{0};
    std::atomic<uint32_t> finishedSerial{0};  // written by the render thread when a clip runs out
  };
  // What the control thread knows without asking the render thread.
  struct Command {
    enum class Kind : uint8_t { Play, Stop } kind;
    int16_t voice;
    uint32_t serial;
    const AudioClip* clip;
    VorbisStream* stream;  // the voice's decoder, for a streamed clip
  };
  struct VoiceControl {
    bool inUse = false;
    bool playing = false;
    bool hasPending = false;
    uint32_t serial = 0;
    Command pending{};
  };
  // Render thread only.
  struct VoiceRender {
    const AudioClip* clip = nullptr;
    VorbisStream* stream = nullptr;
    bool active = false;
    uint32_t serial = 0;
    uint64_t position = 0;  // frames of the clip in 32.32 fixed point
    float gain = 0;         // last block's gain, the start of this block's ramp
  };
  static constexpr uint32_t kRingSize = 1024;  // a power of two

  bool Push(const Command& c);
  void Send(const Command& c);
  void DrainCommands();
  void MixVoice(int v, float gain0, float gain1, float* out, int frames);
  void MixStream(int v, float gain0, float gain1, float* out, int frames);
  // Control thread: a decoder for the voice with room for the clip. One the render thread
  // may still be using is kept until the mixer goes, never freed under it.
  VorbisStream* StreamFor(int voice, const AudioClip& clip);
  void Limit(float* out, int frames);

  int _sampleRate;
  std::array<Group, kMaxGroups> _groups;
  std::atomic<int> _groupCount{0};
  std::atomic<float> _listenerVolume{1.0f};
  std::array<VoiceShared, kMaxVoices> _shared;
  std::array<VoiceControl, kMaxVoices> _control;
  std::array<VoiceRender, kMaxVoices> _render;
  std::array<VorbisStream*, kMaxVoices> _streams{};
  std::vector<std::unique_ptr<VorbisStream>> _streamStore;
  int _voicesInUse = 0;
  uint64_t _deferredCommands = 0;
  bool _anyPending = false;

  std::array<Command, kRingSize> _ring{};
  std::atomic<uint32_t> _ringHead{0};  // next write, control thread
  std::atomic<uint32_t> _ringTail{0};  // next read, render thread

  float _limiterGain = 1.0f;
  float _limiterRelease;
  std::atomic<float> _limiterGainSeen{1.0f};
  std::atomic<uint64_t> _framesRendered{0};
};

}  // namespace jk
