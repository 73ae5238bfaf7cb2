/*
 * Both encoders work byte by byte and know nothing of characters, so a two-byte UTF-8 letter
 * becomes two escapes.
 */
#include "platform/crypto/UrlEscape.h"

namespace jk {

std::string UrlEscape(std::string_view text) {
  static constexpr std::string_view kReserved = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  // Three characters per byte is the worst case, so the string never grows again.
  out.reserve(text.size() * 3);
  for (char ch : text) {
    // Unsigned, or a negative char would index outside kHex after the shift.
    auto b = static_cast<unsigned char>(ch);
    if (b == ' ') {
      out += '+';
    } else if (b < 32 || b > 126 || kReserved.find(ch) != std::string_view::npos) {
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

std::string PercentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Only a lower bound, enough when nothing needs escaping.
  out.reserve(text.size());
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                            c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out.push_back(ch);
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

}  // namespace jk
