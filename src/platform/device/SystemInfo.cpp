/*
 * Answers each query by asking its source again, such as SDL, uname, Linux's proc and sys files,
 * the live renderer or the C library's heap counters, and keeps no copy in memory. Where a source
 * fails or is absent, the result is a fallback name, empty text or zeros. The identifier differs:
 * it is read from the data folder and, when no well-formed one is found there, generated and
 * stored.
 */
#include "platform/device/SystemInfo.h"

#include <SDL.h>

#include <fstream>
#include <random>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#else
#include <sys/utsname.h>
#endif

#include "platform/core/Engine.h"
#include "platform/device/Application.h"
#include "platform/render/Renderer.h"

namespace jk {

std::string SystemInfo::OperatingSystem() {
#if defined(__EMSCRIPTEN__)
  return "Browser";
#else
  utsname u{};
  if (uname(&u) != 0) return SDL_GetPlatform();
  return std::string(u.sysname) + " " + u.release;
#endif
}

std::string SystemInfo::PlatformName() {
  switch (Application::Platform()) {
    case RuntimePlatform::Android: return "Android";
    case RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
    case RuntimePlatform::WebGL: return "WebGLPlayer";
    case RuntimePlatform::Editor: return "Editor";
    default: return std::string(SDL_GetPlatform()) + "Player";
  }
}

std::string SystemInfo::ProcessorType() {
  std::ifstream in("/proc/cpuinfo");
  std::string line;
  while (std::getline(in, line)) {
    // The file repeats this entry for each logical processor, so the first is enough. Kernels that
    // print no such line, as on many ARM systems, lead to the empty text below.
    if (line.rfind("model name", 0) != 0) continue;
    size_t colon = line.find(':');
    if (colon != std::string::npos) return line.substr(line.find_first_not_of(' ', colon + 1));
  }
  return {};
}

int SystemInfo::ProcessorCount() { return SDL_GetCPUCount(); }

namespace {
bool RendererInfo(SDL_RendererInfo* info) {
  // A missing renderer or native handle must not reach SDL; false makes both graphics names below
  // empty.
  Renderer* r = Engine::Instance().GetRenderer();
  return r && r->Native() && SDL_GetRendererInfo(r->Native(), info) == 0;
}
}  // namespace

std::string SystemInfo::GraphicsDeviceName() {
  SDL_RendererInfo info{};
  return RendererInfo(&info) && info.name ? std::string("SDL ") + info.name : std::string();
}

std::string SystemInfo::GraphicsDeviceVersion() {
  SDL_version v;
  // Asks the SDL library loaded at run time, which may be newer than the headers compiled against.
  SDL_GetVersion(&v);
  return "SDL " + std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch);
}

std::string SystemInfo::GraphicsDeviceType() {
  SDL_RendererInfo info{};
  return RendererInfo(&info) && info.name ? info.name : "";
}

// SDL's 2D renderer neither says which shader model it runs nor how much video memory there is.
int SystemInfo::GraphicsShaderLevel() { return 0; }
int SystemInfo::GraphicsMemorySize() { return 0; }

int SystemInfo::SystemMemorySize() { return SDL_GetSystemRAM(); }

DisplayMode SystemInfo::CurrentResolution() {
  SDL_DisplayMode mode{};
  // Asks about display 0, whichever display the window is on.
  if (SDL_GetCurrentDisplayMode(0, &mode) != 0) return {};
  return {mode.w, mode.h, mode.refresh_rate};
}

namespace {
std::string Trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ' || s.back() == '\0')) s.pop_back();
  size_t start = s.find_first_not_of(' ');
  return start == std::string::npos ? std::string() : s.substr(start);
}

bool IsIdentifier(const std::string& s) {
  // Exactly the form generated below: uppercase digits or a truncated file are rejected, which
  // leads to a new identifier.
  if (s.size() != 32) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}
}  // namespace

std::string SystemInfo::DeviceModel() {
  std::string model;
#if defined(__EMSCRIPTEN__)
  model = Trimmed(emscripten_run_script_string("(navigator.platform||'')+''"));
  return model.empty() ? "Browser" : model;
#else
  std::ifstream in("/sys/class/dmi/id/product_name");
  // If the file cannot be opened, model stays empty and the fallback below runs.
  std::getline(in, model);
  model = Trimmed(model);
  if (!model.empty()) return model;
  utsname u{};
  return uname(&u) == 0 ? std::string(u.machine) : std::string("Desktop");
#endif
}

std::string SystemInfo::DeviceUniqueIdentifier() {
  std::string path = Application::PersistentDataPath() + kIdentifierFile;
  if (auto stored = FileIO::ReadAllText(path)) {
    std::string id = Trimmed(*stored);
    if (IsIdentifier(id)) return id;
  }
  // Outside the game's seeded randomness on purpose: replays must not share one identifier.
  std::random_device device;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  // The low four bits pick one of the 16 digits, so 32 digits carry 128 bits.
  for (int i = 0; i < 32; ++i) id += kHex[device() & 15];
  // An identifier that was not stored would change at the next start, so none is handed out.
  if (!FileIO::WriteAllText(path, id)) return {};
  return id;
}

uint64_t SystemInfo::TotalReservedMemory() {
#if defined(__GLIBC__)
  struct mallinfo2 m = mallinfo2();
  // hblkhd counts large blocks mapped separately, outside arena. With an arena of 10 MB, 6 MB of
  // it in use, and 4 MB mapped, this gives 14 MB and the in-use total 10 MB.
  return static_cast<uint64_t>(m.arena) + m.hblkhd;
#else
  return 0;
#endif
}

uint64_t SystemInfo::TotalAllocatedMemory() {
#if defined(__GLIBC__)
  struct mallinfo2 m = mallinfo2();
  return static_cast<uint64_t>(m.uordblks) + m.hblkhd;
#else
  return 0;
#endif
}

}  // namespace jk
