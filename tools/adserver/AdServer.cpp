// The local stand-in for the maker's ad server. It answers the game's one feed request,
// "/adb?d=...&p=u&size=320x50&type=1", in the mode given on the command line, after
// decrypting and logging the device description it carries.
//
//   adserver [--port N] [--port-file FILE] [--mode MODE] [--log FILE] [--stall-seconds S]
//            [--key TEXT] [--iv BASE64] [--data-file scene.json]
//            [--promo-games FILE] [--promo-icons MODE] [--promo-list MODE]
//
// MODE: normal (a banner page), backfill, error (both also carry a page), admob,
// empty (an empty "body"), blank (no bytes at all), other (an action the game does not
// know), nonjson, http500, stall (answers only after S seconds, 20 by default).
// The key and IV default to the game's own settings in the data file.
// It also answers the cross-promotion's list and icons (see CrossPromotionRoutes.h).
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "CrossPromotionRoutes.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/Rijndael256.h"

namespace {

std::atomic<bool> g_stopping{false};
httplib::Server* g_server = nullptr;

void OnSignal(int) {
  g_stopping = true;
  if (g_server) g_server->stop();
}

// A 320 x 50 page of our own: a picture carried in the page, a title and one link.
const char* kBannerPage =
    "<html><head><style>"
    "body{margin:0;background:#1d3557;font-family:sans-serif;}"
    "a{color:#ffd166;text-decoration:none;}"
    ".t{position:absolute;left:56px;top:6px;color:#ffffff;font-size:16px;font-weight:bold;}"
    ".s{position:absolute;left:56px;top:28px;font-size:12px;}"
    "img{position:absolute;left:6px;top:5px;width:40px;height:40px;}"
    "</style></head><body>"
    "<a href=\"https://www.vestrel.example/games\">"
    "<img src=\"data:image/svg+xml;base64,"
    // A yellow road sign with a car's outline.
    "PHN2ZyB4bWxucz0iaHR0cDovL3d3dy53My5vcmcvMjAwMC9zdmciIHZpZXdCb3g9IjAgMCA0MCA0MCI+PHJlY3Qgd2lkdGg9IjQwIiBo"
    "ZWlnaHQ9IjQwIiByeD0iOCIgZmlsbD0iI2ZmZDE2NiIvPjxyZWN0IHg9IjkiIHk9IjgiIHdpZHRoPSIyMiIgaGVpZ2h0PSIyNCIgcng9"
    "IjUiIGZpbGw9IiNlNjM5NDYiLz48cmVjdCB4PSIxMyIgeT0iMTIiIHdpZHRoPSIxNCIgaGVpZ2h0PSI2IiBmaWxsPSIjMWQzNTU3Ii8+"
    "PC9zdmc+\"/></a>"
    "<div class=\"t\">More games by Vestrel</div>"
    "<div class=\"s\"><a href=\"https://www.vestrel.example/games\">Play them free &#8250;</a></div>"
    "</body></html>";

struct Config {
  int port = 8765;
  std::string portFile, mode = "normal", log, key, iv, dataFile;
  int stallSeconds = 20;
  CrossPromotionConfig promo;
};

bool ReadGameSettings(Config& c) {
  if (!c.key.empty() && !c.iv.empty()) return true;
  std::ifstream in(c.dataFile);
  if (!in) {
    std::cerr << "adserver: cannot read " << c.dataFile << " for the key and IV (give --key and --iv)\n";
    return false;
  }
  auto doc = nlohmann::json::parse(in, nullptr, false);
  const auto* ads = doc.is_object() && doc.contains("AdController") ? &doc["AdController"] : nullptr;
  if (c.key.empty() && ads && ads->contains("_aesKey")) c.key = (*ads)["_aesKey"].get<std::string>();
  if (c.iv.empty() && ads && ads->contains("_aesIvBase64")) c.iv = (*ads)["_aesIvBase64"].get<std::string>();
  return !c.key.empty() && !c.iv.empty();
}

// The device description, or an empty text with the reason when it does not decrypt.
std::string Decrypt(const Config& c, const std::string& dataObject, std::string* why) {
  auto iv = jk::Base64::Decode(c.iv);
  if (c.key.size() != jk::Rijndael256::kKeySize || !iv || iv->size() != jk::Rijndael256::kBlockSize) {
    *why = "the key must be 32 bytes and the IV 32 bytes of Base64";
    return {};
  }
  auto cipher = jk::Base64::Decode(dataObject);
  if (!cipher || cipher->empty() || cipher->size() % jk::Rijndael256::kBlockSize != 0) {
    *why = "not Base64 of whole cipher blocks";
    return {};
  }
  jk::Rijndael256::Key key{};
  jk::Rijndael256::Block chain{};
  std::copy(c.key.begin(), c.key.end(), key.begin());
  std::copy(iv->begin(), iv->end(), chain.begin());
  std::string plain = jk::Rijndael256(key).DecryptCbc(*cipher, chain);
  while (!plain.empty() && plain.back() == '\0') plain.pop_back();
  return plain;
}

nlohmann::json Fields(const std::string& plain) {
  static const char* kNames[] = {"brightfeedId", "productName", "ipv4", "model", "deviceId"};
  nlohmann::json out = nlohmann::json::object();
  size_t at = 0;
  for (int i = 0; i < 5; ++i) {
    size_t bar = i < 4 ? plain.find('|', at) : std::string::npos;
    if (i < 4 && bar == std::string::npos) return nullptr;
    out[kNames[i]] = plain.substr(at, bar == std::string::npos ? std::string::npos : bar - at);
    at = bar + 1;
  }
  return out;
}

void Answer(const Config& c, httplib::Response& res) {
  res.set_header("Access-Control-Allow-Origin", "*");  // the browser build asks from its page's origin
  auto json = [&](nlohmann::json body) { res.set_content(body.dump(), "application/json"); };
  if (c.mode == "normal" || c.mode == "backfill" || c.mode == "error") {
    json({{"action", c.mode}, {"body", kBannerPage}});
  } else if (c.mode == "admob") {
    json({{"action", "admob"}});
  } else if (c.mode == "empty") {
    json({{"action", "normal"}, {"body", ""}});
  } else if (c.mode == "blank") {
    res.set_content("", "application/json");
  } else if (c.mode == "other") {
    json({{"action", "house"}, {"body", kBannerPage}});
  } else if (c.mode == "nonjson") {
    res.set_content("<html>service unavailable</html>", "text/html");
  } else if (c.mode == "http500") {
    res.status = 500;
    res.set_content("internal error", "text/plain");
  } else if (c.mode == "stall") {
    for (int i = 0; i < c.stallSeconds * 100 && !g_stopping; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    json({{"action", "normal"}, {"body", kBannerPage}});
  }
}

}  // namespace

int main(int argc, char** argv) {
  Config c;
#ifdef JK_SOURCE_ASSETS
  c.dataFile = std::string(JK_SOURCE_ASSETS) + "/data/scene_game.json";
#endif
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--port") c.port = std::atoi(next().c_str());
    else if (a == "--port-file") c.portFile = next();
    else if (a == "--mode") c.mode = next();
    else if (a == "--log") c.log = next();
    else if (a == "--stall-seconds") c.stallSeconds = std::atoi(next().c_str());
    else if (a == "--key") c.key = next();
    else if (a == "--iv") c.iv = next();
    else if (a == "--data-file") c.dataFile = next();
    else if (a == "--promo-games") c.promo.gamesFile = next();
    else if (a == "--promo-icons") c.promo.iconMode = next();
    else if (a == "--promo-list") c.promo.listMode = next();
    else {
      std::cerr << "adserver: unknown argument " << a << "\n";
      return 2;
    }
  }
  static const char* kModes[] = {"normal", "backfill", "error", "admob", "empty", "blank",
                                 "other",  "nonjson",  "http500", "stall"};
  if (std::find(std::begin(kModes), std::end(kModes), c.mode) == std::end(kModes)) {
    std::cerr << "adserver: unknown mode " << c.mode << "\n";
    return 2;
  }
  if (!KnownCrossPromotionModes(c.promo)) {
    std::cerr << "adserver: unknown cross-promotion mode " << c.promo.iconMode << " / " << c.promo.listMode << "\n";
    return 2;
  }
  if (!ReadGameSettings(c)) return 2;

