#pragma once
// TrueType faces for text labels, opened once per file, pixel size and style.
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace jk {

namespace UiFonts {
// path empty: the bundled Roboto (assets/fonts), else the system copy. Null if none opens.
TTF_Font* Get(const std::string& path, int pixelSize, bool bold, bool italic);
std::string DefaultPath(bool bold);
}  // namespace UiFonts

}  // namespace jk
