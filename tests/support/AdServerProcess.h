/*
 * Runs the ad server as a child process and lets a test talk to it through its URL and read its
 * request log. Start launches it and waits until it has written its port to a file; only then is
 * Url usable. The destructor stops the child.
 */
#pragma once
// The local ad server (tools/adserver) as its own process on a free port, started the way
// `make run-adserver` starts it, and stopped when the test ends.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace jk::testing {

class AdServerProcess {
 public:
  // extra: further arguments, such as the cross-promotion's modes.
  bool Start(const std::string& mode, const std::string& dir, const std::vector<std::string>& extra = {}) {
    portFile = dir + "/port";
    logFile = dir + "/requests.jsonl";
    // A port file left from an earlier run would be read at once by the loop below and give a dead
    // port.
    std::remove(portFile.c_str());
    std::remove(logFile.c_str());
    std::vector<std::string> args = {JK_ADSERVER, "--port", "0", "--port-file", portFile, "--log", logFile, "--mode", mode};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of args, which must stay unchanged until the spawn.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    int rc = posix_spawn(&pid, JK_ADSERVER, &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (rc != 0) return false;
    // Polls up to 1000 times 10 ms, about ten seconds.
    for (int i = 0; i < 1000; ++i) {
      std::ifstream in(portFile);
      if (in >> port && port > 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  ~AdServerProcess() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      // Waiting after the signal reaps the child, so no zombie remains.
      waitpid(pid, nullptr, 0);
    }
  }
  std::vector<std::string> Requests() const {
    std::vector<std::string> lines;
    std::ifstream in(logFile);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port); }
  pid_t pid = 0;
  int port = 0;
  std::string portFile, logFile;
};

}  // namespace jk::testing
