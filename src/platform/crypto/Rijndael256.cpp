/*
 * Encrypts and decrypts 32-byte blocks and chains them over whole texts. The constructor expands
 * the key into 15 round keys, which the block functions only read: encryption walks them forwards,
 * decryption backwards with each step undone in reverse order. The substitution tables are built
 * at first use and shared by all instances. The CBC functions split the text into blocks and mix
 * each with the cipher block before it, or with iv for the first.
 */
#include "platform/crypto/Rijndael256.h"

#include <cstring>

namespace jk {
namespace {

// The S-box and its inverse are computed once from the field inverse and the affine map
// rather than typed in: 512 hand-copied bytes are where a cipher breaks unnoticed.
struct Tables {
  uint8_t sbox[256];
  uint8_t inverse[256];
  Tables() {
    uint8_t p = 1, q = 1;
    // Walk the multiplicative group with generator 3; q tracks p's inverse (generator 3's
    // inverse is 0xf6), which gives every inverse in one pass.
    do {
      p = static_cast<uint8_t>(p ^ (p << 1) ^ (p & 0x80 ? 0x1b : 0));
      // These shifts and the 0x09 correction multiply q by 0xf6. From 1, q goes 0x03, 0x0f, 0xff,
      // then 0xf6, while p has become 3.
      q ^= static_cast<uint8_t>(q << 1);
      q ^= static_cast<uint8_t>(q << 2);
      q ^= static_cast<uint8_t>(q << 4);
      if (q & 0x80) q ^= 0x09;
      uint8_t x = static_cast<uint8_t>(q ^ Rotl(q, 1) ^ Rotl(q, 2) ^ Rotl(q, 3) ^ Rotl(q, 4) ^ 0x63);
      sbox[p] = x;
    } while (p != 1);
    // Zero has no inverse and the walk never reaches it, so its entry is the affine constant
    // alone.
    sbox[0] = 0x63;
    for (int i = 0; i < 256; ++i) inverse[sbox[i]] = static_cast<uint8_t>(i);
  }
  static uint8_t Rotl(uint8_t x, int n) { return static_cast<uint8_t>((x << n) | (x >> (8 - n))); }
};

const Tables& T() {
  static const Tables tables;
  return tables;
}

uint8_t Xtime(uint8_t x) { return static_cast<uint8_t>((x << 1) ^ (x & 0x80 ? 0x1b : 0)); }

// Shift-and-xor product in the field: Mul(0x57, 3) is 0x57 ^ 0xae = 0xf9.
uint8_t Mul(uint8_t a, uint8_t b) {
  uint8_t r = 0;
  while (b) {
    if (b & 1) r ^= a;
    a = Xtime(a);
    b >>= 1;
  }
  return r;
}

constexpr int kColumns = 8;
// With eight columns the rows shift by 0, 1, 3 and 4 places (four and six columns use 0, 1, 2, 3).
constexpr int kShift[4] = {0, 1, 3, 4};

using State = uint8_t[Rijndael256::kBlockSize];  // byte 4 * column + row

void AddRoundKey(State s, const uint8_t* key) {
  for (size_t i = 0; i < Rijndael256::kBlockSize; ++i) s[i] ^= key[i];
}

void ShiftRows(State s, bool inverse) {
  uint8_t row[kColumns];
  for (int r = 1; r < 4; ++r) {
    for (int c = 0; c < kColumns; ++c) row[c] = s[4 * c + r];
    for (int c = 0; c < kColumns; ++c) {
      // Encrypting, row 3 of column 6 comes from (6 + 4) % 8 = 2. The inverse adds kColumns first
      // because % keeps a negative sign: column 1 comes from (1 - 4 + 8) % 8 = 5.
      int from = inverse ? (c - kShift[r] + kColumns) % kColumns : (c + kShift[r]) % kColumns;
      s[4 * c + r] = row[from];
    }
  }
}

void MixColumns(State s, bool inverse) {
  // These form the first row of the matrix; each later row is the same four moved one place right.
  // The inverse set undoes the forward one.
  const uint8_t m0 = inverse ? 0x0e : 2, m1 = inverse ? 0x0b : 3, m2 = inverse ? 0x0d : 1, m3 = inverse ? 0x09 : 1;
  for (int c = 0; c < kColumns; ++c) {
    uint8_t* col = s + 4 * c;
    // Copied out first, because every output byte needs all four old values.
    uint8_t a0 = col[0], a1 = col[1], a2 = col[2], a3 = col[3];
    col[0] = Mul(a0, m0) ^ Mul(a1, m1) ^ Mul(a2, m2) ^ Mul(a3, m3);
    col[1] = Mul(a0, m3) ^ Mul(a1, m0) ^ Mul(a2, m1) ^ Mul(a3, m2);
    col[2] = Mul(a0, m2) ^ Mul(a1, m3) ^ Mul(a2, m0) ^ Mul(a3, m1);
    col[3] = Mul(a0, m1) ^ Mul(a1, m2) ^ Mul(a2, m3) ^ Mul(a3, m0);
  }
}

}  // namespace

Rijndael256::Rijndael256(const Key& key) {
  const auto& t = T();
  constexpr int kKeyWords = 8;
  std::memcpy(_roundKeys.data(), key.data(), kKeySize);
  uint8_t rcon = 1;
  for (size_t i = kKeyWords; i < _roundKeys.size() / 4; ++i) {
    uint8_t w[4];
    std::memcpy(w, &_roundKeys[4 * (i - 1)], 4);
    if (i % kKeyWords == 0) {
      // Saved because w[0] is overwritten before the rotation needs it for w[3].
      uint8_t first = w[0];
      w[0] = static_cast<uint8_t>(t.sbox[w[1]] ^ rcon);
      w[1] = t.sbox[w[2]];
      w[2] = t.sbox[w[3]];
      w[3] = t.sbox[first];
      // Fourteen of the 120 words use a constant, so the doubling runs past 0x80 and wraps to
      // 0x1b.
      rcon = Xtime(rcon);
    } else if (i % kKeyWords == 4) {
      for (auto& b : w) b = t.sbox[b];
    }
    for (int j = 0; j < 4; ++j) _roundKeys[4 * i + j] = _roundKeys[4 * (i - kKeyWords) + j] ^ w[j];
  }
}

void Rijndael256::EncryptBlock(const uint8_t* in, uint8_t* out) const {
  const auto& t = T();
  State s;
  // Working on a copy lets in and out be the same buffer, as EncryptCbc uses them.
  std::memcpy(s, in, kBlockSize);
  AddRoundKey(s, _roundKeys.data());
  for (int round = 1; round <= kRounds; ++round) {
    for (auto& b : s) b = t.sbox[b];
    ShiftRows(s, false);
    if (round != kRounds) MixColumns(s, false);
    AddRoundKey(s, _roundKeys.data() + kBlockSize * round);
  }
  std::memcpy(out, s, kBlockSize);
}

void Rijndael256::DecryptBlock(const uint8_t* in, uint8_t* out) const {
  const auto& t = T();
  State s;
  std::memcpy(s, in, kBlockSize);
  for (int round = kRounds; round >= 1; --round) {
    AddRoundKey(s, _roundKeys.data() + kBlockSize * round);
    // Encryption skips the mixing in its last round, so the first pass here must skip it too.
    if (round != kRounds) MixColumns(s, true);
    ShiftRows(s, true);
    for (auto& b : s) b = t.inverse[b];
  }
  AddRoundKey(s, _roundKeys.data());
  std::memcpy(out, s, kBlockSize);
}

std::string Rijndael256::EncryptCbc(std::string_view plain, const Block& iv) const {
  // Rounds up to whole blocks, 33 bytes to 64, and the zero fill is the padding.
  std::string out((plain.size() + kBlockSize - 1) / kBlockSize * kBlockSize, '\0');
  std::memcpy(out.data(), plain.data(), plain.size());
  Block chain = iv;
  auto* bytes = reinterpret_cast<uint8_t*>(out.data());
  for (size_t at = 0; at < out.size(); at += kBlockSize) {
    for (size_t i = 0; i < kBlockSize; ++i) chain[i] ^= bytes[at + i];
    // The result stays in chain, ready to be mixed into the next block.
    EncryptBlock(chain.data(), chain.data());
    std::memcpy(bytes + at, chain.data(), kBlockSize);
  }
  return out;
}

std::string Rijndael256::DecryptCbc(std::string_view cipher, const Block& iv) const {
  if (cipher.size() % kBlockSize != 0) return {};
  std::string out(cipher.size(), '\0');
  Block chain = iv;
  const auto* in = reinterpret_cast<const uint8_t*>(cipher.data());
  auto* bytes = reinterpret_cast<uint8_t*>(out.data());
  for (size_t at = 0; at < cipher.size(); at += kBlockSize) {
    DecryptBlock(in + at, bytes + at);
    for (size_t i = 0; i < kBlockSize; ++i) bytes[at + i] ^= chain[i];
    // The next block needs this cipher block, not the plain text, so it is taken from the input.
    std::memcpy(chain.data(), in + at, kBlockSize);
  }
  return out;
}

}  // namespace jk
