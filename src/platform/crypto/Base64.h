#pragma once
// Standard Base64 (A-Z a-z 0-9 + /, "=" padding, no line breaks).
#include <optional>
#include <string>
#include <string_view>

namespace jk {

class Base64 {
 public:
  static std::string Encode(std::string_view bytes);
  // Nothing for text that is not whole, padded standard Base64.
  static std::optional<std::string> Decode(std::string_view text);
};

}  // namespace jk
