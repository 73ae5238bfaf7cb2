/*
 * Callers pass Event() a name and a braced list of key/value pairs. Each pair becomes a TraceField
 * tagged with its kind, and the list reaches Write() only while the flag is set. The list and its
 * fields still get built at the call site first, so costly arguments are worth guarding with
 * Enabled().
 */
#pragma once
// Game events as JSON lines for tests and tools. When no trace file is open, Event()
// returns after one flag test and touches no memory.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace jk {

struct TraceField {
  enum class Kind : uint8_t { Int, Double, Bool, String };
  constexpr TraceField(const char* k, int v) : key(k), kind(Kind::Int), i(v) {}
  constexpr TraceField(const char* k, int64_t v) : key(k), kind(Kind::Int), i(v) {}
  constexpr TraceField(const char* k, uint64_t v) : key(k), kind(Kind::Int), i(static_cast<int64_t>(v)) {}
  constexpr TraceField(const char* k, double v) : key(k), kind(Kind::Double), d(v) {}
  constexpr TraceField(const char* k, float v) : key(k), kind(Kind::Double), d(v) {}
  constexpr TraceField(const char* k, bool v) : key(k), kind(Kind::Bool), b(v) {}
  constexpr TraceField(const char* k, std::string_view v) : key(k), kind(Kind::String), s(v) {}
  // Without this overload a string literal would pick the bool one, since pointer to bool is a
  // built-in conversion and beats string_view's constructor.
  constexpr TraceField(const char* k, const char* v) : key(k), kind(Kind::String), s(v) {}
  TraceField(const char* k, const std::string& v) : key(k), kind(Kind::String), s(v) {}
  const char* key;
  Kind kind;
  int64_t i = 0;
  double d = 0;
  bool b = false;
  // Borrowed, not copied: the caller's text must outlive the field.
  std::string_view s;
};

class Trace {
 public:
  static bool Open(const std::string& path);
  static void Close();
  static bool Enabled() { return _enabled; }
  static void Event(std::string_view name, std::initializer_list<TraceField> fields = {}) {
    if (_enabled) Write(name, fields);
  }

 private:
  static void Write(std::string_view name, std::initializer_list<TraceField> fields);
  static inline bool _enabled = false;
};

}  // namespace jk
