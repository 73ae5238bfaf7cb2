#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace jk {

struct AppOptions {
  bool headless = false;
  double fixedDt = 1.0 / 60.0;
  uint64_t seed = 1;
  std::string dataDir;
  std::string assetsDir;
  long frames = -1;       // -1: not given
  double seconds = -1;    // -1: not given
  std::string scriptPath;
  std::string dumpPath;
  std::string screenshotPath;
  std::string tracePath;
  std::string audioOutPath;  // WAV of everything the mix played
  std::string scene;      // empty: the game's first scene
  int windowWidth = 0, windowHeight = 0;  // 0: the default for the mode
  std::vector<std::string> sets;          // Component._field=value
  bool autoplay = false;   // a player made of code plays the lesson and round after round
  bool noRender = false;   // skip drawing, except the frame a screenshot is taken of
  bool help = false;
  bool version = false;
  bool verbose = false;
};

// False with a message for a bad command line.
bool ParseOptions(int argc, char** argv, AppOptions* out, std::string* error);
std::string HelpText();

}  // namespace jk
