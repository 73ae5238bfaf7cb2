/*
 * Streams float samples to disk as 16-bit WAV. Open writes a 44-byte header with zero lengths to
 * hold its place, Write appends converted samples and counts frames, and Close writes the header
 * again from that count before it closes the file. With no file open, Write and Close do nothing.
 */
#include "platform/audio/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace jk {

namespace {
void Put32(unsigned char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
void Put16(unsigned char* p, uint16_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}
}  // namespace

bool WavWriter::Open(const std::string& path, int sampleRate, int channels, std::string* error) {
  Close();
  _file = std::fopen(path.c_str(), "wb");
  if (!_file) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  _sampleRate = sampleRate;
  _channels = channels;
  _frames = 0;
  WriteHeader();
  return true;
}

void WavWriter::WriteHeader() {
  unsigned char h[44];
  // The cap leaves room for the 36 added below, so the RIFF size cannot wrap past 32 bits.
  uint32_t dataBytes = static_cast<uint32_t>(std::min<uint64_t>(_frames * _channels * 2, 0xffffffffu - 36));
  std::memcpy(h, "RIFF", 4);
  Put32(h + 4, 36 + dataBytes);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  Put32(h + 16, 16);
  Put16(h + 20, 1);  // PCM
  Put16(h + 22, static_cast<uint16_t>(_channels));
  Put32(h + 24, static_cast<uint32_t>(_sampleRate));
  Put32(h + 28, static_cast<uint32_t>(_sampleRate * _channels * 2));
  Put16(h + 32, static_cast<uint16_t>(_channels * 2));
  Put16(h + 34, 16);
  std::memcpy(h + 36, "data", 4);
  Put32(h + 40, dataBytes);
  std::fseek(_file, 0, SEEK_SET);
  std::fwrite(h, 1, sizeof h, _file);
  // Back to the end, or the next Write would land on the first samples.
  std::fseek(_file, 0, SEEK_END);
}

void WavWriter::Write(const float* samples, int frames) {
  if (!_file || frames <= 0) return;
  size_t total = static_cast<size_t>(frames) * static_cast<size_t>(_channels);
  // Counted in samples, not frames: 5000 stereo frames are 10000 samples, written as 4096, 4096
  // and 1808.
  const size_t chunk = sizeof _buffer / sizeof _buffer[0];
  for (size_t done = 0; done < total;) {
    size_t n = std::min(chunk, total - done);
    for (size_t i = 0; i < n; ++i) {
      // Clamped before scaling, since 1.5 would become about 49150 and not fit int16_t; -1 becomes
      // -32767.
      float s = std::clamp(samples[done + i], -1.0f, 1.0f);
      int16_t v = static_cast<int16_t>(std::lround(s * 32767.0f));
      unsigned char* b = reinterpret_cast<unsigned char*>(&_buffer[i]);
      b[0] = static_cast<unsigned char>(v & 0xff);  // little-endian whatever the machine
      b[1] = static_cast<unsigned char>((v >> 8) & 0xff);
    }
    std::fwrite(_buffer, sizeof(int16_t), n, _file);
    done += n;
  }
  _frames += static_cast<uint64_t>(frames);
}

bool WavWriter::Close() {
  if (!_file) return true;
  WriteHeader();
  bool ok = std::fclose(_file) == 0;
  _file = nullptr;
  return ok;
}

}  // namespace jk
