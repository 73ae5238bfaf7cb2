// The page's HTTP client: the browser's fetch, through Emscripten's asynchronous API, with
// the desktop client's rules (http and https only, plain http only to this machine, 256 KB,
// 10 s). The browser checks certificates itself. Answers arrive between frames, on the
// page's one thread, and are picked up by the next poll.
#include "platform/net/HttpClient.h"

#include <emscripten/fetch.h>

#include <cstring>
#include <unordered_map>

namespace jk {

namespace {
// Sends GET requests through the browser's fetch and holds each answer until the caller collects
// it. Get files a heap-allocated Transfer under a new id, Finish fills it in when the browser
// calls back, and IsDone and Take find it by that id. A finished Transfer is deleted by Take or
// Cancel; one cancelled earlier is deleted by Finish.
struct Transfer {
  HttpClient::Options options;
  HttpResult result;
  bool done = false;
  bool dropped = false;  // cancelled: forgotten by the client, freed when the browser answers
};

void Finish(emscripten_fetch_t* fetch, bool ok) {
  auto* t = static_cast<Transfer*>(fetch->userData);
  HttpResult& r = t->result;
  r.responseCode = fetch->status;
  // Size is tested first, so an oversized answer is a network error whatever its status, and its
  // text stays empty.
  if (fetch->numBytes > t->options.maxBytes) {
    r.networkError = true;
    r.error = "answer larger than " + std::to_string(t->options.maxBytes) + " bytes";
  } else if (fetch->status == 0) {
    r.networkError = true;
    r.error = "no answer";
  } else {
    if (fetch->data && fetch->numBytes) r.text.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
    // A 404 is an httpError that keeps its body; a failure with a status below 400 counts as a
    // networkError.
    if (!ok || fetch->status >= 400) {
      r.httpError = fetch->status >= 400;
      r.networkError = !r.httpError;
      r.error = "HTTP " + std::to_string(fetch->status);
    }
  }
  t->done = true;
  // Closing frees the fetch and its data, so status and body must be copied out before this.
  emscripten_fetch_close(fetch);
  if (t->dropped) delete t;
}
}  // namespace

struct HttpClient::Impl {
  RequestId nextId = 1;
  std::unordered_map<RequestId, Transfer*> transfers;
};

HttpClient& HttpClient::Instance() {
  static HttpClient client;
  return client;
}
HttpClient::HttpClient() : _impl(std::make_unique<Impl>()) {}
// Finish touches only its Transfer, not the client, so fetches under way may outlive this object.
HttpClient::~HttpClient() { CancelAll(); }

bool HttpClient::AddressAllowed(std::string_view url, std::string* why) {
  size_t colon = url.find("://");
  std::string scheme(colon == std::string_view::npos ? std::string_view() : url.substr(0, colon));
  for (char& c : scheme)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  std::string_view rest = colon == std::string_view::npos ? std::string_view() : url.substr(colon + 3);
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  if (size_t at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
  std::string_view host = authority;
  // "[::1]:80" keeps its brackets and becomes "[::1]". Without a ']', npos + 1 wraps to 0, leaving
  // an empty host that is refused below.
  if (!host.empty() && host.front() == '[') host = host.substr(0, host.find(']') + 1);
  else host = host.substr(0, host.find(':'));
  auto fail = [&](const char* reason) {
    if (why) *why = reason;
    return false;
  };
  if (scheme.empty() || host.empty()) return fail("not a web address");
  for (char c : url)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return fail("not a web address");
  if (scheme == "https") return true;
  if (scheme == "http") return IsLoopbackHost(host) ? true : fail("plain http is only for this machine's own servers");
  return fail("scheme is not spoken");
}

HttpClient::RequestId HttpClient::Get(std::string_view url) { return Get(url, Options{}); }

HttpClient::RequestId HttpClient::Get(std::string_view url, const Options& options) {
  auto* t = new Transfer;
  t->options = options;
  RequestId id = _impl->nextId++;
  _impl->transfers.emplace(id, t);
  std::string why;
  // A refused address still gets an id, already done, so the caller learns the reason through Take
  // like any other failure.
  if (!AddressAllowed(url, &why)) {
    t->result.networkError = true;
    t->result.error = why;
    t->done = true;
    return id;
  }
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = static_cast<unsigned long>(options.timeoutMs);
  attr.userData = t;
  attr.onsuccess = [](emscripten_fetch_t* f) { Finish(f, true); };
  attr.onerror = [](emscripten_fetch_t* f) { Finish(f, false); };
  emscripten_fetch(&attr, std::string(url).c_str());
  return id;
}

bool HttpClient::IsDone(RequestId id) const {
  auto it = _impl->transfers.find(id);
  return it != _impl->transfers.end() && it->second->done;
}

// Hands the result over once: a second Take of the same id gets the "no finished request" error.
HttpResult HttpClient::Take(RequestId id) {
  auto it = _impl->transfers.find(id);
  if (it == _impl->transfers.end() || !it->second->done) {
    HttpResult r;
    r.networkError = true;
    r.error = "no finished request";
    return r;
  }
  HttpResult r = std::move(it->second->result);
  delete it->second;
  _impl->transfers.erase(it);
  return r;
}

void HttpClient::Cancel(RequestId id) {
  auto it = _impl->transfers.find(id);
  if (it == _impl->transfers.end()) return;
  // A request under way is left to the browser and freed by its answer.
  if (it->second->done) delete it->second;
  else it->second->dropped = true;
  _impl->transfers.erase(it);
}

void HttpClient::Poll() {}

// Finished answers not yet taken are left out of the count.
size_t HttpClient::PendingCount() const {
  size_t n = 0;
  for (auto& [id, t] : _impl->transfers) n += !t->done;
  return n;
}

void HttpClient::CancelAll() {
  while (!_impl->transfers.empty()) Cancel(_impl->transfers.begin()->first);
}

}  // namespace jk
