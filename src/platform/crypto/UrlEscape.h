#pragma once
#include <string>
#include <string_view>

namespace jk {

// The engine's query escaping, byte for byte, because the ad server reads its output:
// space → "+", control and non-ASCII bytes and the reserved marks → "%xx" in lower case.
std::string UrlEscape(std::string_view text);

// Percent-encoding of text put into a link (a mail subject, a query value): every byte but the
// unreserved letters, digits and "-._~" becomes %XX (upper-case hex), so the text cannot end its
// field early ("&", "?", "#") or break the link (spaces, newlines). Mail programs read "+" as a
// plus, so links that are not queries to our own servers take this form.
std::string PercentEncode(std::string_view text);

}  // namespace jk
