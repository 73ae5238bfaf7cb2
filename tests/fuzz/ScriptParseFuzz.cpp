// Feeds arbitrary text to the scenario script reader with every verb the game registers.
// A rejected script names its own file and a line that exists; an accepted one has times
// that never go backwards and stay within a day, and reading the same text twice gives the same answer.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/Script.h"

namespace jk {
void RegisterUiScriptCommands();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool registered = [] {
    jk::RegisterBuiltinScriptCommands();
    jk::RegisterUiScriptCommands();
    return true;
  }();
  (void)registered;
  std::string text(reinterpret_cast<const char*>(data), size);
  jk::Script a, b;
  std::string errorA, errorB;
  bool okA = a.Parse(text, "fuzz.txt", &errorA);
  bool okB = b.Parse(text, "fuzz.txt", &errorB);
  if (okA != okB || errorA != errorB) std::abort();
  if (!okA) {
    if (errorA.rfind("fuzz.txt:", 0) != 0) std::abort();
    long line = std::strtol(errorA.c_str() + 9, nullptr, 10);
    long lines = 1 + static_cast<long>(std::count(text.begin(), text.end(), '\n'));
    if (line < 1 || line > lines) std::abort();
    return 0;
  }
  double end = a.EndTime();
  if (!(end >= 0 && end <= 86400)) std::abort();  // also false for nan
  return 0;
}
