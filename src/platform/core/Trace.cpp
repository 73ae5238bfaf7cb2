#include "platform/core/Trace.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/core/Time.h"

namespace jk {

namespace {
std::FILE* g_file = nullptr;
}

bool Trace::Open(const std::string& path) {
  Close();
  g_file = std::fopen(path.c_str(), "w");
  _enabled = g_file != nullptr;
  return _enabled;
}

void Trace::Close() {
  if (g_file) std::fclose(g_file);
  g_file = nullptr;
  _enabled = false;
}

void Trace::Write(std::string_view name, std::initializer_list<TraceField> fields) {
  nlohmann::ordered_json j;
  j["t"] = std::round(Time::GameTime() * 1e4) / 1e4;
  j["frame"] = Time::FrameCount();
  j["event"] = name;
  for (const TraceField& f : fields) {
    switch (f.kind) {
      case TraceField::Kind::Int: j[f.key] = f.i; break;
      case TraceField::Kind::Double: j[f.key] = f.d; break;
      case TraceField::Kind::Bool: j[f.key] = f.b; break;
      case TraceField::Kind::String: j[f.key] = std::string(f.s); break;
    }
  }
  std::string line = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  std::fputs(line.c_str(), g_file);
  std::fputc('\n', g_file);
  std::fflush(g_file);  // a crash must not lose the events that led to it
}

}  // namespace jk
