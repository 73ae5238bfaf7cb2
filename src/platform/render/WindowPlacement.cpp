#include "platform/render/WindowPlacement.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/device/Application.h"

namespace jk {

namespace {
// Beyond these the file was not written by us: a window this small cannot show the game,
// and no desktop reaches that far.
constexpr int kMinSize = 120, kMaxSize = 16384, kMaxOffset = 65536;

bool IntIn(const nlohmann::json& j, const char* key, int lo, int hi, int* out) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number_integer()) return false;
  auto v = it->get<int64_t>();
  if (v < lo || v > hi) return false;
  *out = static_cast<int>(v);
  return true;
}
}  // namespace

namespace WindowPlacementFile {

std::optional<WindowPlacement> Read(const std::string& path) {
  std::optional<std::string> text = FileIO::ReadAllText(path);
  if (!text) return std::nullopt;
  nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
  if (!j.is_object()) return std::nullopt;
  WindowPlacement p;
  if (!IntIn(j, "x", -kMaxOffset, kMaxOffset, &p.x) || !IntIn(j, "y", -kMaxOffset, kMaxOffset, &p.y) ||
      !IntIn(j, "width", kMinSize, kMaxSize, &p.width) || !IntIn(j, "height", kMinSize, kMaxSize, &p.height))
    return std::nullopt;
  auto fs = j.find("fullscreen");
  if (fs != j.end()) {
    if (!fs->is_boolean()) return std::nullopt;
    p.fullscreen = fs->get<bool>();
  }
  return p;
}

bool Write(const std::string& path, const WindowPlacement& p) {
  nlohmann::ordered_json j = {
      {"x", p.x}, {"y", p.y}, {"width", p.width}, {"height", p.height}, {"fullscreen", p.fullscreen}};
  return FileIO::WriteAllText(path, j.dump(2) + "\n");
}

}  // namespace WindowPlacementFile

bool FitsOnDisplays(const WindowPlacement& p, const std::vector<DisplayBounds>& displays) {
  // A point of the title bar, where a player would grab the window to move it.
  int grabX = p.x + std::min(p.width / 2, 64), grabY = p.y + 8;
  for (const DisplayBounds& d : displays) {
    bool grabbable = grabX >= d.x && grabX < d.x + d.width && grabY >= d.y && grabY < d.y + d.height;
    if (grabbable && p.width <= d.width && p.height <= d.height) return true;
  }
  return false;
}

}  // namespace jk
