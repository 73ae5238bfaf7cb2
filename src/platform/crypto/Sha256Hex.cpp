// The text form of a digest, shared by every build whichever SHA-256 it links.
#include "platform/crypto/Sha256.h"

namespace jk {

std::string Sha256::HexLower(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  Digest d = Hash(bytes);
  std::string hex(d.size() * 2, '0');
  for (size_t i = 0; i < d.size(); ++i) {
    hex[2 * i] = kDigits[d[i] >> 4];
    hex[2 * i + 1] = kDigits[d[i] & 0xF];
  }
  return hex;
}

}  // namespace jk
