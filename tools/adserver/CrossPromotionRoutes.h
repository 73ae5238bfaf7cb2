#pragma once
// The promotion server's part of the stand-in: "/crosspromotion?pid=" lists the maker's other
// games, and "/crosspromotion/icon/<pid>.png" serves each one's icon, rasterised from our SVG art.
#include <functional>
#include <string>

namespace httplib { class Server; }

struct CrossPromotionConfig {
  std::string gamesFile;     // a JSON array of {"Pid", "Icon" (an SVG of the icons folder), "RedirectURL"}; built in when empty
  // normal, broken (not a PNG), oversized (over 1 MB), wide (600 x 600 pixels), missing (404),
  // slow (a good icon after two seconds)
  std::string iconMode = "normal";
  std::string listMode = "normal";  // normal, http500, nonjson
  std::function<void(const std::string&)> log;  // one line per list request
};

// False, with the reason on stderr, when the games or their icons cannot be read.
bool AddCrossPromotionRoutes(httplib::Server& server, const CrossPromotionConfig& config);
bool KnownCrossPromotionModes(const CrossPromotionConfig& config);
