#include "platform/audio/VorbisStream.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <algorithm>
#include <cstring>

namespace jk {

VorbisStream::VorbisStream(size_t arenaBytes) : _arena(new char[arenaBytes]), _arenaBytes(arenaBytes) {}

// The decoder lives inside the arena: closing it frees nothing.
VorbisStream::~VorbisStream() = default;

size_t VorbisStream::ArenaFor(const unsigned char* bytes, size_t size, int* channels, int* rate, int64_t* frames) {
  int error = 0;
  stb_vorbis* v = stb_vorbis_open_memory(bytes, static_cast<int>(size), &error, nullptr);
  if (!v) return 0;
  stb_vorbis_info info = stb_vorbis_get_info(v);
  *channels = info.channels;
  *rate = static_cast<int>(info.sample_rate);
  *frames = stb_vorbis_stream_length_in_samples(v);
  stb_vorbis_close(v);
  if (info.channels < 1 || info.channels > 2 || *frames <= 0) return 0;
  // Set-up memory stays for the file's life; the scratch of set-up and of decoding is taken
  // from the arena's other end, one at a time. A page of room on top of what was counted.
  return info.setup_memory_required + info.setup_temp_memory_required + info.temp_memory_required + 4096;
}

bool VorbisStream::Open(const unsigned char* bytes, size_t size) {
  _bytes = bytes;
  _size = size;
  stb_vorbis_alloc alloc{_arena.get(), static_cast<int>(_arenaBytes)};
  int error = 0;
  _vorbis = stb_vorbis_open_memory(bytes, static_cast<int>(size), &error, &alloc);
  _start = 0;
  _count = 0;
  _ended = false;
  if (!_vorbis) return false;
  _channels = stb_vorbis_get_info(_vorbis).channels;
  if (_channels < 1 || _channels > 2) {
    _vorbis = nullptr;
    return false;
  }
  const int16_t* first = Frame(0);
  _first[0] = first ? first[0] : 0;
  _first[1] = first ? first[_channels - 1] : 0;
  return true;
}

void VorbisStream::Rewind() {
  if (!stb_vorbis_seek_start(_vorbis)) Open(_bytes, _size);  // a file that will not seek opens anew
  _start = 0;
  _count = 0;
  _ended = false;
}

const int16_t* VorbisStream::Frame(uint64_t frame) {
  if (!_vorbis) return nullptr;
  if (frame < _start) Rewind();
  if (!_vorbis) return nullptr;
  while (frame >= _start + static_cast<uint64_t>(_count)) {
    if (_ended) return nullptr;
    // What lies before the frame asked for is never asked for again: make room there.
    uint64_t drop = std::min<uint64_t>(frame - _start, static_cast<uint64_t>(_count));
    if (drop > 0) {
      int keep = _count - static_cast<int>(drop);
      std::memmove(_window, _window + drop * static_cast<uint64_t>(_channels),
                   static_cast<size_t>(keep) * static_cast<size_t>(_channels) * sizeof(int16_t));
      _start += drop;
      _count = keep;
    }
    int room = kWindowFrames - _count;
    int got = stb_vorbis_get_samples_short_interleaved(_vorbis, _channels, _window + _count * _channels,
                                                       room * _channels);
    if (got <= 0) _ended = true;
    else _count += got;
  }
  return _window + (frame - _start) * static_cast<uint64_t>(_channels);
}

}  // namespace jk
