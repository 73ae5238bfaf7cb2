#pragma once
// Reading back the trace a test wrote: the caller closes it first, so every line is on disk.
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace jk::testing {

// The lines of one event, in the order they were written; a torn or foreign line is skipped.
inline std::vector<nlohmann::json> ReadTraceEvents(const std::string& path, const std::string& event) {
  std::vector<nlohmann::json> out;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_discarded() && j.value("event", "") == event) out.push_back(j);
  }
  return out;
}

}  // namespace jk::testing
