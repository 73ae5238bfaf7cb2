#pragma once
// A sound decoded once at load into 16-bit frames, or, for long music, kept as its
// compressed bytes and decoded as it plays (see VorbisStream). The mixer reads it from any
// thread, so a clip never changes after it is made and lives until the process ends.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace jk {

class AudioClip {
 public:
  // WAV (SDL's loader) or Ogg Vorbis (stb_vorbis), chosen by the file's first bytes.
  // Long Ogg music is streamed unless decodeWhole asks for every frame now.
  static std::unique_ptr<AudioClip> LoadFile(const std::string& path, std::string* error, bool decodeWhole = false);
  // Interleaved samples in -1..1, one or two channels.
  static std::unique_ptr<AudioClip> FromSamples(std::string name, int channels, int sampleRate,
                                                const std::vector<float>& samples);

  const std::string& Name() const { return _name; }
  int Channels() const { return _channels; }
  int Frequency() const { return _frequency; }
  int64_t Samples() const { return _frames; }  // frames per channel, as engines count them
  double Length() const { return _frequency > 0 ? static_cast<double>(_frames) / _frequency : 0.0; }
  // Decoded frames; null for a streamed clip.
  const int16_t* Data() const { return _streamed ? nullptr : _data.data(); }
  bool Streamed() const { return _streamed; }
  const std::vector<unsigned char>& CompressedBytes() const { return _compressed; }
  size_t StreamArenaBytes() const { return _streamArena; }

  // Ogg Vorbis longer than this is streamed; short effects are decoded whole.
  static constexpr double kStreamAboveSeconds = 10.0;

 private:
  AudioClip() = default;
  std::string _name;
  int _channels = 1;
  int _frequency = 44100;
  int64_t _frames = 0;
  std::vector<int16_t> _data;
  bool _streamed = false;
  std::vector<unsigned char> _compressed;
  size_t _streamArena = 0;
};

// Clips by path, decoded on first request. Kept for the whole process: voices may still
// point at a clip while a device is being closed, and tests reload the same music often.
class AudioClips {
 public:
  // relative to the assets folder, or absolute; null (and a log line) when it cannot be read.
  static const AudioClip* Load(const std::string& path);
  // Takes ownership of a clip made in code (tests, tones) so it outlives every voice.
  static const AudioClip* Keep(std::unique_ptr<AudioClip> clip);
};

}  // namespace jk
