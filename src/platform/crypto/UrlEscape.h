#pragma once
// The engine's query escaping, byte for byte, because the ad server reads its output:
// space → "+", control and non-ASCII bytes and the reserved marks → "%xx" in lower case.
#include <string>
#include <string_view>

namespace jk {

std::string UrlEscape(std::string_view text);

}  // namespace jk
