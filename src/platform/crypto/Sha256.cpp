#include "platform/crypto/Sha256.h"

#include <openssl/sha.h>

namespace jk {

// OpenSSL 3's EVP interface (and the one-shot SHA256 built on it) makes a digest context on
// every hash, even a kept one, and the game hashes a save at every coin. The low-level calls
// are the same audited code with the state on the stack; they are deprecated in favour of
// EVP, not unsafe.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
Sha256::Digest Sha256::Hash(std::string_view bytes) {
  Digest out{};
  static_assert(sizeof(out) == SHA256_DIGEST_LENGTH);
  SHA256_CTX state;
  // These fail only on a null argument; an all-zero digest then never matches a stored one.
  if (SHA256_Init(&state) != 1 || SHA256_Update(&state, bytes.data(), bytes.size()) != 1 ||
      SHA256_Final(out.data(), &state) != 1)
    out.fill(0);
  return out;
}
#pragma GCC diagnostic pop

}  // namespace jk
