// The saves' SHA-256 gives the digests saves on players' disks were sealed with, byte for
// byte (those of OpenSSL's EVP interface): a single differing bit would read every one of
// them as tampered with.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <filesystem>
#include <random>
#include <string>

#include "platform/crypto/Sha256.h"
#include "platform/device/Application.h"

namespace jk {
namespace {

Sha256::Digest OpenSslDigest(std::string_view bytes) {
  Sha256::Digest out{};
  unsigned int length = 0;
  EXPECT_EQ(EVP_Digest(bytes.data(), bytes.size(), out.data(), &length, EVP_sha256(), nullptr), 1);
  EXPECT_EQ(length, out.size());
  return out;
}

std::string Noise(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng());
  return s;
}

TEST(Sha256, PublishedDigests) {
  struct Case {
    std::string input;
    const char* hex;
  };
  const Case cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Case& c : cases) EXPECT_EQ(Sha256::HexLower(c.input), c.hex) << c.input.size() << " bytes";
}

TEST(Sha256, SameDigestsAsOpenSsl) {
  // Every length over the first few blocks: the end mark and the bit count fall into one
  // padding block or spill into a second at 55/56 bytes, and whole blocks end at 64.
  for (size_t n = 0; n <= 200; ++n) {
    std::string bytes = Noise(n, static_cast<unsigned>(n));
    EXPECT_EQ(Sha256::Hash(bytes), OpenSslDigest(bytes)) << n << " bytes";
  }
  // Bytes with the high bit set, a long input, and the save records the tests keep.
  EXPECT_EQ(Sha256::Hash(std::string(300, '\xff')), OpenSslDigest(std::string(300, '\xff')));
  std::string large = Noise((1 << 20) + 37, 99);
  EXPECT_EQ(Sha256::Hash(large), OpenSslDigest(large));
  auto data = std::filesystem::path(__FILE__).parent_path() / "../../progress/data";
  for (const char* name : {"NewRecord.dat", "PlayedRecord.dat"}) {
    auto record = FileIO::ReadAllText((data / name).string());
    ASSERT_TRUE(record.has_value()) << name;
    EXPECT_EQ(Sha256::Hash(*record), OpenSslDigest(*record)) << name;
  }
}

}  // namespace
}  // namespace jk
