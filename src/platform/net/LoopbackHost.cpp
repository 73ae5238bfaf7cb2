// Which hosts are this machine's own, for the plain-http rule of both HTTP clients (the
// desktop's on libcurl and the page's on the browser's fetch).
#include "platform/net/HttpClient.h"

namespace jk {

bool HttpClient::IsLoopbackHost(std::string_view host) {
  if (host == "localhost" || host == "::1" || host == "[::1]") return true;
  // Any dotted address of 127.0.0.0/8.
  if (host.substr(0, 4) != "127.") return false;
  int dots = 0, digits = 0;
  for (char c : host) {
    if (c == '.') {
      if (digits == 0) return false;
      ++dots;
      digits = 0;
    } else if (c >= '0' && c <= '9') {
      if (++digits > 3) return false;
    } else {
      return false;
    }
  }
  return dots == 3 && digits > 0;
}

}  // namespace jk
