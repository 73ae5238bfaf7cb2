/*
 * Turns the command line into an AppOptions and holds the help text. ParseOptions walks the
 * arguments once from left to right, fetching a flag's value through a local lambda and passing
 * numbers and sizes to strict parsers that refuse trailing text. The first problem ends the walk
 * with a message in *error, and options already stored stay stored, so the caller should not use
 * the struct after a false return.
 */
#include "app/Options.h"

#include <charconv>
#include <cstdlib>

namespace jk {

namespace {
// Why a WxH is refused, or empty when it is good.
std::string SizeProblem(const std::string& s, int* w, int* h) {
  // For "540x960" x is 3, and the width is good only if strtol stops exactly there.
  size_t x = s.find_first_of("xX");
  char* end = nullptr;
  long a = x == std::string::npos ? 0 : std::strtol(s.c_str(), &end, 10);
  // The missing x is tested first because end is still null then. The x == 0 test catches "x960",
  // where strtol reads nothing and leaves end at the start, which would otherwise pass as a match.
  if (x == std::string::npos || end != s.c_str() + x || x == 0) return "expected WxH, got " + s;
  long b = std::strtol(s.c_str() + x + 1, &end, 10);
  // Refuses trailing text, as in "540x960p", and a missing height, as in "540x", where end has not
  // moved.
  if (*end != '\0' || end == s.c_str() + x + 1) return "expected WxH, got " + s;
  if (a <= 0 || b <= 0) return "the sizes must be positive, got " + s;
  // strtol saturates on overlong numbers, so those fail this range as well. Past this point both
  // values fit an int, and w and h are written for a good size alone.
  if (a < 16 || b < 16 || a > 8192 || b > 8192) return "each size must be from 16 to 8192 pixels, got " + s;
  *w = static_cast<int>(a);
  *h = static_cast<int>(b);
  return {};
}
// The whole text must be consumed: "0.5s" stops at the s and fails. Empty text needs its own test,
// since end then already points at the terminator. On failure *out keeps its value.
bool ParseDouble(const std::string& s, double* out) {
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  if (s.empty() || *end != '\0') return false;
  *out = v;
  return true;
}
}  // namespace

// A raw string, so its line breaks and indents are printed as they stand. Nothing ties it to
// ParseOptions or to the defaults in AppOptions; a new flag or default has to be changed here by
// hand.
std::string HelpText() {
  return R"(Usage: junction-keeper [options]

Play: click or tap a car to stop it, drag along a car to speed it up; Escape is back.

Options:
  --headless            run without a window or sound card (offscreen renderer, fixed frame time)
  --fixed-dt S          seconds per frame in a headless run (default 0.016667)
  --seed N              seed of the game's random source (default 1)
  --data-dir DIR        keep the save and log files in DIR instead of the per-user folder
  --assets DIR          read art, sound and data from DIR
  --frames N            stop after N frames
  --seconds S           stop after S seconds of frames
  --script FILE         play a scenario script (one "at T command ..." per line)
  --dump FILE           write a JSON snapshot of the game's state at the end
  --screenshot FILE     write a PNG of the last frame
  --trace FILE          write one JSON line per game event
  --audio-out FILE      write what the game plays to a WAV (headless: one frame of sound per frame)
  --scene NAME          start in scene NAME (for example gallery) instead of the game
  --window WxH          window (or offscreen) size in pixels, for example 540x960
  --set K=V             override a value the data files set, for example
                        --set WorldController._gameStartAnimationTime=0.5
  --autoplay            let the automatic player tap and swipe the cars (and restart rounds)
  --no-render           skip drawing (headless soaks and benchmarks), except for --screenshot
  --verbose             echo the game's log to the terminal
  --version             print the version
  --help                this text

Keys in a window: F11 or Alt+Enter switches full screen on and off.
)";
}

// A repeated flag overwrites its earlier value, except --set, which accumulates. --help and
// --version merely set a flag and the walk goes on, so a bad option after them still returns
// false.
bool ParseOptions(int argc, char** argv, AppOptions* o, std::string* error) {
  // Takes i by reference, so the loop skips the value it has consumed. The next word is taken
  // whatever it looks like: "--frames -3" reaches the number check and is refused there.
  auto need = [&](int& i, const std::string& flag, std::string* value) {
    if (i + 1 >= argc) {
      *error = flag + " needs a value";
      return false;
    }
    *value = argv[++i];
    return true;
  };
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i], v;
    if (a == "--help" || a == "-h") o->help = true;
    else if (a == "--version") o->version = true;
    else if (a == "--headless") o->headless = true;
    else if (a == "--verbose") o->verbose = true;
    else if (a == "--autoplay") o->autoplay = true;
    else if (a == "--no-render") o->noRender = true;
    else if (a == "--fixed-dt") {
      if (!need(i, a, &v)) return false;
      if (!ParseDouble(v, &o->fixedDt) || o->fixedDt <= 0 || o->fixedDt > 1) { *error = "--fixed-dt: bad value " + v; return false; }
    } else if (a == "--seed") {
      if (!need(i, a, &v)) return false;
      // Digits only, within 64 bits: strtoull would take "-5" as a huge seed and saturate an
      // overlong one, both silently.
      auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), o->seed);
      // ec reports missing digits and overflow, while the end test catches trailing text. For
      // "12x" the seed already holds 12 when the call fails.
      if (v.empty() || ec != std::errc() || end != v.data() + v.size()) { *error = "--seed: bad value " + v; return false; }
    } else if (a == "--data-dir") { if (!need(i, a, &o->dataDir)) return false; }
    else if (a == "--assets") { if (!need(i, a, &o->assetsDir)) return false; }
    else if (a == "--frames") {
      if (!need(i, a, &v)) return false;
      char* end = nullptr;
      o->frames = std::strtol(v.c_str(), &end, 10);
      // Zero is accepted and differs from the default -1, which means not given; refusing
      // negatives keeps the two apart.
      if (v.empty() || *end != '\0' || o->frames < 0) { *error = "--frames: bad value " + v; return false; }
    } else if (a == "--seconds") {
      if (!need(i, a, &v)) return false;
      if (!ParseDouble(v, &o->seconds) || o->seconds < 0) { *error = "--seconds: bad value " + v; return false; }
    } else if (a == "--script") { if (!need(i, a, &o->scriptPath)) return false; }
    else if (a == "--dump") { if (!need(i, a, &o->dumpPath)) return false; }
    else if (a == "--screenshot") { if (!need(i, a, &o->screenshotPath)) return false; }
    else if (a == "--trace") { if (!need(i, a, &o->tracePath)) return false; }
    else if (a == "--audio-out") { if (!need(i, a, &o->audioOutPath)) return false; }
    else if (a == "--scene") { if (!need(i, a, &o->scene)) return false; }
    else if (a == "--window") {
      if (!need(i, a, &v)) return false;
      if (std::string why = SizeProblem(v, &o->windowWidth, &o->windowHeight); !why.empty()) {
        *error = "--window: " + why;
        return false;
      }
    } else if (a == "--set") {
      if (!need(i, a, &v)) return false;
      // Stored as typed and in order; the K=V form is not checked here.
      o->sets.push_back(v);
    } else {
      *error = "unknown option " + a + " (see --help)";
      return false;
    }
  }
  return true;
}

}  // namespace jk
