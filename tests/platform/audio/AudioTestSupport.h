/*
 * Makes sine clips, collects a mixer's output in memory and measures it, so a test can assert
 * loudness and pitch as numbers. Samples are interleaved floats all the way through: Sine fills
 * them, Tone wraps them in a clip to play, RenderSeconds gathers the stereo mix, and Rms, Peak and
 * FrequencyOf read such a buffer.
 */
#pragma once
// Tones to play and meters to listen with.
#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"

namespace jk::testing {

inline std::vector<float> Sine(double hz, double seconds, float amplitude, int rate = 44100, int channels = 1) {
  // The count truncates, so a part of a frame is dropped; 0.5 s at 44100 gives 22050 frames.
  size_t frames = static_cast<size_t>(seconds * rate);
  std::vector<float> s(frames * static_cast<size_t>(channels));
  for (size_t f = 0; f < frames; ++f)
    for (int c = 0; c < channels; ++c)
      s[f * static_cast<size_t>(channels) + static_cast<size_t>(c)] =
          amplitude * static_cast<float>(std::sin(2.0 * M_PI * hz * static_cast<double>(f) / rate));
  return s;
}

inline const AudioClip* Tone(double hz, double seconds, float amplitude, int rate = 44100, int channels = 1) {
  return AudioClips::Keep(AudioClip::FromSamples("tone", channels, rate, Sine(hz, seconds, amplitude, rate, channels)));
}

// Renders seconds of the mix as interleaved stereo.
inline std::vector<float> RenderSeconds(AudioMixer& mixer, double seconds, int block = 512) {
  size_t frames = static_cast<size_t>(seconds * mixer.SampleRate());
  std::vector<float> out(frames * 2);
  for (size_t done = 0; done < frames;) {
    // The last block is cut to what is left: 1000 frames render as 512, then 488. A block of zero
    // would never advance the loop.
    int n = static_cast<int>(std::min<size_t>(static_cast<size_t>(block), frames - done));
    mixer.Render(out.data() + done * 2, n);
    done += static_cast<size_t>(n);
  }
  return out;
}

inline double Rms(const std::vector<float>& s, size_t from = 0, size_t to = 0) {
  // Both bounds count samples, not frames, so a stereo offset is twice its frame number. An end of
  // zero means the end of the buffer.
  if (to == 0 || to > s.size()) to = s.size();
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
  return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

inline double Peak(const std::vector<float>& s) {
  double p = 0;
  for (float v : s) p = std::max(p, static_cast<double>(std::fabs(v)));
  return p;
}

inline double Db(double linear) { return linear > 0 ? 20.0 * std::log10(linear) : -999.0; }

// Rising zero crossings per second of the left channel: the pitch of a pure tone.
inline double FrequencyOf(const std::vector<float>& stereo, int rate) {
  int crossings = 0;
  size_t first = 0, last = 0;
  for (size_t i = 2; i < stereo.size(); i += 2)
    if (stereo[i - 2] < 0 && stereo[i] >= 0) {
      if (crossings == 0) first = i / 2;
      last = i / 2;
      ++crossings;
    }
  // n crossings span n - 1 periods: crossings at frames 100, 200 and 300 at rate 44100 give 2 *
  // 44100 / 200 = 441 Hz.
  return crossings > 1 ? (crossings - 1) * static_cast<double>(rate) / static_cast<double>(last - first) : 0.0;
}

}  // namespace jk::testing
