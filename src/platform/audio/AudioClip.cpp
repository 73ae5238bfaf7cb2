/*
 * Turns audio files or raw float samples into clips and keeps them for the life of the process.
 * AudioClips::Load resolves a path, looks it up in the store and on a miss calls
 * AudioClip::LoadFile, which tells the format from the bytes: Ogg is either kept compressed for
 * streaming or decoded whole, and other input goes to SDL as WAV. The finished clip is handed out
 * as a raw pointer that the store owns.
 */
#include "platform/audio/AudioClip.h"

#include <SDL.h>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <unordered_map>

#include "platform/audio/VorbisStream.h"
#include "platform/core/Log.h"
#include "platform/render/Texture.h"

namespace jk {

namespace {

int16_t ToPcm16(float s) {
  float c = std::clamp(s, -1.0f, 1.0f);
  return static_cast<int16_t>(std::lround(c * 32767.0f));
}

// The folder is cut before the dot is looked for, so a dot in a folder name does no harm:
// "music.v1/theme.a.ogg" gives "theme.a".
std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

bool ReadWhole(const std::string& path, std::vector<unsigned char>* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

}  // namespace

std::unique_ptr<AudioClip> AudioClip::FromSamples(std::string name, int channels, int sampleRate,
                                                  const std::vector<float>& samples) {
  std::unique_ptr<AudioClip> clip(new AudioClip());
  clip->_name = std::move(name);
  clip->_channels = std::clamp(channels, 1, 2);
  clip->_frequency = std::max(1, sampleRate);
  // Integer division drops an incomplete last frame: five samples in stereo make two frames, and
  // the fifth is left out.
  clip->_frames = static_cast<int64_t>(samples.size()) / clip->_channels;
  clip->_data.resize(static_cast<size_t>(clip->_frames * clip->_channels));
  for (size_t i = 0; i < clip->_data.size(); ++i) clip->_data[i] = ToPcm16(samples[i]);
  return clip;
}

std::unique_ptr<AudioClip> AudioClip::LoadFile(const std::string& path, std::string* error, bool decodeWhole) {
  std::vector<unsigned char> bytes;
  if (!ReadWhole(path, &bytes)) {
    if (error) *error = "cannot read " + path;
    return nullptr;
  }
  std::unique_ptr<AudioClip> clip(new AudioClip());
  clip->_name = BaseName(path);

  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) {
    int channels = 0, rate = 0;
    int64_t length = 0;
    size_t arena = VorbisStream::ArenaFor(bytes.data(), bytes.size(), &channels, &rate, &length);
    // The cast keeps fractions: 463050 frames at 44100 Hz are 10.5 seconds and stream, where
    // whole-number division would give 10 and decode it all.
    if (!decodeWhole && arena > 0 && rate > 0 && static_cast<double>(length) / rate > kStreamAboveSeconds) {
      clip->_streamed = true;
      clip->_channels = channels;
      clip->_frequency = rate;
      clip->_frames = length;
      clip->_streamArena = arena;
      // The clip must own these bytes, because the mixer opens its decoder on them at each start.
      clip->_compressed = std::move(bytes);
      return clip;
    }
    short* pcm = nullptr;
    int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &pcm);
    if (frames <= 0 || !pcm || channels < 1) {
      std::free(pcm);
      if (error) *error = "not a readable Ogg Vorbis file: " + path;
      return nullptr;
    }
    // More than two channels: keep the front pair, the game never ships surround.
    int keep = std::min(channels, 2);
    clip->_channels = keep;
    clip->_frequency = rate;
    clip->_frames = frames;
    clip->_data.resize(static_cast<size_t>(frames) * static_cast<size_t>(keep));
    // Source and target strides differ: with six channels, frame 2 is read from 12 and 13 and
    // written to 4 and 5.
    for (int64_t f = 0; f < frames; ++f)
      for (int c = 0; c < keep; ++c)
        clip->_data[static_cast<size_t>(f * keep + c)] = pcm[f * channels + c];
    std::free(pcm);
    return clip;
  }

  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_AudioSpec spec;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  // The 1 hands rw over to SDL, which closes it whether or not the load succeeds.
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length)) {
    if (error) *error = "not a readable WAV or Ogg Vorbis file: " + path + " (" + SDL_GetError() + ")";
    return nullptr;
  }
  int keep = std::min<int>(spec.channels, 2);
  // SDL converts any WAV sample format to ours; the rate stays, voices resample as they play.
  SDL_AudioStream* stream = SDL_NewAudioStream(spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                                               static_cast<Uint8>(spec.channels), spec.freq);
  // The flush tells SDL that no more input follows, so that held-back samples are counted by the
  // Available call below.
  bool ok = stream && SDL_AudioStreamPut(stream, buffer, static_cast<int>(length)) == 0 &&
            SDL_AudioStreamFlush(stream) == 0;
  std::vector<int16_t> all;
  if (ok) {
    all.resize(static_cast<size_t>(SDL_AudioStreamAvailable(stream)) / sizeof(int16_t));
    int got = SDL_AudioStreamGet(stream, all.data(), static_cast<int>(all.size() * sizeof(int16_t)));
    ok = got >= 0;
    all.resize(ok ? static_cast<size_t>(got) / sizeof(int16_t) : 0);
  }
  if (stream) SDL_FreeAudioStream(stream);
  SDL_FreeWAV(buffer);
  if (!ok) {
    if (error) *error = "cannot convert " + path + " (" + SDL_GetError() + ")";
    return nullptr;
  }
  clip->_channels = keep;
  clip->_frequency = spec.freq;
  // The converted samples still hold every source channel, so frames are counted with
  // spec.channels, not with keep.
  clip->_frames = static_cast<int64_t>(all.size()) / spec.channels;
  clip->_data.resize(static_cast<size_t>(clip->_frames * keep));
  for (int64_t f = 0; f < clip->_frames; ++f)
    for (int c = 0; c < keep; ++c)
      clip->_data[static_cast<size_t>(f * keep + c)] = all[static_cast<size_t>(f * spec.channels + c)];
  return clip;
}

