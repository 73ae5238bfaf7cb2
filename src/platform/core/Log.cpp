/*
 * Keeps the latest 64 messages in a fixed ring and passes new ones to subscribers. Write stores
 * the line first, then echoes it, then calls the plain listeners and after them the trace
 * listeners, so a listener that calls Recent already finds the current message. Both listener
 * lists draw ids from one counter, so RemoveListener can search both with a single id.
 */
#include "platform/core/Log.h"

#include <array>
#include <cstdio>

namespace jk {

namespace {
constexpr size_t kRing = 64;
struct LogState {
  std::array<std::string, kRing> ring;
  size_t next = 0, count = 0;
  std::vector<std::pair<int, Log::Listener>> listeners;
  std::vector<std::pair<int, Log::TraceListener>> traceListeners;
  int nextId = 1;
  bool echo = false;
  bool inListener = false;
};
LogState& State() {
  static LogState s;
  return s;
}
const char* Label(LogLevel l) {
  switch (l) {
    case LogLevel::Warning: return "Warning";
    case LogLevel::Error: return "Error";
    case LogLevel::Exception: return "Exception";
    default: return "Log";
  }
}
}  // namespace

void Log::Write(LogLevel level, std::string_view message, std::string_view stackTrace) {
  LogState& s = State();
  std::string& slot = s.ring[s.next];
  slot.assign(message);  // reuses the slot's buffer
  s.next = (s.next + 1) % kRing;
  if (s.count < kRing) ++s.count;
  // A string_view need not end in a zero byte, so the length is passed through %.*s, which takes
  // an int.
  if (s.echo) std::fprintf(stderr, "[%s] %.*s\n", Label(level), static_cast<int>(message.size()), message.data());
  if (s.inListener) return;  // a listener that logs must not recurse forever
  s.inListener = true;
  for (auto& [id, fn] : s.listeners) fn(level, message);
  for (auto& [id, fn] : s.traceListeners) fn(level, message, stackTrace);
  s.inListener = false;
}

int Log::AddListener(Listener listener) {
  LogState& s = State();
  s.listeners.emplace_back(s.nextId, std::move(listener));
  return s.nextId++;
}

int Log::AddTraceListener(TraceListener listener) {
  LogState& s = State();
  s.traceListeners.emplace_back(s.nextId, std::move(listener));
  return s.nextId++;
}

void Log::RemoveListener(int id) {
  std::erase_if(State().listeners, [id](const auto& e) { return e.first == id; });
  std::erase_if(State().traceListeners, [id](const auto& e) { return e.first == id; });
}

void Log::SetEchoToStderr(bool echo) { State().echo = echo; }

std::vector<std::string> Log::Recent(size_t max) {
  LogState& s = State();
  size_t n = std::min(max, s.count);
  std::vector<std::string> out;
  out.reserve(n);
  // next is the slot after the newest line; adding kRing before subtracting n keeps the unsigned
  // index from wrapping. With next = 2 and n = 3 this reads slots 63, 0 and 1.
  for (size_t i = 0; i < n; ++i) out.push_back(s.ring[(s.next + kRing - n + i) % kRing]);
  return out;
}

void Log::Clear() {
  // The strings stay in their slots; a zero count hides them from Recent.
  State().count = 0;
  State().next = 0;
}

}  // namespace jk
