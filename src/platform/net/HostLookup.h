#pragma once
// The device's own host name and the addresses that name resolves to.
#include <optional>
#include <string>
#include <vector>

namespace jk {

class HostLookup {
 public:
  struct Address {
    bool ipv4 = false;
    std::string text;  // dotted decimal for IPv4, the usual colon form for IPv6
  };
  static std::optional<std::string> HostName();
  // In the order the resolver gives them; nothing when the name does not resolve.
  static std::optional<std::vector<Address>> Addresses(const std::string& hostName);
  // The last IPv4 address of the list, or empty text.
  static std::string LastIPv4(const std::vector<Address>& addresses);
};

}  // namespace jk
