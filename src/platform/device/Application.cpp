#include "platform/device/Application.h"

#include <SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"

extern char** environ;

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
// In the browser the data folder is IndexedDB's copy in memory; a write is durable only once
// the page copies the folder back (coalesced there).
EM_JS(void, jk_flush_storage, (), {
  if (Module['jkFlushStorage']) Module['jkFlushStorage']();
});
#endif

#ifndef JK_VERSION
#define JK_VERSION "0.0.0"
#endif

namespace jk {

namespace {
std::string g_dataPath;
NetworkReachability g_reachability = NetworkReachability::ViaLocalAreaNetwork;
}  // namespace

void Application::Init(const std::string& dataDir) {
  if (!dataDir.empty()) {
    g_dataPath = dataDir;
  } else if (char* pref = SDL_GetPrefPath("Vestrel", "Junction Keeper")) {
    g_dataPath = pref;
    SDL_free(pref);
  } else {
    g_dataPath = ".";
  }
  while (g_dataPath.size() > 1 && g_dataPath.back() == '/') g_dataPath.pop_back();
  FileIO::EnsureDirectory(g_dataPath);
}

const std::string& Application::PersistentDataPath() { return g_dataPath; }

std::string Application::Version() { return JK_VERSION; }

std::string Application::ExecutableFolder(const char* argv0) {
  namespace fs = std::filesystem;
  if (char* base = SDL_GetBasePath()) {
    std::string folder = base;
    SDL_free(base);
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
  }
  // No /proc (a bare chroot): the name as the shell found it, looked up on PATH if bare.
  std::string name = argv0 ? argv0 : "";
  if (name.empty()) return {};
  std::error_code ec;
  if (name.find('/') != std::string::npos) return fs::weakly_canonical(name, ec).parent_path().string();
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    fs::path candidate = fs::path(dir.empty() ? "." : dir) / name;
    if (access(candidate.c_str(), X_OK) == 0 && fs::is_regular_file(candidate, ec))
      return fs::weakly_canonical(candidate, ec).parent_path().string();
  }
  return {};
}

RuntimePlatform Application::Platform() {
#if defined(__ANDROID__)
  return RuntimePlatform::Android;
#elif defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE
  return RuntimePlatform::IPhonePlayer;
#elif defined(__EMSCRIPTEN__)
  return RuntimePlatform::WebGL;
#else
  return RuntimePlatform::Desktop;
#endif
}

NetworkReachability Application::InternetReachability() { return g_reachability; }
void Application::SetInternetReachability(NetworkReachability r) { g_reachability = r; }

bool Application::OpenURL(std::string_view url) {
  auto starts = [&](std::string_view p) { return url.substr(0, p.size()) == p; };
  bool safe = starts("https://") || starts("http://") || starts("mailto:");
  for (char c : url)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) safe = false;  // no control characters smuggled into a launcher
  Trace::Event("open-url", {{"url", url}, {"allowed", safe}});
  if (!safe) {
    Log::Warning("OpenURL refused: " + std::string(url));
    return false;
  }
  Log::Info("OpenURL: " + std::string(url));
  // Headless runs and tests see the log line; no browser opens.
  if (!Engine::Instance().Initialised() || Engine::Instance().Headless()) return true;
#if defined(__linux__) && !defined(__ANDROID__)
  // The address is one argument of the opener, never a line for a shell to read.
  std::string address(url);
  char opener[] = "xdg-open";
  char* argv[] = {opener, address.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
    Log::Warning("OpenURL: xdg-open could not be started");
    return false;
  }
  // Openers that have finished are reaped at the next call: xdg-open exits at once after
  // handing the address over, and the game starts no thread to wait for it.
  static std::vector<pid_t> openers;
  openers.push_back(pid);
  std::erase_if(openers, [](pid_t p) { return waitpid(p, nullptr, WNOHANG) != 0; });
  return true;
#else
  return SDL_OpenURL(std::string(url).c_str()) == 0;
#endif
}

void Application::Quit() { Engine::Instance().RequestQuit(); }

namespace FileIO {

std::optional<std::string> ReadAllText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return ss.str();
}

bool WriteAllText(const std::string& path, std::string_view text) {
  std::string error;
  if (ReplaceFile(path, text, true, &error)) return true;
  Log::Error(error);
  return false;
}

bool ReplaceFile(const std::string& path, std::string_view text, bool flush, std::string* error) {
  // errno is read at once: the clean-up calls below may overwrite it.
  auto fail = [&](const std::string& what, int err) {
    if (error) *error = what + ": " + std::strerror(err);
    return false;
  };
  // Reused, so the save at every coin does not allocate its file names; no caller nests.
  thread_local std::string tmp;
  tmp.assign(path).append(".tmp");
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("Cannot write " + tmp, errno);
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      ::unlink(tmp.c_str());
      return fail("Cannot write " + tmp, err);
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  if (flush && ::fsync(fd) != 0) {
    int err = errno;
    ::close(fd);
    ::unlink(tmp.c_str());
    return fail("Cannot flush " + tmp, err);
  }
  // close can report a delayed write error (NFS, some full disks); the file is not whole then.
  if (::close(fd) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    return fail("Cannot write " + tmp, err);
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    return fail("Cannot replace " + path, err);
  }
  if (!flush) return true;
#ifdef __EMSCRIPTEN__
  jk_flush_storage();
  return true;
#endif
  // The rename is durable only once the folder's entry is on disk too.
  std::string& dir = tmp;
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) dir.assign(".");
  else dir.assign(path, 0, slash == 0 ? 1 : slash);  // "/name" lives in "/"
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

bool AppendAllText(const std::string& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary | std::ios::app);
  if (!out) return false;
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
#ifdef __EMSCRIPTEN__
  out.close();
  jk_flush_storage();  // a log that grows line by line survives a reload too
#endif
  return static_cast<bool>(out);
}

bool Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

bool Remove(const std::string& path) { return std::remove(path.c_str()) == 0; }

bool EnsureDirectory(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  return !ec;
}

}  // namespace FileIO
}  // namespace jk
