/*
 * Wraps the system calls for the device's name and for resolving a name to address text. Lookups
 * block the calling thread until the resolver answers, and failure comes back as an empty
 * optional.
 */
#include "platform/net/HostLookup.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

namespace jk {

std::optional<std::string> HostLookup::HostName() {
  char name[256] = {};
  // The zeroed buffer and a length one short of it keep a terminator even when the name is cut
  // off.
  if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return std::nullopt;
  return std::string(name);
}

std::optional<std::vector<HostLookup::Address>> HostLookup::Addresses(const std::string& hostName) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;  // one entry per address instead of one per socket type
  addrinfo* list = nullptr;
  if (getaddrinfo(hostName.c_str(), nullptr, &hints, &list) != 0) return std::nullopt;
  std::vector<Address> out;
  for (addrinfo* a = list; a; a = a->ai_next) {
    char text[INET6_ADDRSTRLEN] = {};
    if (a->ai_family == AF_INET) {
      inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_addr, text, sizeof text);
      out.push_back({true, text});
    } else if (a->ai_family == AF_INET6) {
      inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6*>(a->ai_addr)->sin6_addr, text, sizeof text);
      out.push_back({false, text});
    }
  }
  // The resolver's list is ours to free; the results hold their own copies of the text.
  freeaddrinfo(list);
  return out;
}

std::string HostLookup::LastIPv4(const std::vector<Address>& addresses) {
  std::string last;
  for (const auto& a : addresses)
    if (a.ipv4) last = a.text;
  // Each IPv4 entry overwrites the one before, so the final one remains.
  return last;
}

}  // namespace jk
