#pragma once
// Rich-text markup of text labels: <#RRGGBBAA>, <#RRGGBB> (also #RGB, #RGBA) and
// <color=#...> or <color=name> up to </color>; <size=N> up to </size>; <b> up to </b>.
// Tags nest. Anything that is not one of these tags written correctly, including a
// closing tag with nothing open, stays in the text as typed; an unclosed tag simply
// lasts to the end.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace jk {

struct RichTextRun {
  std::string text;
  bool hasColor = false;  // false: the label's own colour
  Color color;
  float size = 0;         // 0: the label's own size
  bool bold = false;
  bool operator==(const RichTextRun&) const = default;
};

// Runs in order; neighbouring pieces of the same style are merged. Reuses out's storage.
void ParseRichText(std::string_view source, std::vector<RichTextRun>& out);
// Plain text: one run with everything in it.
void PlainTextRuns(std::string_view source, std::vector<RichTextRun>& out);
// "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (with the #) or a colour name.
bool ParseTagColor(std::string_view value, Color* out);

}  // namespace jk
