#include "platform/device/SystemInfo.h"

#include <fstream>
#include <random>

#include "platform/device/Application.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace jk {

namespace {
std::string Trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ' || s.back() == '\0')) s.pop_back();
  size_t start = s.find_first_not_of(' ');
  return start == std::string::npos ? std::string() : s.substr(start);
}

bool IsIdentifier(const std::string& s) {
  if (s.size() != 32) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}
}  // namespace

std::string SystemInfo::DeviceModel() {
  std::string model;
#ifdef __EMSCRIPTEN__
  model = emscripten_run_script_string("(navigator.platform||'')+''");
#else
  std::ifstream in("/sys/class/dmi/id/product_name");
  std::getline(in, model);
#endif
  model = Trimmed(model);
  return model.empty() ? "Desktop" : model;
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
  for (int i = 0; i < 32; ++i) id += kHex[device() & 15];
  if (!FileIO::WriteAllText(path, id)) return {};
  return id;
}

}  // namespace jk
