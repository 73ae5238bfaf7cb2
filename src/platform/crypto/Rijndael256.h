#pragma once
// Rijndael with its block raised to 256 bits (eight columns) and a 256-bit key, in CBC mode
// with zero padding. This is not AES: AES fixes the block at 128 bits, so no common library
// offers this variant, and the ad server speaks only this one.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace jk {

class Rijndael256 {
 public:
  static constexpr size_t kBlockSize = 32;
  static constexpr size_t kKeySize = 32;
  using Block = std::array<uint8_t, kBlockSize>;
  using Key = std::array<uint8_t, kKeySize>;

  explicit Rijndael256(const Key& key);
  void EncryptBlock(const uint8_t* in, uint8_t* out) const;
  void DecryptBlock(const uint8_t* in, uint8_t* out) const;

  // Pads with zero bytes to a whole number of blocks (nothing when already whole, so an
  // empty text gives an empty result) and chains from iv.
  std::string EncryptCbc(std::string_view plain, const Block& iv) const;
  // The padding stays: zero padding cannot tell a pad byte from a trailing zero of the text.
  // Empty when the length is not a whole number of blocks.
  std::string DecryptCbc(std::string_view cipher, const Block& iv) const;

 private:
  static constexpr int kRounds = 14;
  // Round keys as bytes, column after column, one block per round and one more.
  std::array<uint8_t, kBlockSize*(kRounds + 1)> _roundKeys{};
};

}  // namespace jk
