// The page has no libcurl: every request completes at once as a network error, so the
// features that need the network fall back as they do offline.
#include "platform/net/HttpClient.h"

#include <unordered_map>

namespace jk {

struct HttpClient::Impl {
  RequestId nextId = 1;
  std::unordered_map<RequestId, HttpResult> done;
};

HttpClient& HttpClient::Instance() {
  static HttpClient client;
  return client;
}
HttpClient::HttpClient() : _impl(std::make_unique<Impl>()) {}
HttpClient::~HttpClient() = default;

bool HttpClient::IsLoopbackHost(std::string_view host) {
  return host == "localhost" || host == "::1" || host == "[::1]" || host.substr(0, 4) == "127.";
}
bool HttpClient::AddressAllowed(std::string_view, std::string* why) {
  if (why) *why = "no HTTP client in the page";
  return false;
}
HttpClient::RequestId HttpClient::Get(std::string_view url) { return Get(url, Options{}); }
HttpClient::RequestId HttpClient::Get(std::string_view, const Options&) {
  HttpResult r;
  r.networkError = true;
  r.error = "no HTTP client in the page";
  RequestId id = _impl->nextId++;
  _impl->done.emplace(id, std::move(r));
  return id;
}
bool HttpClient::IsDone(RequestId id) const { return _impl->done.count(id) != 0; }
HttpResult HttpClient::Take(RequestId id) {
  auto it = _impl->done.find(id);
  HttpResult r;
  if (it == _impl->done.end()) {
    r.networkError = true;
    r.error = "no finished request";
    return r;
  }
  r = std::move(it->second);
  _impl->done.erase(it);
  return r;
}
void HttpClient::Cancel(RequestId id) { _impl->done.erase(id); }
void HttpClient::Poll() {}
size_t HttpClient::PendingCount() const { return 0; }
void HttpClient::CancelAll() { _impl->done.clear(); }

}  // namespace jk
