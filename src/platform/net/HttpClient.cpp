/*
 * Runs GET requests on one libcurl multi handle that moves only when Poll is called. Get checks
 * the address and files a Transfer under a new id; Poll drives the sockets, during which Write
 * gathers the body, and Finish turns each completion into a result for Take to hand over. Requests
 * that cannot start are filed as already done, so callers handle them the same way.
 */
#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <unordered_map>
#include <vector>

namespace jk {

struct HttpClient::Impl {
  struct Transfer {
    // Set from Get until Finish or Drop frees it; null afterwards, so it is freed once.
    CURL* easy = nullptr;
    Options options;
    HttpResult result;
    bool done = false;
    bool tooLarge = false;
  };
  CURLM* multi = nullptr;
  RequestId nextId = 1;
  int running = 0;
  // Held by pointer because libcurl keeps the raw address of each Transfer, which must not move
  // when the map grows.
  std::unordered_map<RequestId, std::unique_ptr<Transfer>> transfers;

  // Called by libcurl from within Poll. The limit itself is still allowed: with maxBytes 1000 and
  // 900 held, 100 more bytes fit and 101 end the transfer.
  static size_t Write(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (t->result.text.size() + n > t->options.maxBytes) {
      t->tooLarge = true;
      return 0;  // libcurl ends the transfer with a write error
    }
    t->result.text.append(data, n);
    return n;
  }

  void Finish(Transfer& t, CURLcode code) {
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    t.result.responseCode = status;
    // Checked first because the stop made by Write arrives as a plain write error, which would
    // hide the real reason. The partial body goes too, while other failures keep what was
    // received.
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
      t.result.networkError = true;
      t.result.error = "answer larger than " + std::to_string(t.options.maxBytes) + " bytes";
      t.result.text.clear();
    } else if (code != CURLE_OK) {
      t.result.networkError = true;
      t.result.error = curl_easy_strerror(code);
    } else if (status >= 400) {
      t.result.httpError = true;
      t.result.error = "HTTP " + std::to_string(status);
    }
    curl_multi_remove_handle(multi, t.easy);
    curl_easy_cleanup(t.easy);
    t.easy = nullptr;
    t.done = true;
  }

  // Leaves the running count alone; Cancel and CancelAll adjust it themselves.
  void Drop(Transfer& t) {
    if (!t.easy) return;
    curl_multi_remove_handle(multi, t.easy);
    curl_easy_cleanup(t.easy);
    t.easy = nullptr;
  }
};

HttpClient& HttpClient::Instance() {
  static HttpClient client;
  return client;
}

HttpClient::HttpClient() : _impl(std::make_unique<Impl>()) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  _impl->multi = curl_multi_init();
}

HttpClient::~HttpClient() {
  // Easy handles must leave the multi handle before it is cleaned up.
  CancelAll();
  if (_impl->multi) curl_multi_cleanup(_impl->multi);
}

bool HttpClient::AddressAllowed(std::string_view url, std::string* why) {
  CURLU* parsed = curl_url();
  std::string text(url);
  bool ok = false;
  char* scheme = nullptr;
  char* host = nullptr;
  // No flag asks libcurl to guess a scheme, so a bare host name fails here.
  if (curl_url_set(parsed, CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) {
    if (why) *why = "not a web address";
  } else if (curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK ||
             curl_url_get(parsed, CURLUPART_HOST, &host, 0) != CURLUE_OK) {
    if (why) *why = "no scheme or host";
  } else if (std::string_view(scheme) == "https") {
    ok = true;
  } else if (std::string_view(scheme) == "http") {
    // libcurl returns an IPv6 host in brackets, a form IsLoopbackHost accepts.
    ok = IsLoopbackHost(host);
    if (!ok && why) *why = "plain http is only for this machine's own servers";
  } else if (why) {
    *why = std::string("scheme ") + scheme + " is not spoken";
  }
  // Every branch ends here; curl_free accepts the null left by a part that was not read.
  curl_free(scheme);
  curl_free(host);
  curl_url_cleanup(parsed);
  return ok;
}

HttpClient::RequestId HttpClient::Get(std::string_view url) { return Get(url, Options{}); }

HttpClient::RequestId HttpClient::Get(std::string_view url, const Options& options) {
  auto t = std::make_unique<Impl::Transfer>();
  t->options = options;
  RequestId id = _impl->nextId++;
  std::string why;
  // The order matters: a refused address creates no handle, and an empty reason below means that
  // libcurl failed to start.
  if (!AddressAllowed(url, &why) || !_impl->multi || !(t->easy = curl_easy_init())) {
    t->result.networkError = true;
    t->result.error = why.empty() ? "the HTTP client could not start" : why;
    t->done = true;
    _impl->transfers.emplace(id, std::move(t));
    return id;
  }
  std::string text(url);
  CURL* e = t->easy;
  // libcurl copies the URL, so the local string may go when this returns.
  curl_easy_setopt(e, CURLOPT_URL, text.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  // A redirect could lead to a plain-http host elsewhere; the servers we speak to answer directly.
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeoutMs));
  // Stops an answer whose announced length is too big; Write catches one that announces none.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes));
  curl_easy_setopt(e, CURLOPT_USERAGENT, "JunctionKeeper");
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::Write);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  // The same pointer twice: the one above reaches Write, this one lets Poll find the Transfer from
  // a finished handle.
  curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
  curl_multi_add_handle(_impl->multi, e);
  _impl->transfers.emplace(id, std::move(t));
  ++_impl->running;
  return id;
}

void HttpClient::Poll() {
  if (_impl->running == 0) return;
  int still = 0;
  curl_multi_perform(_impl->multi, &still);
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(_impl->multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    Impl::Transfer* t = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
    // Read before Finish, since removing the handle invalidates the message.
    CURLcode code = msg->data.result;
    if (t) {
      _impl->Finish(*t, code);
      --_impl->running;
    }
  }
}

bool HttpClient::IsDone(RequestId id) const {
  auto it = _impl->transfers.find(id);
  return it != _impl->transfers.end() && it->second->done;
}

HttpResult HttpClient::Take(RequestId id) {
  auto it = _impl->transfers.find(id);
  if (it == _impl->transfers.end() || !it->second->done) {
    HttpResult r;
    r.networkError = true;
    r.error = "no finished request";
    return r;
  }
  // The entry goes with its result, so a second Take of the same id reports a network error.
  HttpResult r = std::move(it->second->result);
  _impl->transfers.erase(it);
  return r;
}

void HttpClient::Cancel(RequestId id) {
  auto it = _impl->transfers.find(id);
  if (it == _impl->transfers.end()) return;
  // A finished request has no handle and has already left the count, so it is not subtracted
  // again.
  if (it->second->easy) {
    _impl->Drop(*it->second);
    --_impl->running;
  }
  _impl->transfers.erase(it);
}

// Finished results waiting for Take are not counted.
size_t HttpClient::PendingCount() const { return static_cast<size_t>(_impl->running); }

// Ids are not reused afterwards, so an old one cannot match a later request.
void HttpClient::CancelAll() {
  for (auto& [id, t] : _impl->transfers) _impl->Drop(*t);
  _impl->transfers.clear();
  _impl->running = 0;
}

}  // namespace jk