namespace {
struct ClipStore {
  std::mutex mutex;  // loads happen on the main thread; the lock only guards tools that load elsewhere
  // The map owns each clip through a pointer, so addresses already given out stay valid when it
  // grows.
  std::unordered_map<std::string, std::unique_ptr<AudioClip>> byPath;
  std::vector<std::unique_ptr<AudioClip>> kept;
};
ClipStore& Store() {
  // Never destroyed: a device thread still running at exit must not read freed samples.
  static ClipStore* store = new ClipStore();
  return *store;
}
}  // namespace

const AudioClip* AudioClips::Load(const std::string& path) {
  std::string full = path;
  if (!path.empty() && path[0] != '/') full = AssetLibrary::Instance().PathOf(path);
  ClipStore& s = Store();
  // The lock covers the decode too: a second caller for the same path waits and then finds the
  // finished clip.
  std::lock_guard<std::mutex> lock(s.mutex);
  auto it = s.byPath.find(full);
  if (it != s.byPath.end()) return it->second.get();
  std::string error;
  std::unique_ptr<AudioClip> clip = AudioClip::LoadFile(full, &error);
  // A failure is not stored, so the next request for this path tries the file again.
  if (!clip) {
    Log::Error("AudioClip: " + error);
    return nullptr;
  }
  const AudioClip* raw = clip.get();
  s.byPath.emplace(full, std::move(clip));
  return raw;
}

const AudioClip* AudioClips::Keep(std::unique_ptr<AudioClip> clip) {
  ClipStore& s = Store();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.kept.push_back(std::move(clip));
  return s.kept.back().get();
}

}  // namespace jk