  httplib::Server server;
  g_server = &server;
  server.set_keep_alive_max_count(1);  // one answer a connection: stopping never waits on an idle client
  std::mutex logMutex;
  std::ofstream log;
  if (!c.log.empty()) log.open(c.log, std::ios::app);
  auto logLine = [&](const std::string& line) {
    std::lock_guard<std::mutex> lock(logMutex);
    std::cout << line << std::endl;
    if (log) log << line << std::endl;
  };
  c.promo.log = logLine;
  server.Get("/adb", [&](const httplib::Request& req, httplib::Response& res) {
    std::string why;
    std::string plain = Decrypt(c, req.get_param_value("d"), &why);
    nlohmann::json line = {{"path", req.path},
                           {"p", req.get_param_value("p")},
                           {"size", req.get_param_value("size")},
                           {"type", req.get_param_value("type")},
                           {"mode", c.mode}};
    if (why.empty()) {
      line["dataObject"] = plain;
      line["fields"] = Fields(plain);
    } else {
      line["error"] = why;
    }
    logLine(line.dump());
    Answer(c, res);
  });

  if (!AddCrossPromotionRoutes(server, c.promo)) return 2;

  int port = c.port == 0 ? server.bind_to_any_port("127.0.0.1") : (server.bind_to_port("127.0.0.1", c.port) ? c.port : -1);
  if (port <= 0) {
    std::cerr << "adserver: cannot listen on 127.0.0.1:" << c.port << "\n";
    return 1;
  }
  if (!c.portFile.empty()) {
    // Written whole under another name, then renamed, so a reader never sees half a number.
    std::string tmp = c.portFile + ".tmp";
    std::ofstream(tmp) << port << "\n";
    std::rename(tmp.c_str(), c.portFile.c_str());
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::cout << "adserver: mode " << c.mode << " on http://127.0.0.1:" << port << "/adb" << std::endl;
  server.listen_after_bind();
  return 0;
}
