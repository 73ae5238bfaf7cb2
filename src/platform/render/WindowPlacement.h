#pragma once
// Where the desktop window was and how big, kept in a small file in the data folder so the
// next start opens it there again.
#include <optional>
#include <string>
#include <vector>

namespace jk {

struct WindowPlacement {
  int x = 0, y = 0;           // top-left on the desktop, as a new window is placed there
  int width = 0, height = 0;  // window points; a HiDPI display draws more pixels than these
  bool fullscreen = false;
  bool operator==(const WindowPlacement&) const = default;
};

struct DisplayBounds {
  int x = 0, y = 0, width = 0, height = 0;
};

namespace WindowPlacementFile {
constexpr const char* kName = "Window.json";
// The placement in the file, or nothing for a missing, unreadable or nonsensical one: the
// window then opens where it would on a first start.
std::optional<WindowPlacement> Read(const std::string& path);
bool Write(const std::string& path, const WindowPlacement& placement);
}  // namespace WindowPlacementFile

// Whether a remembered placement can be used on the displays there are now: its title bar
// must lie on one of them and it must fit there (a display may have been unplugged).
bool FitsOnDisplays(const WindowPlacement& placement, const std::vector<DisplayBounds>& displays);

}  // namespace jk
