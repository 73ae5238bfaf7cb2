#include "platform/device/Application.h"

#include <SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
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
EM_JS(int, jk_navigator_online, (), { return navigator.onLine ? 1 : 0; });
#endif

#ifndef JK_VERSION
#define JK_VERSION "0.0.0"
#endif

namespace jk {

namespace {
std::string g_dataPath;
int g_folderLock = -1;
bool g_ownsDataFolder = true;

// An exclusive flock on the folder itself: no lock file to leave behind, and the kernel
// lets go of it when the process dies, so a killed copy never locks the next one out.
// Only another holder counts as a refusal; a folder that cannot be opened or locked at all
// is left to fail on its own writes.
void LockDataFolder() {
  if (g_folderLock >= 0) ::close(g_folderLock);
  g_folderLock = -1;
  g_ownsDataFolder = true;
#ifndef __EMSCRIPTEN__
  // Close-on-exec, or a browser opened for a link would keep the folder locked after us.
  g_folderLock = ::open(g_dataPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (g_folderLock < 0) return;
  if (::flock(g_folderLock, LOCK_EX | LOCK_NB) == 0) return;
  g_ownsDataFolder = errno != EWOULDBLOCK;
  ::close(g_folderLock);
  g_folderLock = -1;
#endif
}

std::optional<NetworkReachability> g_reachabilityOverride;

#if !defined(__EMSCRIPTEN__) && defined(__linux__)
// A default route in the kernel's IPv4 or IPv6 table, other than through the loopback device.
// Reading the two small tables costs microseconds; a name lookup could stall the frame, so
// none is made.
bool HasDefaultRoute() {
  std::ifstream v4("/proc/net/route");
  std::string line;
  std::getline(v4, line);  // the column names
  while (std::getline(v4, line)) {
    std::istringstream in(line);
    std::string iface, destination, gateway, flags;
    if (in >> iface >> destination >> gateway >> flags && iface != "lo" && destination == "00000000") return true;
  }
  std::ifstream v6("/proc/net/ipv6_route");
  while (std::getline(v6, line)) {
    std::istringstream in(line);
    std::string destination, prefix, source, sourcePrefix, nextHop, metric, ref, use, flags, iface;
    if (!(in >> destination >> prefix >> source >> sourcePrefix >> nextHop >> metric >> ref >> use >> flags >> iface))
      continue;
    if (iface != "lo" && prefix == "00" && destination == std::string(32, '0')) return true;
  }
  return false;
}
#endif

NetworkReachability DeviceReachability() {
#if defined(__EMSCRIPTEN__)
  return jk_navigator_online() ? NetworkReachability::ViaLocalAreaNetwork : NetworkReachability::NotReachable;
#elif defined(__linux__)
  return HasDefaultRoute() ? NetworkReachability::ViaLocalAreaNetwork : NetworkReachability::NotReachable;
#else
  return NetworkReachability::ViaLocalAreaNetwork;
#endif
}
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
  LockDataFolder();
  if (g_ownsDataFolder) FileIO::RemoveLeftoverTemporaries(g_dataPath);
}

const std::string& Application::PersistentDataPath() { return g_dataPath; }

std::string Application::DataFolderProblem() {
  std::error_code ec;
  if (std::filesystem::exists(g_dataPath, ec) && !std::filesystem::is_directory(g_dataPath, ec))
    return "is not a folder";
  if (!std::filesystem::is_directory(g_dataPath, ec)) return "cannot be made";
  const std::string probe = g_dataPath + "/.write-probe-" + std::to_string(getpid());
  int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return std::string("cannot be written (") + std::strerror(errno) + ")";
  close(fd);
  unlink(probe.c_str());
  return {};
}

bool Application::OwnsDataFolder() { return g_ownsDataFolder; }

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

NetworkReachability Application::InternetReachability() {
  return g_reachabilityOverride ? *g_reachabilityOverride : DeviceReachability();
}
void Application::SetInternetReachability(NetworkReachability r) { g_reachabilityOverride = r; }
void Application::ClearInternetReachabilityOverride() { g_reachabilityOverride.reset(); }

namespace {
// A mail link may carry a subject and a body and nothing else: "cc", "bcc" or "attach" would
// let the text of a link add recipients or attach a file of the player's.
bool PlainMailLink(std::string_view url) {
  const size_t query = url.find('?');
  if (query == std::string_view::npos) return true;
  std::string_view rest = url.substr(query + 1);
  while (!rest.empty()) {
    const size_t amp = rest.find('&');
    std::string_view field = rest.substr(0, amp);
    std::string name(field.substr(0, field.find('=')));
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name != "subject" && name != "body") return false;
    if (amp == std::string_view::npos) break;
    rest = rest.substr(amp + 1);
  }
  return true;
}
}  // namespace

bool Application::OpenURL(std::string_view url) {
  auto starts = [&](std::string_view p) { return url.substr(0, p.size()) == p; };
  bool safe = starts("https://") || starts("http://") || (starts("mailto:") && PlainMailLink(url));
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

namespace {
bool g_quitRefused = false;
int g_refusedQuits = 0;
}  // namespace

void Application::Quit() {
  if (g_quitRefused) {
    ++g_refusedQuits;
    return;
  }
  Engine::Instance().RequestQuit();
}

void Application::SetQuitRefused(bool refused) { g_quitRefused = refused; }
int Application::RefusedQuits() { return g_refusedQuits; }

namespace FileIO {

namespace {
constexpr std::string_view kTemporaryMark = ".tmp-";

bool WriteAll(int fd, std::string_view text) {
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// Creates a new file beside the target under a name no other write uses, and never through
// a link or over a file that is already there: a name planted in the folder ahead of us is
// passed over. The process id keeps two copies apart; the counter, started at random,
// keeps the writes of one copy apart and makes the next name hard to guess.
int CreateTemporary(const std::string& path, std::string* tmp) {
  static std::atomic<uint64_t> next{[] {
    std::random_device device;
    return (static_cast<uint64_t>(device()) << 32) ^ device();
  }()};
  const std::string pid = std::to_string(::getpid());
  for (int attempt = 0; attempt < 16; ++attempt) {
    char hex[16];
    uint64_t n = next.fetch_add(1);
    for (int i = 15; i >= 0; --i, n >>= 4) hex[i] = "0123456789abcdef"[n & 0xF];
    tmp->assign(path).append(kTemporaryMark).append(pid).append(1, '-').append(hex, sizeof hex);
    int fd = ::open(tmp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;  // errno is still EEXIST
}
}  // namespace

ReadStatus ReadFile(const std::string& path, size_t maxBytes, std::string* text, std::string* error) {
  auto fail = [&](ReadStatus status, const std::string& what) {
    if (error) *error = what;
    return status;
  };
  auto failErrno = [&](int err) {
    ReadStatus status = err == ENOENT || err == ENOTDIR ? ReadStatus::Missing
                        : err == EACCES || err == EPERM ? ReadStatus::Denied
                                                        : ReadStatus::Unreadable;
    return fail(status, std::strerror(err));
  };
  auto tooLong = [&] { return fail(ReadStatus::Unreadable, "longer than " + std::to_string(maxBytes) + " bytes"); };
  // Looked at before it is opened: opening a device or a FIFO can block or have effects.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return failErrno(errno);
  if (!S_ISREG(st.st_mode)) return fail(ReadStatus::Unreadable, "not a regular file");
  if (static_cast<uintmax_t>(st.st_size) > maxBytes) return tooLong();
  // Non-blocking and checked again once open, in case the name was swapped in between.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return failErrno(errno);
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  if (::fstat(fd, &st) != 0) return failErrno(errno);
  if (!S_ISREG(st.st_mode)) return fail(ReadStatus::Unreadable, "not a regular file");
  if (static_cast<uintmax_t>(st.st_size) > maxBytes) return tooLong();
  text->clear();
  text->reserve(static_cast<size_t>(st.st_size));
  // A file that grows while it is read still stops one byte past the limit.
  char buffer[16384];
  for (;;) {
    size_t want = sizeof buffer;
    if (maxBytes != std::numeric_limits<size_t>::max()) want = std::min(want, maxBytes - text->size() + 1);
    ssize_t n = ::read(fd, buffer, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      return failErrno(errno);
    }
    if (n == 0) break;
    text->append(buffer, static_cast<size_t>(n));
    if (text->size() > maxBytes) return tooLong();
  }
  return ReadStatus::Ok;
}

std::optional<std::string> ReadAllText(const std::string& path) {
  std::string text;
  if (ReadFile(path, std::numeric_limits<size_t>::max(), &text, nullptr) != ReadStatus::Ok) return std::nullopt;
  return text;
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
  int fd = CreateTemporary(path, &tmp);
  if (fd < 0) return fail("Cannot write " + tmp, errno);
  if (!WriteAll(fd, text)) {
    int err = errno;
    ::close(fd);
    ::unlink(tmp.c_str());
    return fail("Cannot write " + tmp, err);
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
  // A FIFO without a reader fails at once rather than blocking the frame.
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && WriteAll(fd, text);
  ok = ::close(fd) == 0 && ok;
#ifdef __EMSCRIPTEN__
  jk_flush_storage();  // a log that grows line by line survives a reload too
#endif
  return ok;
}

bool IsTemporaryName(std::string_view name) {
  // <target>.tmp-<process id>-<16 hex digits>
  size_t at = name.rfind(kTemporaryMark);
  if (at == std::string_view::npos || at == 0) return false;
  std::string_view rest = name.substr(at + kTemporaryMark.size());
  size_t dash = rest.find('-');
  if (dash == 0 || dash == std::string_view::npos || rest.size() - dash - 1 != 16) return false;
  auto all = [](std::string_view s, const char* set) { return s.find_first_not_of(set) == std::string_view::npos; };
  return all(rest.substr(0, dash), "0123456789") && all(rest.substr(dash + 1), "0123456789abcdef");
}

void RemoveLeftoverTemporaries(const std::string& folder) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // unlink takes a planted link itself, never what it points at, and leaves folders alone.
    if (IsTemporaryName(it->path().filename().string())) ::unlink(it->path().c_str());
  }
}

bool WriteInPlace(const std::string& path, std::string_view text) {
  // Written over from the start and cut to length afterwards: ext4 treats a truncation to
  // zero as a whole-file replacement and pushes it to the disk at close, a millisecond or more.
  // Like an append, never through a link and never blocked by a FIFO.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && WriteAll(fd, text) &&
            ::ftruncate(fd, static_cast<off_t>(text.size())) == 0;
  ok = ::close(fd) == 0 && ok;
#ifdef __EMSCRIPTEN__
  jk_flush_storage();
#endif
  return ok;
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
