// The feed's cipher, its text forms and escaping, checked against published values and,
// where libmcrypt is installed, byte for byte against its rijndael-256.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "platform/crypto/Base64.h"
#include "platform/crypto/Rijndael256.h"
#include "platform/crypto/UrlEscape.h"

#ifdef JK_HAVE_MCRYPT
#include <mcrypt.h>
#endif

namespace jk {
namespace {

// Takes two digits at a time, so "2b7e" becomes the bytes 0x2b and 0x7e. An odd last digit is
// dropped, and std::stoi throws on a pair that does not start with a hex digit.
std::string FromHex(std::string_view hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  return out;
}

std::string ToHex(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  // The loop variable is unsigned so that a byte such as 0xa4 indexes kHex with 10 and 4, giving
  // "a4"; a signed char could shift to a negative index.
  for (unsigned char b : bytes) {
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  return out;
}

// Fills a fixed-size key or block from text. raw must hold at least a.size() bytes, because memcpy
// checks nothing; bytes beyond that are ignored.
template <typename A>
A Bytes(std::string_view raw) {
  A a{};
  std::memcpy(a.data(), raw.data(), a.size());
  return a;
}

struct BlockVector {
  const char* key;
  const char* plain;
  const char* cipher;
};

// The 256-bit block, 256-bit key entries of the Rijndael designers' and Gladman's tables.
TEST(Rijndael256, PublishedBlockVectors) {
  const BlockVector vectors[] = {
      {"2b7e151628aed2a6abf7158809cf4f3c762e7160f38b4da56a784d9045190cfe",
       "3243f6a8885a308d313198a2e03707344a4093822299f31d0082efa98ec4e6c8",
       "a49406115dfb30a40418aafa4869b7c6a886ff31602a7dd19c889dc64f7e4e7a"},
  };
  for (const auto& v : vectors) {
    Rijndael256 cipher(Bytes<Rijndael256::Key>(FromHex(v.key)));
    // out and back get their full 32 bytes up front, since the block calls write through bare
    // pointers and cannot grow a string.
    std::string plain = FromHex(v.plain), out(32, '\0'), back(32, '\0');
    cipher.EncryptBlock(reinterpret_cast<const uint8_t*>(plain.data()), reinterpret_cast<uint8_t*>(out.data()));
    EXPECT_EQ(ToHex(out), v.cipher);
    cipher.DecryptBlock(reinterpret_cast<const uint8_t*>(out.data()), reinterpret_cast<uint8_t*>(back.data()));
    EXPECT_EQ(ToHex(back), v.plain);
  }
}

// Sizes round up to whole 32-byte blocks, then to Base64 groups: 33 bytes become 64, and 64 bytes
// make 22 groups of three, or 88 characters. Empty input stays empty.
TEST(Rijndael256, ZeroPaddingToWholeBlocks) {
  Rijndael256 cipher(Bytes<Rijndael256::Key>("0123456789abcdef0123456789abcdef"));
  Rijndael256::Block iv{};
  struct Case {
    size_t plain, cipher, base64;
  } cases[] = {{0, 0, 0}, {1, 32, 44}, {31, 32, 44}, {32, 32, 44}, {33, 64, 88}, {64, 64, 88}, {65, 96, 128}};
  for (const auto& c : cases) {
    std::string plain(c.plain, 'x');
    std::string out = cipher.EncryptCbc(plain, iv);
    EXPECT_EQ(out.size(), c.cipher) << c.plain << " bytes";
    EXPECT_EQ(Base64::Encode(out).size(), c.base64) << c.plain << " bytes";
    std::string back = cipher.DecryptCbc(out, iv);
    // Decryption does not strip the padding: 33 bytes come back followed by 31 zeros, so the plain
    // length cannot be learned from the result alone.
    EXPECT_EQ(back, plain + std::string(c.cipher - c.plain, '\0')) << c.plain << " bytes";
  }
  // A whole block gets no extra block of padding: its text is the first block exactly.
  EXPECT_EQ(cipher.EncryptCbc(std::string(32, 'x'), iv), cipher.EncryptCbc(std::string(64, 'x'), iv).substr(0, 32));
  // 33 bytes are not a whole number of blocks, which decryption answers with an empty string.
  EXPECT_EQ(cipher.DecryptCbc(std::string(33, 'x'), iv), "");
}

TEST(Rijndael256, ChainsEveryBlockFromTheIv) {
  Rijndael256 cipher(Bytes<Rijndael256::Key>("0123456789abcdef0123456789abcdef"));
  Rijndael256::Block iv{}, other{};
  // The two IVs differ in a single bit, of the last byte. Both cipher blocks must change: the
  // first takes in the IV, the second takes in the first.
  other[31] = 1;
  std::string plain(64, 'a');
  std::string a = cipher.EncryptCbc(plain, iv), b = cipher.EncryptCbc(plain, other);
  EXPECT_NE(a.substr(0, 32), a.substr(32, 32)) << "equal blocks must not give equal cipher blocks";
  EXPECT_NE(a.substr(0, 32), b.substr(0, 32));
  EXPECT_NE(a.substr(32), b.substr(32));
}

#ifdef JK_HAVE_MCRYPT
// Reference result from libmcrypt, worked in place on its own copy of data. key and iv must each
// hold 32 bytes, as only pointers to them are passed. The check is an EXPECT because ASSERT cannot
// be used in a function that returns a value.
std::string McryptCbc(const std::string& key, const std::string& iv, std::string data, bool encrypt) {
  MCRYPT td = mcrypt_module_open(const_cast<char*>("rijndael-256"), nullptr, const_cast<char*>("cbc"), nullptr);
  EXPECT_TRUE(td != MCRYPT_FAILED);
  mcrypt_generic_init(td, const_cast<char*>(key.data()), 32, const_cast<char*>(iv.data()));
  // Pads with zeros here to match EncryptCbc: 33 bytes grow to 64, while 32 stay 32. Cipher text
  // is already whole blocks and passes unchanged.
  data.resize((data.size() + 31) / 32 * 32, '\0');
  if (encrypt)
    mcrypt_generic(td, data.data(), static_cast<int>(data.size()));
  else
    mdecrypt_generic(td, data.data(), static_cast<int>(data.size()));
  mcrypt_generic_deinit(td);
  mcrypt_module_close(td);
  return data;
}

TEST(Rijndael256, MatchesLibmcryptRijndael256Cbc) {
  // A fixed seed gives the same keys, IVs and texts on every run, so a mismatch can be reproduced.
  std::mt19937 random(20);
  auto randomBytes = [&](size_t n) {
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(random() & 0xff);
    return s;
  };
  for (size_t length : {1u, 31u, 32u, 33u, 64u, 100u, 257u}) {
    std::string key = randomBytes(32), iv = randomBytes(32), plain = randomBytes(length);
    Rijndael256 cipher(Bytes<Rijndael256::Key>(key));
    std::string ours = cipher.EncryptCbc(plain, Bytes<Rijndael256::Block>(iv));
    EXPECT_EQ(ToHex(ours), ToHex(McryptCbc(key, iv, plain, true))) << length << " bytes";
    // Both sides leave the zero padding in place, so the decrypted texts compare directly without
    // trimming.
    EXPECT_EQ(ToHex(cipher.DecryptCbc(ours, Bytes<Rijndael256::Block>(iv))), ToHex(McryptCbc(key, iv, ours, false)));
  }
}
#endif

std::string Repeat(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

TEST(Base64, StandardAlphabetWithPadding) {
  // The bytes fb ff bf split into the six-bit values 62, 63, 62, 63, which covers both
  // non-alphanumeric characters, "+" and "/". Sixty letters make 20 groups, 80 characters, enough
  // to show a line break if one were inserted.
  struct Case {
    std::string bytes, text;
  } cases[] = {{"", ""},
               {"f", "Zg=="},
               {"fo", "Zm8="},
               {"foo", "Zm9v"},
               {"foobar", "Zm9vYmFy"},
               {std::string("\xfb\xff\xbf", 3), "+/+/"},
               {std::string(60, 'a'), Repeat("YWFh", 20)}};
  for (const auto& c : cases) {
    EXPECT_EQ(Base64::Encode(c.bytes), c.text) << "no line breaks, even past 64 characters";
    auto back = Base64::Decode(c.text);
    ASSERT_TRUE(back.has_value()) << c.text;
    EXPECT_EQ(*back, c.bytes);
  }
}

TEST(Base64, RefusesWhatIsNotBase64) {
  // Wrong lengths, missing or excess padding, padding before the end, whitespace and a foreign
  // character. " Zm9" and "Zm*v" have a valid length of four, so a length check alone would let
  // them through.
  for (const char* bad : {"Zg=", "Zg", "Z===", "Zg==Zg==", "Zm9v\n", " Zm9", "Zm*v", "=Zm9"})
    EXPECT_FALSE(Base64::Decode(bad).has_value()) << bad;
}

// A space becomes "+" and a real plus becomes "%2b", which keeps the two apart. Hex digits are
// lower case, and UTF-8 is escaped byte by byte.
TEST(UrlEscape, EscapesLikeTheEngine) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"ab+/cd==", "ab%2b%2fcd%3d%3d"},
      {"a b", "a+b"},
      {"AZaz09-_.~()*", "AZaz09-_.~()*"},
      {"@&;:<>=?\"'/\\!#%+$,{}|^[]`", "%40%26%3b%3a%3c%3e%3d%3f%22%27%2f%5c%21%23%25%2b%24%2c%7b%7d%7c%5e%5b%5d%60"},
      {"\x01\x1f\x7f", "%01%1f%7f"},
      {"\xc3\xa9", "%c3%a9"},
  };
  for (const auto& c : cases) EXPECT_EQ(UrlEscape(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace jk
