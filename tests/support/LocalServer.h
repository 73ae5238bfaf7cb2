#pragma once
// A cpp-httplib server on 127.0.0.1 on a port the system picks, running on its own thread
// for the length of a test.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

namespace jk::test {

class LocalServer {
 public:
  httplib::Server& Server() { return _server; }
  // Call after adding the handlers; false when the server could not start.
  bool Start() {
    // One request per connection, so stopping never waits on a client's idle keep-alive.
    _server.set_keep_alive_max_count(1);
    _port = _server.bind_to_any_port("127.0.0.1");
    if (_port <= 0) return false;
    _thread = std::thread([this] { _server.listen_after_bind(); });
    for (int i = 0; i < 2000 && !_server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return _server.is_running();
  }
  ~LocalServer() {
    _server.stop();
    if (_thread.joinable()) _thread.join();
  }
  int Port() const { return _port; }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }

 private:
  httplib::Server _server;
  std::thread _thread;
  int _port = 0;
};

// A port that refuses connections: bound once, then closed without listening.
inline int ClosedPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t n = sizeof a;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), n) == 0 && ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n) == 0)
    port = ntohs(a.sin_port);
  ::close(fd);
  return port;
}

}  // namespace jk::test
