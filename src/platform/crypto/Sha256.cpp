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

}  // namespace jk
