#pragma once
// The game's own log. Each line goes to the log file of the debug tools (when the scene has
// one) and to the engine's ring of recent lines, which dumps and --verbose show. The context
// a caller may pass is ignored.
#include <string_view>

namespace jk {

class DebugFile;

class Debug {
 public:
  static void Log(std::string_view message);
  static void LogWarning(std::string_view message);
  static void LogError(std::string_view message);
  template <class Context> static void Log(std::string_view message, const Context&) { Log(message); }
  template <class Context> static void LogWarning(std::string_view message, const Context&) { LogWarning(message); }
  template <class Context> static void LogError(std::string_view message, const Context&) { LogError(message); }

  // The file the facade writes to: the first active one found once one exists, kept while it lives.
  static DebugFile* File();
  // A file going away lets go of the facade.
  static void Forget(const DebugFile* file);

 private:
  static inline DebugFile* _debugFile = nullptr;
};

}  // namespace jk
