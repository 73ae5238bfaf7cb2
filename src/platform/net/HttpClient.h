#pragma once
// Asynchronous HTTP GET, polled once a frame by the engine: starting a request and polling
// never wait for the network. Answers are plain values; nothing of libcurl shows here.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace jk {

struct HttpResult {
  bool networkError = false;  // no usable answer: refused, unreachable, too slow, too large, not allowed
  bool httpError = false;     // an answer whose status is 400 or more
  long responseCode = 0;      // 0 without an answer
  std::string text;           // the body as received
  std::string error;          // why it failed, for the log; empty on success
};

class HttpClient {
 public:
  using RequestId = uint64_t;  // 0 is never a request
  struct Options {
    size_t maxBytes = 256 * 1024;  // a longer answer is dropped as a failure
    int timeoutMs = 10000;         // the whole exchange, connection included
  };

  static HttpClient& Instance();

  // Starts a GET. Only http and https are spoken, and plain http only to a loopback host
  // (the local stand-in servers): anything else completes at once as a network error.
  RequestId Get(std::string_view url);
  RequestId Get(std::string_view url, const Options& options);
  bool IsDone(RequestId id) const;
  // The finished result, taken out of the client; an unfinished or unknown id gives a network error.
  HttpResult Take(RequestId id);
  // Drops a request whether finished or not.
  void Cancel(RequestId id);
  // Moves every transfer on by what the sockets have ready and finishes completed ones.
  void Poll();
  size_t PendingCount() const;
  void CancelAll();

  // Whether the client would send to this address at all (scheme and loopback rule).
  static bool AddressAllowed(std::string_view url, std::string* why);
  static bool IsLoopbackHost(std::string_view host);

  ~HttpClient();

 private:
  HttpClient();
  struct Impl;
  std::unique_ptr<Impl> _impl;
};

}  // namespace jk
