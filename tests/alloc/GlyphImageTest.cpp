// A number drawn at a place it never stood before needs its glyphs at new sub-pixel offsets:
// once a face has drawn its digits, rendering those new images touches the heap not at all.
#include <gtest/gtest.h>

#include <string>

#include "AllocCounter.h"
#include "platform/ui/Font.h"
#include "platform/ui/GlyphCache.h"

namespace jk::testing {
namespace {

// "1,234,567": the way the game shows a score, so commas land between the digits too.
void GroupedNumber(std::string& out, long n) {
  std::string digits = std::to_string(n);
  out.clear();
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
}

TEST(GlyphImageTest, GlyphsAtNewSubPixelOffsetsAllocateNothing) {
  struct Case {
    int px;
    size_t atLeastNew;  // images the numbers add beyond the warm-up's
  } cases[] = {{13, 60}, {24, 80}, {40, 80}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.px << " px");
    GlyphCache* cache = GlyphCache::For(UiFonts::Get("", c.px, false, false));
    ASSERT_NE(cache, nullptr);
    int w = 0, h = 0;
    ASSERT_NE(cache->Render("0123456789,", &w, &h), nullptr);
    size_t warm = cache->ImageCount();
    std::string text;
    text.reserve(32);
    uint64_t before = bench::AllocationCount(), newsBefore = bench::NewCount();
    for (long n = 1; n < 400; ++n) {
      GroupedNumber(text, n * n * 7919 % 100000000);
      cache->Render(text, &w, &h);
    }
    uint64_t allocations = bench::AllocationCount() - before, news = bench::NewCount() - newsBefore;
    EXPECT_GE(cache->ImageCount() - warm, c.atLeastNew) << "the numbers put their glyphs at offsets not seen before";
    EXPECT_EQ(allocations, 0u) << "allocations for " << cache->ImageCount() - warm << " new glyph images, " << news
                               << " of them through new";
  }
}

}  // namespace
}  // namespace jk::testing
