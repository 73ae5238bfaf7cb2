/*
 * Prepares all the promotion data at start-up and then answers requests from memory.
 * AddCrossPromotionRoutes reads the games, turns each SVG icon into PNG bytes keyed by Pid, and
 * registers two GET handlers that share those tables without changing them. A bad games file or
 * icon therefore stops the start-up instead of showing later as a failed request. The list handler
 * builds icon URLs that lead back to the second handler, and the two modes in the config decide
 * which failure, if any, each one imitates.
 */
#include "CrossPromotionRoutes.h"

#include <SDL.h>
#include <SDL_image.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "platform/render/Texture.h"

namespace {

struct Game {
  int pid = 0;
  std::string icon, redirect;
};

// Three games of the same maker, and the game's own Android id, which the game must drop.
const char* kBuiltInGames = R"([
  {"Pid": 2001, "Icon": "harbour_hopper.svg",
   "RedirectURL": "https://play.google.com/store/apps/details?id=com.vestrel.harbourhopper&utm_source=junctionkeeper&utm_campaign=crosspromotion"},
  {"Pid": 2002, "Icon": "lantern_lanes.svg",
   "RedirectURL": "https://play.google.com/store/apps/details?id=com.vestrel.lanternlanes&utm_source=junctionkeeper&utm_campaign=crosspromotion"},
  {"Pid": 2003, "Icon": "orchard_rush.svg",
   "RedirectURL": "https://play.google.com/store/apps/details?id=com.vestrel.orchardrush&utm_source=junctionkeeper&utm_campaign=crosspromotion"},
  {"Pid": 1001, "Icon": "harbour_hopper.svg",
   "RedirectURL": "https://play.google.com/store/apps/details?id=com.vestrel.junctionkeeper"}
])";

// Appends to games. A missing or malformed file parses to a discarded value instead of throwing,
// so both end at the array check below. An absent field becomes 0 or an empty text.
bool ReadGames(const CrossPromotionConfig& c, std::vector<Game>* games) {
  nlohmann::json doc;
  if (c.gamesFile.empty()) {
    doc = nlohmann::json::parse(kBuiltInGames);
  } else {
    std::ifstream in(c.gamesFile);
    doc = nlohmann::json::parse(in, nullptr, false);
  }
  if (!doc.is_array()) {
    std::cerr << "adserver: " << c.gamesFile << " is not a JSON array of games\n";
    return false;
  }
  for (const auto& g : doc)
    games->push_back({g.value("Pid", 0), g.value("Icon", std::string()), g.value("RedirectURL", std::string())});
  return true;
}

// The SVG rasterised and written as PNG into memory.
std::string PngOf(const std::string& svgPath, int side) {
  SDL_RWops* in = SDL_RWFromFile(svgPath.c_str(), "rb");
  SDL_Surface* s = in ? IMG_LoadSizedSVG_RW(in, side, side) : nullptr;
  // The SVG loader leaves the stream open, so it is closed here whether or not the load worked.
  if (in) SDL_RWclose(in);
  if (!s) return {};
  std::string png = jk::PngBytesOf(s);
  SDL_FreeSurface(s);
  return png;
}

std::string BaseOf(const httplib::Request& req) {
  return "http://" + req.get_header_value("Host");
}

}  // namespace

// Call this before adding the routes: they compare modes by name, so an unknown one would quietly
// behave as "normal".
bool KnownCrossPromotionModes(const CrossPromotionConfig& c) {
  const char* icons[] = {"normal", "broken", "oversized", "wide", "missing", "slow"};
  const char* lists[] = {"normal", "http500", "nonjson"};
  return std::find(std::begin(icons), std::end(icons), c.iconMode) != std::end(icons) &&
         std::find(std::begin(lists), std::end(lists), c.listMode) != std::end(lists);
}

bool AddCrossPromotionRoutes(httplib::Server& server, const CrossPromotionConfig& c) {
  auto games = std::make_shared<std::vector<Game>>();
  if (!ReadGames(c, games.get())) return false;
  auto icons = std::make_shared<std::map<int, std::string>>();
  const int side = c.iconMode == "wide" ? 600 : 128;
  // Every icon is rasterised even in the modes that spoil or withhold it. Games with the same Pid
  // share the last one's icon.
  for (const Game& g : *games) {
    std::string png = PngOf(std::string(JK_ADSERVER_ICONS) + "/" + g.icon, side);
    if (png.empty()) {
      std::cerr << "adserver: cannot make the icon " << g.icon << ": " << IMG_GetError() << "\n";
      return false;
    }
    if (c.iconMode == "broken") png = "<html>not a picture</html>";
    if (c.iconMode == "oversized") png.resize(1024 * 1024 + 4096, '\0');  // a real PNG head, padded past the limit
    (*icons)[g.pid] = std::move(png);
  }

  // The handlers outlive this call, so they hold the tables by shared pointer and the config by
  // copy; its log must be set beforehand.
  server.Get("/crosspromotion", [games, c](const httplib::Request& req, httplib::Response& res) {
    res.set_header("Access-Control-Allow-Origin", "*");
    // Logged before the mode is applied, so failed answers leave a line too.
    if (c.log) c.log(nlohmann::json({{"path", req.path}, {"pid", req.get_param_value("pid")}, {"list", c.listMode}}).dump());
    if (c.listMode == "http500") {
      res.status = 500;
      return res.set_content("internal error", "text/plain");
    }
    if (c.listMode == "nonjson") return res.set_content("<html>service unavailable</html>", "text/html");
    nlohmann::json list = nlohmann::json::array();
    for (const Game& g : *games)
      list.push_back({{"Pid", g.pid},
                      {"ImageURL", BaseOf(req) + "/crosspromotion/icon/" + std::to_string(g.pid) + ".png"},
                      {"RedirectURL", g.redirect}});
    res.set_content(nlohmann::json({{"CrossPromotionGameDataList", list}}).dump(), "application/json");
  });
  server.Get(R"(/crosspromotion/icon/(\d+)\.png)", [icons, c](const httplib::Request& req, httplib::Response& res) {
    res.set_header("Access-Control-Allow-Origin", "*");
    auto it = icons->find(std::atoi(req.matches[1].str().c_str()));
    if (it == icons->end() || c.iconMode == "missing") {
      res.status = 404;
      return res.set_content("no such icon", "text/plain");
    }
    if (c.iconMode == "slow") std::this_thread::sleep_for(std::chrono::seconds(2));
    res.set_content(it->second, "image/png");
  });
  return true;
}
