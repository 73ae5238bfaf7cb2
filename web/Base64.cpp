// Base64 for the page, which links no OpenSSL: the same text as the desktop's.
#include "platform/crypto/Base64.h"

namespace jk {
namespace {
// Turns bytes into Base64 text and back, both through a 24-bit group of three bytes or four
// characters. Encode fills a short last group with '='. Decode takes only whole groups of four and
// returns nullopt on any other length or on a character outside the alphabet, so line breaks fail
// too.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
int Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}
}  // namespace

std::string Base64::Encode(std::string_view bytes) {
  std::string out;
  out.reserve(4 * ((bytes.size() + 2) / 3));
  for (size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t n = uint32_t(uint8_t(bytes[i])) << 16;
    if (i + 1 < bytes.size()) n |= uint32_t(uint8_t(bytes[i + 1])) << 8;
    if (i + 2 < bytes.size()) n |= uint8_t(bytes[i + 2]);
    out += kAlphabet[n >> 18 & 63];
    out += kAlphabet[n >> 12 & 63];
    out += i + 1 < bytes.size() ? kAlphabet[n >> 6 & 63] : '=';
    out += i + 2 < bytes.size() ? kAlphabet[n & 63] : '=';
  }
  return out;
}

std::optional<std::string> Base64::Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  size_t pad = 0;
  if (!text.empty() && text.back() == '=') pad = text[text.size() - 2] == '=' ? 2 : 1;
  std::string out;
  for (size_t i = 0; i < text.size(); i += 4) {
    uint32_t n = 0;
    for (size_t j = 0; j < 4; ++j) {
      // '=' stands for zero bits only in these last places; earlier, Value gives -1 and the decode
      // fails.
      bool padded = i + j >= text.size() - pad;
      int v = padded ? (text[i + j] == '=' ? 0 : -1) : Value(text[i + j]);
      if (v < 0) return std::nullopt;
      n = n << 6 | uint32_t(v);
    }
    out += char(n >> 16);
    out += char(n >> 8 & 255);
    out += char(n & 255);
  }
  // Padding decoded to zero bytes: "TQ==" yields three, and dropping two leaves "M".
  out.resize(out.size() - pad);
  return out;
}

}  // namespace jk
