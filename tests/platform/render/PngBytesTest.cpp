// Pictures that arrive over the network as bytes: only a whole PNG within the size limit
// becomes a texture; anything else is refused with a reason.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "platform/render/Texture.h"
#include "support/EngineFixture.h"

namespace jk::testing {
namespace {

// Fills the surface with one opaque colour, so only its size matters to the tests. The PNG bytes
// are encoded before the surface is freed, and the string owns them afterwards.
std::string PngOfSize(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 40, 40, 255));
  std::string png = PngBytesOf(s);
  SDL_FreeSurface(s);
  return png;
}

using PngBytes = EngineFixture;

TEST_F(PngBytes, OnlyAWholePngWithinTheSideLimitIsTaken) {
  const std::string good = PngOfSize(128, 64);
  ASSERT_FALSE(good.empty());
  std::string why;
  auto t = Texture::FromPngBytes(good, "icon", 512, &why);
  ASSERT_NE(t, nullptr) << why;
  EXPECT_EQ(t->Width(), 128);
  EXPECT_EQ(t->Height(), 64);
  EXPECT_TRUE(why.empty()) << why;

  // The limit is inclusive: a side of exactly 512 is accepted here, while 513 is refused in the
  // table below.
  EXPECT_NE(Texture::FromPngBytes(PngOfSize(512, 512), "edge", 512, &why), nullptr) << why;

  struct Bad { const char* what; std::string bytes; const char* reason; };
  // In the first two rows only one side is too long, so width and height must each be checked. The
  // last two rows keep the eight-byte PNG signature, so they must fail later, in decoding, with a
  // different reason.
  const Bad bad[] = {
      {"wider than the limit", PngOfSize(513, 16), "over 512"},
      {"taller than the limit", PngOfSize(16, 600), "over 512"},
      {"an HTML page", "<html>not found</html>", "not a PNG"},
      {"a GIF", "GIF89a\x01\x00\x01\x00", "not a PNG"},
      {"nothing", "", "not a PNG"},
      {"cut short", good.substr(0, good.size() / 2), "does not decode"},
      {"only the signature", good.substr(0, 8), "does not decode"},
  };
  for (const Bad& b : bad) {
    // Cleared so that a reason left by the previous row cannot satisfy this one.
    why.clear();
    EXPECT_EQ(Texture::FromPngBytes(b.bytes, b.what, 512, &why), nullptr) << b.what;
    EXPECT_NE(why.find(b.reason), std::string::npos) << b.what << ": " << why;
  }
}

}  // namespace
}  // namespace jk::testing
