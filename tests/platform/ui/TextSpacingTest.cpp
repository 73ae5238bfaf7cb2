// Text drawn small keeps the shape it has drawn large: the same words on each line, and the
// gaps between words the same share of the size. Rounding every glyph's advance to whole
// pixels at 10 px had letters drift into "bir th" and spaces vanish into "ageto".
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <string>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

namespace jk::testing {
namespace {

const std::string kLine =
    "We use your age to choose suitable ads. Switch this off and nothing about how you play is recorded. "
    "Please enter your date of birth.";

struct Laid {
  std::vector<std::string> lines;
  std::vector<float> wordStarts;  // of the first line, in ems
};

Laid LayOutAt(float px) {
  std::vector<RichTextRun> runs(1);
  runs[0].text = kLine;
  TextLayout layout;
  Text::LayOut(runs, px, 1, false, false, "", 16 * px, 1, layout);  // 16 ems a line
  Laid out;
  for (const TextLayout::Line& l : layout.lines) {
    std::string text;
    for (int i = l.first; i < l.first + l.count; ++i) text += layout.pieces[static_cast<size_t>(i)].text;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    out.lines.push_back(text);
  }
  // Where each word of the first line starts when the line is drawn as the layout draws it.
  const TextLayout::Piece& first = layout.pieces.front();
  for (size_t i = 0; i < first.text.size(); ++i) {
    if (i > 0 && !(first.text[i - 1] == ' ' && first.text[i] != ' ')) continue;
    int w = 0, h = 0;
    TTF_SizeUTF8(first.font, first.text.substr(0, i).c_str(), &w, &h);
    out.wordStarts.push_back(static_cast<float>(w) / px);
  }
  return out;
}

TEST(TextSpacingTest, SmallSizesKeepTheWordBreaksAndTheWordGapsOfALargeOne) {
  const Laid large = LayOutAt(48);
  ASSERT_GT(large.lines.size(), 2u);
  ASSERT_GT(large.wordStarts.size(), 4u);
  for (float px : {10.0f, 14.0f, 24.0f}) {
    SCOPED_TRACE(px);
    const Laid small = LayOutAt(px);
    EXPECT_EQ(small.lines, large.lines);
    ASSERT_EQ(small.wordStarts.size(), large.wordStarts.size());
    // Within a third of a space (a quarter em) plus a pixel, all along the line.
    for (size_t i = 0; i < large.wordStarts.size(); ++i)
      EXPECT_NEAR(small.wordStarts[i], large.wordStarts[i], 0.08f + 1 / px) << "word " << i;
  }
}

}  // namespace
}  // namespace jk::testing
