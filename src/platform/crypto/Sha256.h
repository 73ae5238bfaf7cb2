#pragma once
// SHA-256 through OpenSSL; the game never sees its headers.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace jk {

class Sha256 {
 public:
  using Digest = std::array<uint8_t, 32>;
  static Digest Hash(std::string_view bytes);
  // 64 lower-case hex digits, byte 0 first.
  static std::string HexLower(std::string_view bytes);
};

}  // namespace jk
