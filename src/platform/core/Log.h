#pragma once
// The engine's log: a ring of recent lines (for dumps) and a message event that the
// game's debug tools subscribe to. Nothing goes to the console unless asked. An exception
// that reached the frame loop arrives with a stack trace of its own.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace jk {

enum class LogLevel { Info, Warning, Error, Exception };

class Log {
 public:
  using Listener = std::function<void(LogLevel, std::string_view)>;
  using TraceListener = std::function<void(LogLevel, std::string_view message, std::string_view stackTrace)>;
  static void Write(LogLevel level, std::string_view message, std::string_view stackTrace = {});
  static void Info(std::string_view m) { Write(LogLevel::Info, m); }
  static void Warning(std::string_view m) { Write(LogLevel::Warning, m); }
  static void Error(std::string_view m) { Write(LogLevel::Error, m); }
  static void Exception(std::string_view m, std::string_view stackTrace) { Write(LogLevel::Exception, m, stackTrace); }
  static int AddListener(Listener listener);
  static int AddTraceListener(TraceListener listener);
  static void RemoveListener(int id);
  static void SetEchoToStderr(bool echo);
  // Up to the last max lines, oldest first.
  static std::vector<std::string> Recent(size_t max = 50);
  static void Clear();
};

}  // namespace jk
