/*
 * Mixes up to kMaxVoices clips into interleaved stereo floats, with the work split between a
 * control side and a render side. The control side keeps the bookkeeping per voice, puts levels
 * into atomics and sends starts and stops through a ring. Render drains that ring, works out the
 * gain of each group, resamples the active voices into the block and limits the sum. A voice that
 * reaches its end publishes its serial, which IsVoicePlaying compares with the latest start. The
 * ring allows one writing thread and one reading thread, so control calls must not come from
 * several threads at once.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"

namespace jk {

namespace {
const std::string kNoName;
constexpr double kFixedOne = 4294967296.0;  // 1.0 in 32.32 fixed point
constexpr float kPcmScale = 1.0f / 32768.0f;
constexpr float kLimiterReleaseSeconds = 0.1f;
}  // namespace

const std::string& AudioMixerGroup::Name() const { return mixer ? mixer->GroupName(index) : kNoName; }

AudioMixer::AudioMixer(int sampleRate) : _sampleRate(std::max(8000, sampleRate)) {
  // Share of the remaining gap closed per sample: at 48000 Hz about 0.00021, which closes some 63%
  // of it in a tenth of a second.
  _limiterRelease = 1.0f - std::exp(-1.0f / (kLimiterReleaseSeconds * static_cast<float>(_sampleRate)));
  _groups[0].name = "Master";
  _groupCount.store(1, std::memory_order_release);
}

AudioMixerGroup AudioMixer::AddGroup(const std::string& name, AudioMixerGroup parent, const std::string& exposedParameter) {
  int n = GroupCount();
  if (n >= kMaxGroups) return {};
  Group& g = _groups[static_cast<size_t>(n)];
  g.name = name;
  g.parameter = exposedParameter;
  // A parent must already exist, so its index is below the child's; Render relies on this to work
  // out gains in one pass. Any other parent becomes group 0.
  g.parent = parent.mixer == this && parent.index >= 0 && parent.index < n ? parent.index : 0;
  g.decibels.store(0.0f, std::memory_order_relaxed);
  _groupCount.store(n + 1, std::memory_order_release);  // the render thread sees the group whole or not at all
  return {this, n};
}

AudioMixerGroup AudioMixer::FindGroup(std::string_view name) {
  int n = GroupCount();
  for (int i = 0; i < n; ++i)
    if (_groups[static_cast<size_t>(i)].name == name) return {this, i};
  return {};
}

const std::string& AudioMixer::GroupName(int index) const {
  return index >= 0 && index < GroupCount() ? _groups[static_cast<size_t>(index)].name : kNoName;
}

const std::string& AudioMixer::GroupParameter(int index) const {
  return index >= 0 && index < GroupCount() ? _groups[static_cast<size_t>(index)].parameter : kNoName;
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
  // Groups without a parameter hold an empty string, so an empty name would match the first of
  // them. NaN is refused because clamp lets it through.
  if (parameter.empty() || std::isnan(decibels)) return false;
  int n = GroupCount();
  for (int i = 0; i < n; ++i) {
    Group& g = _groups[static_cast<size_t>(i)];
    if (g.parameter != parameter) continue;
    g.decibels.store(std::clamp(decibels, kMinDecibels, kMaxDecibels), std::memory_order_relaxed);
    return true;
  }
  return false;
}

bool AudioMixer::GetFloat(std::string_view parameter, float* decibels) const {
  if (parameter.empty()) return false;
  int n = GroupCount();
  for (int i = 0; i < n; ++i) {
    const Group& g = _groups[static_cast<size_t>(i)];
    if (g.parameter != parameter) continue;
    if (decibels) *decibels = g.decibels.load(std::memory_order_relaxed);
    return true;
  }
  return false;
}

float AudioMixer::DecibelsToGain(float decibels) {
  // The bottom of the fader is off, not a whisper at 1/10000.
  if (decibels <= kMinDecibels) return 0.0f;
  // Twenty decibels are a factor of ten: 0 gives 1, -20 gives 0.1, and -6 about 0.5.
  return std::pow(10.0f, std::min(decibels, kMaxDecibels) / 20.0f);
}

void AudioMixer::SetListenerVolume(float volume) {
  _listenerVolume.store(std::clamp(volume, 0.0f, 1.0f), std::memory_order_relaxed);
}

// Takes the lowest free voice, or returns -1 when none is left. Levels go back to defaults so
// nothing carries over from the last holder; the serial runs on, so an old ending cannot pass for
// a new one.
int AudioMixer::AcquireVoice() {
  for (int v = 0; v < kMaxVoices; ++v) {
    VoiceControl& c = _control[static_cast<size_t>(v)];
    if (c.inUse) continue;
    c.inUse = true;
    c.playing = false;
    VoiceShared& s = _shared[static_cast<size_t>(v)];
    s.gain.store(1.0f, std::memory_order_relaxed);
    s.pitch.store(1.0f, std::memory_order_relaxed);
    s.loop.store(false, std::memory_order_relaxed);
    s.ignoreListener.store(false, std::memory_order_relaxed);
    s.group.store(0, std::memory_order_relaxed);
    ++_voicesInUse;
    return v;
  }
  return -1;
}

void AudioMixer::ReleaseVoice(int voice) {
  if (voice < 0 || voice >= kMaxVoices || !_control[static_cast<size_t>(voice)].inUse) return;
  StopVoice(voice);
  _control[static_cast<size_t>(voice)].inUse = false;
  --_voicesInUse;
}

void AudioMixer::SetVoiceGain(int voice, float gain) {
  if (voice >= 0 && voice < kMaxVoices)
    _shared[static_cast<size_t>(voice)].gain.store(std::max(0.0f, gain), std::memory_order_relaxed);
}

void AudioMixer::SetVoicePitch(int voice, float pitch) {
  // NaN would get through the clamp and then into an integer conversion with no defined result. A
  // pitch of 0 holds the position, so the voice stays active without moving on.
  if (voice >= 0 && voice < kMaxVoices && !std::isnan(pitch))
    _shared[static_cast<size_t>(voice)].pitch.store(std::clamp(pitch, 0.0f, 3.0f), std::memory_order_relaxed);
}

void AudioMixer::SetVoiceLoop(int voice, bool loop) {
  if (voice >= 0 && voice < kMaxVoices) _shared[static_cast<size_t>(voice)].loop.store(loop, std::memory_order_relaxed);
}

void AudioMixer::SetVoiceGroup(int voice, AudioMixerGroup group) {
  if (voice < 0 || voice >= kMaxVoices) return;
  int index = group.mixer == this && group.index >= 0 && group.index < GroupCount() ? group.index : 0;
  _shared[static_cast<size_t>(voice)].group.store(index, std::memory_order_relaxed);
}

void AudioMixer::SetVoiceIgnoresListener(int voice, bool ignore) {
  if (voice >= 0 && voice < kMaxVoices)
    _shared[static_cast<size_t>(voice)].ignoreListener.store(ignore, std::memory_order_relaxed);
}

AudioMixerGroup AudioMixer::VoiceGroup(int voice) {
  if (voice < 0 || voice >= kMaxVoices) return {};
  return {this, _shared[static_cast<size_t>(voice)].group.load(std::memory_order_relaxed)};
}

// A null or empty clip is still sent, as a Play without a clip, so the render side drops whatever
// the voice was playing. The serial goes up first, which makes any earlier ending out of date.
void AudioMixer::PlayVoice(int voice, const AudioClip* clip) {
  if (voice < 0 || voice >= kMaxVoices) return;
  VoiceControl& c = _control[static_cast<size_t>(voice)];
  ++c.serial;
  c.playing = clip != nullptr && clip->Samples() > 0;
  VorbisStream* stream = c.playing && clip->Streamed() ? StreamFor(voice, *clip) : nullptr;
  Send({Command::Kind::Play, static_cast<int16_t>(voice), c.serial, c.playing ? clip : nullptr, stream});
}

VorbisStream* AudioMixer::StreamFor(int voice, const AudioClip& clip) {
  VorbisStream*& s = _streams[static_cast<size_t>(voice)];
  // A decoder is replaced only by a larger one: an arena of 200000 bytes serves a clip needing
  // 180000, while 250000 makes a new one. The old decoder stays in _streamStore, as the render
  // thread may still be reading from it.
  if (!s || s->ArenaBytes() < clip.StreamArenaBytes()) {
    _streamStore.push_back(std::make_unique<VorbisStream>(clip.StreamArenaBytes()));
    s = _streamStore.back().get();
  }
  return s;
}

void AudioMixer::StopVoice(int voice) {
  if (voice < 0 || voice >= kMaxVoices) return;
  VoiceControl& c = _control[static_cast<size_t>(voice)];
  if (!c.playing) return;
  c.playing = false;
  Send({Command::Kind::Stop, static_cast<int16_t>(voice), c.serial, nullptr, nullptr});
}

bool AudioMixer::IsVoicePlaying(int voice) const {
  if (voice < 0 || voice >= kMaxVoices) return false;
  const VoiceControl& c = _control[static_cast<size_t>(voice)];
  // The render side stores the serial of the start that ended. With start 7 running and 6 stored
  // the voice plays; once 7 is stored it is over, although c.playing was not cleared.
  return c.playing && _shared[static_cast<size_t>(voice)].finishedSerial.load(std::memory_order_acquire) != c.serial;
}

void AudioMixer::Send(const Command& c) {
  // Waiting commands go first, and while any remain the new one waits too, so an older Play cannot
  // reach the ring after a newer Stop.
  FlushCommands();
  VoiceControl& vc = _control[static_cast<size_t>(c.voice)];
  if (!_anyPending && Push(c)) {
    vc.hasPending = false;
    return;
  }
  // Only the newest start or stop of a voice matters, so one waiting slot per voice is enough.
  vc.pending = c;
  vc.hasPending = true;
  _anyPending = true;
  ++_deferredCommands;
}

void AudioMixer::FlushCommands() {
  if (!_anyPending) return;
  for (int v = 0; v < kMaxVoices; ++v) {
    VoiceControl& vc = _control[static_cast<size_t>(v)];
    if (!vc.hasPending) continue;
    if (!Push(vc.pending)) return;
    vc.hasPending = false;
  }
  _anyPending = false;
}

bool AudioMixer::Push(const Command& c) {
  uint32_t head = _ringHead.load(std::memory_order_relaxed);
  uint32_t tail = _ringTail.load(std::memory_order_acquire);
  // The counters run freely and may wrap; the unsigned difference stays right: head 2 and tail
  // 4294967294 give 4 waiting commands. The mask below needs kRingSize to be a power of two.
  if (head - tail >= kRingSize) return false;
  _ring[head & (kRingSize - 1)] = c;
  // Published after the slot is written, so the render thread cannot see a half-filled command.
  _ringHead.store(head + 1, std::memory_order_release);
  return true;
}

void AudioMixer::DrainCommands() {
  uint32_t tail = _ringTail.load(std::memory_order_relaxed);
  uint32_t head = _ringHead.load(std::memory_order_acquire);
  for (; tail != head; ++tail) {
    const Command& c = _ring[tail & (kRingSize - 1)];
    VoiceRender& r = _render[static_cast<size_t>(c.voice)];
    if (c.kind == Command::Kind::Play) {
      r.clip = c.clip;
      r.active = c.clip != nullptr;
      r.serial = c.serial;
      r.stream = c.clip && c.clip->Streamed() ? c.stream : nullptr;
      // Opening reads the file's set-up headers: once per start, on this thread, heap-free.
      if (r.stream && !r.stream->Open(c.clip->CompressedBytes().data(), c.clip->CompressedBytes().size()))
        r.active = false;
      r.position = 0;
      r.gain = -1.0f;  // starts at its level: a fade-in would blunt every click and thump
    } else {
      r.active = false;  // a voice's commands arrive in order, so a stop is always for what plays now
    }
  }
  // The slots are given back only now, because c above refers straight into the ring.
  _ringTail.store(tail, std::memory_order_release);
}

void AudioMixer::Render(float* out, int frames) {
  if (frames <= 0) return;
  DrainCommands();
  std::fill(out, out + static_cast<size_t>(frames) * kChannels, 0.0f);

  int groups = GroupCount();
  float chain[kMaxGroups];
  for (int g = 0; g < groups; ++g) {
    const Group& group = _groups[static_cast<size_t>(g)];
    float gain = DecibelsToGain(group.decibels.load(std::memory_order_relaxed));
    // Gains multiply where decibels add: a group at -20 under a parent at -20 gives 0.1 * 0.1 =
    // 0.01.
    chain[g] = group.parent >= 0 ? chain[group.parent] * gain : gain;  // parents come first
  }
  float listener = ListenerVolume();

  for (int v = 0; v < kMaxVoices; ++v) {
    VoiceRender& r = _render[static_cast<size_t>(v)];
    if (!r.active) continue;
    const VoiceShared& s = _shared[static_cast<size_t>(v)];
    int g = s.group.load(std::memory_order_relaxed);
    // A group added after the count was read has no chain entry yet; the voice uses group 0 for
    // this block.
    if (g < 0 || g >= groups) g = 0;
    float target = s.gain.load(std::memory_order_relaxed) * chain[g] *
                   (s.ignoreListener.load(std::memory_order_relaxed) ? 1.0f : listener);
    // A negative gain marks a voice just started; any other ramps on from the level the last block
    // ended at.
    float start = r.gain < 0 ? target : r.gain;
    MixVoice(v, start, target, out, frames);
    r.gain = target;
  }
  Limit(out, frames);
  _framesRendered.fetch_add(static_cast<uint64_t>(frames), std::memory_order_relaxed);
}

void AudioMixer::MixVoice(int v, float gain0, float gain1, float* out, int frames) {
  VoiceRender& r = _render[static_cast<size_t>(v)];
  if (r.stream) return MixStream(v, gain0, gain1, out, frames);
  VoiceShared& s = _shared[static_cast<size_t>(v)];
  const AudioClip& clip = *r.clip;
  const int16_t* data = clip.Data();
  const uint64_t length = static_cast<uint64_t>(clip.Samples());
  const bool stereo = clip.Channels() == 2;
  const bool loop = s.loop.load(std::memory_order_relaxed);
  // Clip frames per output frame: a 22050 Hz clip at pitch 1 in a 44100 Hz mixer gives 0.5, so
  // every second output lies halfway between two clip frames.
  double step = static_cast<double>(s.pitch.load(std::memory_order_relaxed)) * clip.Frequency() / _sampleRate;
  const uint64_t increment = static_cast<uint64_t>(step * kFixedOne + 0.5);
  const uint64_t end = length << 32;

  // The gain ramps across the block so a fader move or a mute never clicks.
  float gain = gain0;
  const float gainStep = (gain1 - gain0) / static_cast<float>(frames);
  uint64_t pos = r.position;
  for (int i = 0; i < frames; ++i, gain += gainStep, pos += increment) {
    if (pos >= end) {
      if (!loop) {
        r.active = false;
        s.finishedSerial.store(r.serial, std::memory_order_release);
        break;
      }
      // The remainder keeps the fraction, so the loop does not drift: in a clip of 100 frames,
      // 101.5 becomes 1.5.
      pos %= end;
    }
    const uint64_t idx = pos >> 32;
    const float frac = static_cast<float>(pos & 0xffffffffu) * (1.0f / 4294967296.0f);
    const uint64_t next = idx + 1 < length ? idx + 1 : (loop ? 0 : length);  // length: past the end is silence
    float* o = out + static_cast<size_t>(i) * kChannels;
    if (stereo) {
      float l0 = data[idx * 2], r0 = data[idx * 2 + 1];
      float l1 = next < length ? data[next * 2] : 0.0f, r1 = next < length ? data[next * 2 + 1] : 0.0f;
      o[0] += (l0 + (l1 - l0) * frac) * kPcmScale * gain;
      o[1] += (r0 + (r1 - r0) * frac) * kPcmScale * gain;
    } else {
      float s0 = data[idx], s1 = next < length ? data[next] : 0.0f;
      float m = (s0 + (s1 - s0) * frac) * kPcmScale * gain;
      o[0] += m;
      o[1] += m;
    }
  }
  // A clip that ends on the block's last frame is over now, not a block later: the
  // playlist's next track then starts without a block of silence.
  if (r.active && !loop && pos >= end) {
    r.active = false;
    s.finishedSerial.store(r.serial, std::memory_order_release);
  }
  r.position = pos;
}

// The same resampling as MixVoice, over frames pulled from the voice's decoder.
void AudioMixer::MixStream(int v, float gain0, float gain1, float* out, int frames) {
  VoiceRender& r = _render[static_cast<size_t>(v)];
  VoiceShared& s = _shared[static_cast<size_t>(v)];
  const AudioClip& clip = *r.clip;
  VorbisStream& stream = *r.stream;
  const uint64_t length = static_cast<uint64_t>(clip.Samples());
  const bool stereo = clip.Channels() == 2;
  const bool loop = s.loop.load(std::memory_order_relaxed);
  double step = static_cast<double>(s.pitch.load(std::memory_order_relaxed)) * clip.Frequency() / _sampleRate;
  const uint64_t increment = static_cast<uint64_t>(step * kFixedOne + 0.5);
  const uint64_t end = length << 32;
  // Past the decoded end is silence, as past a decoded clip's last frame.
  auto fetch = [&](uint64_t f, float* l, float* rr) {
    const int16_t* p = f < length ? stream.Frame(f) : nullptr;
    *l = p ? p[0] : 0.0f;
    *rr = p ? (stereo ? p[1] : p[0]) : 0.0f;
  };
  float gain = gain0;
  const float gainStep = (gain1 - gain0) / static_cast<float>(frames);
  uint64_t pos = r.position;
  for (int i = 0; i < frames; ++i, gain += gainStep, pos += increment) {
    if (pos >= end) {
      if (!loop) {
        r.active = false;
        s.finishedSerial.store(r.serial, std::memory_order_release);
        break;
      }
      pos %= end;
    }
    const uint64_t idx = pos >> 32;
    const float frac = static_cast<float>(pos & 0xffffffffu) * (1.0f / 4294967296.0f);
    float l0, r0, l1, r1;
    // Below normal speed the same frames are asked for again: a step of 0.5 fetches 0 and 1, 0 and
    // 1, then 1 and 2. The decoder therefore has to serve a frame it gave shortly before.
    if (idx + 1 < length) {
      fetch(idx, &l0, &r0);
      fetch(idx + 1, &l1, &r1);
    } else if (loop) {
      fetch(idx, &l0, &r0);
      // The blend across the seam uses the first frame from FirstFrame, so the decoder is not
      // asked to jump back until pos itself wraps.
      l1 = stream.FirstFrame()[0];
      r1 = stream.FirstFrame()[stereo ? 1 : 0];
    } else {
      fetch(idx, &l0, &r0);
      l1 = r1 = 0.0f;
    }
    float* o = out + static_cast<size_t>(i) * kChannels;
    if (stereo) {
      o[0] += (l0 + (l1 - l0) * frac) * kPcmScale * gain;
      o[1] += (r0 + (r1 - r0) * frac) * kPcmScale * gain;
    } else {
      float m = (l0 + (l1 - l0) * frac) * kPcmScale * gain;
      o[0] += m;
      o[1] += m;
    }
  }
  // As in MixVoice, an ending on the block's edge is reported now; IsVoicePlaying would otherwise
  // stay true for one block more.
  if (r.active && !loop && pos >= end) {
    r.active = false;
    s.finishedSerial.store(r.serial, std::memory_order_release);
  }
  r.position = pos;
}

void AudioMixer::Limit(float* out, int frames) {
  // Instant attack, smooth release: the master never passes the ceiling, and anything
  // below it goes through untouched.
  float g = _limiterGain, lowest = 1.0f;
  for (int i = 0; i < frames; ++i) {
    float* o = out + static_cast<size_t>(i) * kChannels;
    // The louder side sets one gain for both, which keeps the balance between left and right.
    float peak = std::max(std::fabs(o[0]), std::fabs(o[1]));
    float want = peak > kLimiterCeiling ? kLimiterCeiling / peak : 1.0f;
    if (want < g) g = want;
    else if (g < 1.0f) g = want - g < 1e-6f ? want : g + (want - g) * _limiterRelease;
    if (g < 1.0f) {
      o[0] *= g;
      o[1] *= g;
    }
    lowest = std::min(lowest, g);
  }
  // Carried over, so a release goes on smoothly into the next block. The lowest gain is published
  // so a dip shorter than a block still shows.
  _limiterGain = g;
  _limiterGainSeen.store(lowest, std::memory_order_relaxed);
}

}  // namespace jk
