#pragma once
// Percent-encoding of text put into a link (a mail subject, a query value).
#include <string>
#include <string_view>

namespace jk {

// Every byte but the unreserved letters, digits and "-._~" becomes %XX (upper-case hex), so
// the text cannot end its field early ("&", "?", "#") or break the link (spaces, newlines).
std::string UrlEscape(std::string_view text);

}  // namespace jk
