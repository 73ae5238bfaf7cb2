#pragma once
// Ogg Vorbis pulled a block at a time from its compressed bytes, as long music is played:
// the bytes stay as they are in memory and only a window of frames is decoded. The
// decoder's memory is given up front, so the audio thread decodes without the heap.
#include <cstddef>
#include <cstdint>
#include <memory>

struct stb_vorbis;

namespace jk {

class VorbisStream {
 public:
  static constexpr int kWindowFrames = 4096;

  explicit VorbisStream(size_t arenaBytes);
  ~VorbisStream();
  VorbisStream(const VorbisStream&) = delete;
  VorbisStream& operator=(const VorbisStream&) = delete;

  size_t ArenaBytes() const { return _arenaBytes; }
  // The decoder memory a file needs, worked out by opening it once; 0 when it cannot be read
  // or has more than two channels (such files are decoded whole).
  static size_t ArenaFor(const unsigned char* bytes, size_t size, int* channels, int* rate, int64_t* frames);

  // Starts at the first frame. The bytes must outlive the stream's use of them.
  bool Open(const unsigned char* bytes, size_t size);
  bool IsOpen() const { return _vorbis != nullptr; }
  int Channels() const { return _channels; }
  // The samples of one frame, or null past the end. Frames are asked for in rising order;
  // an earlier one than the window holds starts the file again. The pointer holds until
  // the next call.
  const int16_t* Frame(uint64_t frame);
  // Frame 0, kept from the start, for a loop's seam: reading it never rewinds.
  const int16_t* FirstFrame() const { return _first; }

 private:
  void Rewind();

  std::unique_ptr<char[]> _arena;
  size_t _arenaBytes;
  const unsigned char* _bytes = nullptr;
  size_t _size = 0;
  stb_vorbis* _vorbis = nullptr;
  int _channels = 1;
  uint64_t _start = 0;  // the window's first frame
  int _count = 0;       // frames in the window
  bool _ended = false;
  int16_t _first[2] = {};
  int16_t _window[kWindowFrames * 2] = {};
};

}  // namespace jk
