// Feeds arbitrary labels to the rich-text parser. Whatever it makes of them: text without a
// '<' comes back whole as one plain run, no run is empty, neighbouring runs differ in style,
// the runs never hold more characters than the label, and reusing the output gives the same.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/ui/RichText.h"

using jk::RichTextRun;

namespace {
bool SameStyle(const RichTextRun& a, const RichTextRun& b) {
  return a.hasColor == b.hasColor && (!a.hasColor || a.color == b.color) && a.size == b.size && a.bold == b.bold;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view source(reinterpret_cast<const char*>(data), size);
  static std::vector<RichTextRun> reused;
  std::vector<RichTextRun> fresh;
  jk::ParseRichText(source, fresh);
  jk::ParseRichText(source, reused);
  if (fresh != reused) std::abort();
  size_t total = 0;
  for (size_t i = 0; i < fresh.size(); ++i) {
    if (fresh[i].text.empty()) std::abort();
    if (i > 0 && SameStyle(fresh[i - 1], fresh[i])) std::abort();
    if (!(fresh[i].size >= 0)) std::abort();
    total += fresh[i].text.size();
  }
  if (total > source.size()) std::abort();
  if (source.find('<') == std::string_view::npos && !source.empty()) {
    if (fresh.size() != 1 || fresh[0].text != source || fresh[0].hasColor || fresh[0].bold || fresh[0].size != 0)
      std::abort();
  }
  jk::Color c;
  jk::ParseTagColor(source, &c);  // must not read past the value
  return 0;
}
