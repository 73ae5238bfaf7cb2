#include "platform/crypto/Sha256.h"

#include <openssl/evp.h>

namespace jk {

Sha256::Digest Sha256::Hash(std::string_view bytes) {
  Digest out{};
  unsigned int length = 0;
  // EVP_Digest only fails when OpenSSL cannot allocate; an all-zero digest then simply
  // never matches a stored one.
  if (EVP_Digest(bytes.data(), bytes.size(), out.data(), &length, EVP_sha256(), nullptr) != 1 ||
      length != out.size())
    out.fill(0);
  return out;
}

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
