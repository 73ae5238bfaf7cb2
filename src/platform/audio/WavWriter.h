#pragma once
// Writes 16-bit PCM WAV as it goes; the header's sizes are filled in on Close, so a run
// that is cut short still leaves a file most players read.
#include <cstdint>
#include <cstdio>
#include <string>

namespace jk {

class WavWriter {
 public:
  WavWriter() = default;
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;
  ~WavWriter() { Close(); }

  bool Open(const std::string& path, int sampleRate, int channels, std::string* error);
  // Interleaved floats in -1..1.
  void Write(const float* samples, int frames);
  bool Close();
  bool IsOpen() const { return _file != nullptr; }
  uint64_t FramesWritten() const { return _frames; }

 private:
  void WriteHeader();
  std::FILE* _file = nullptr;
  int _sampleRate = 44100;
  int _channels = 2;
  uint64_t _frames = 0;
  int16_t _buffer[4096];
};

}  // namespace jk
