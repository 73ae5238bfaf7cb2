// Labels compose glyphs they keep instead of asking SDL_ttf for every change; what they
// compose must be what SDL_ttf itself draws: the same size, and the same coverage at every
// pixel, for every face, size, kerning pair and blank the game shows.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>

#include "platform/ui/Font.h"
#include "platform/ui/GlyphCache.h"

namespace jk::testing {
namespace {

TEST(GlyphCacheTest, ComposesWhatTheFontLibraryDraws) {
  const char* texts[] = {
      "205", "Score 10 points in one round", "AVG: 59 [16.95 MS]", "MEM ALLOC: 44.29 MB", "Mission Complete!",
      "WAVE To Yo AV fi ffl", "jump j, quick", " ", "   ", "a  b", "x\tthe", "Zürich €9 — ok", "+5",
      "MORE GAMES BY VESTREL", "Offline now? Tap to see them later!",
  };
  int checked = 0;
  for (bool bold : {false, true}) {
    for (int px : {5, 8, 11, 14, 17, 24, 37, 64}) {
      TTF_Font* font = UiFonts::Get("", px, bold, false);
      ASSERT_NE(font, nullptr);
      GlyphCache* cache = GlyphCache::For(font);
      ASSERT_NE(cache, nullptr) << "the bundled faces compose their own glyphs";
      for (const char* text : texts) {
        SCOPED_TRACE(::testing::Message() << (bold ? "bold " : "") << px << " px \"" << text << "\"");
        int tw = 0, th = 0, w = 0, h = 0;
        ASSERT_EQ(TTF_SizeUTF8(font, text, &tw, &th), 0);
        ASSERT_TRUE(cache->Size(text, &w, &h));
        EXPECT_EQ(w, tw);
        EXPECT_EQ(h, th);
        SDL_Surface* drawn = TTF_RenderUTF8_Blended(font, text, SDL_Color{255, 255, 255, 255});
        const uint8_t* coverage = cache->Render(text, &w, &h);
        if (!drawn) {
          EXPECT_EQ(coverage, nullptr);
          continue;
        }
        ASSERT_NE(coverage, nullptr);
        ASSERT_EQ(w, drawn->w);
        ASSERT_EQ(h, drawn->h);
        int differing = 0, firstX = -1, firstY = -1, got = 0, want = 0;
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) {
            uint32_t p = static_cast<const uint32_t*>(drawn->pixels)[y * (drawn->pitch / 4) + x];
            int a = static_cast<int>(p >> 24), c = coverage[y * w + x];
            if (a != c && differing++ == 0) firstX = x, firstY = y, got = c, want = a;
          }
        EXPECT_EQ(differing, 0) << "first at (" << firstX << ", " << firstY << "): " << got << " instead of " << want;
        SDL_FreeSurface(drawn);
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 200);
}

}  // namespace
}  // namespace jk::testing
